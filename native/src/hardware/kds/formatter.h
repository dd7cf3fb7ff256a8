#pragma once
// The 40-column plain-text kitchen ticket: CR LF line ends, no printer commands.
#include <cstddef>

#include "base/result.h"
#include "hardware/byte_buffer.h"
#include "hardware/records/records.h"

namespace zorvu {

inline constexpr std::size_t kKdsWidth = 40;
inline constexpr std::size_t kKdsReserve = 512;
inline constexpr std::size_t kKdsMaxItems = 200;
inline constexpr std::size_t kKdsMaxModifiers = 64;

Check validate_kds_ticket(const KdsTicket& ticket);

// The ticket's text for a ticket that passed validate_kds_ticket.
ByteBuffer format_kds_ticket(const KdsTicket& ticket);

}  // namespace zorvu
