#pragma once
// The three commands that kick a cash drawer without a receipt.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "hardware/channels/channels.h"

namespace zorvu {

inline constexpr std::uint64_t kDrawerSerialTimeoutMs = 2000;
inline constexpr std::uint64_t kDrawerConnectTimeoutS = 5;

Result<std::string> open_cash_drawer(std::string_view printer_name, const DeviceChannels& channels);
Result<std::string> open_cash_drawer_serial(std::string_view port_name, std::uint32_t baud_rate, std::uint8_t pin,
                                            const DeviceChannels& channels);
Result<std::string> open_cash_drawer_network(std::string_view host, std::uint16_t port, std::uint8_t pin,
                                             const DeviceChannels& channels);

}  // namespace zorvu
