#pragma once
// print_receipt: check the sale, render it, deliver it by the configured transport.
#include <cstdint>
#include <functional>
#include <string>

#include "base/result.h"
#include "hardware/channels/channels.h"
#include "hardware/records/records.h"

namespace zorvu {

inline constexpr std::uint64_t kReceiptSerialTimeoutMs = 5000;
inline constexpr std::uint64_t kReceiptConnectTimeoutS = 8;

// Seconds since 1970-01-01 00:00 UTC at the moment of the call.
using ReceiptClock = std::function<std::int64_t()>;
std::int64_t system_clock_seconds();

Result<std::string> print_receipt(const PrinterConfig& config, const ReceiptData& receipt,
                                  const DeviceChannels& channels, const ReceiptClock& clock);

}  // namespace zorvu
