#pragma once
// Every check a receipt must pass before a byte of it is rendered; the first failure answers.
#include <cstddef>

#include "base/result.h"
#include "hardware/records/records.h"

namespace zorvu {

inline constexpr std::size_t kReceiptMaxItems = 500;
inline constexpr std::size_t kReceiptMaxModifiers = 64;

Check validate_receipt_item(const ReceiptItem& item, std::size_t position);
Check validate_receipt(const ReceiptData& receipt);

}  // namespace zorvu
