#pragma once
// The 42-column ESC/POS receipt. Rendering is pure: the time stamp comes from the caller.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hardware/byte_buffer.h"
#include "hardware/records/records.h"

namespace zorvu {

inline constexpr std::size_t kReceiptWidth = 42;
inline constexpr std::size_t kReceiptReserve = 2048;
inline constexpr std::string_view kDefaultFooter = "Thank you for your visit!";

// left, then enough spaces for right to end in the last column (none when they do not fit),
// then right and a line feed.
void pad_receipt_line(ByteBuffer& out, std::string_view left, std::string_view right, std::size_t width);

// Seconds since 1970-01-01 00:00 UTC as "YYYY-MM-DD HH:MM"; a time before 1970 reads as 0.
std::string format_receipt_timestamp(std::int64_t seconds);

// The whole stream for a receipt that passed validate_receipt, printed at the given time.
ByteBuffer render_receipt(const ReceiptData& receipt, std::int64_t now_seconds);

}  // namespace zorvu
