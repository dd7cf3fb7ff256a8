#pragma once
// The two commands that send a kitchen ticket: serial as it is, network with a closing form feed.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "hardware/channels/channels.h"
#include "hardware/records/records.h"

namespace zorvu {

inline constexpr std::uint64_t kKdsSerialTimeoutMs = 3000;
inline constexpr std::uint64_t kKdsConnectTimeoutS = 5;

Result<std::string> send_kds_ticket_serial(std::string_view port_name, std::uint32_t baud_rate, const KdsTicket& ticket,
                                           const DeviceChannels& channels);
Result<std::string> send_kds_ticket_network(std::string_view host, std::uint16_t port, const KdsTicket& ticket,
                                            const DeviceChannels& channels);

}  // namespace zorvu
