#include "hardware/receipt/receipt_layout.h"

#include <charconv>

#include "base/format.h"
#include "hardware/checks/unicode.h"
#include "hardware/drawer/drawer_kick.h"
#include "hardware/item_extras.h"

namespace zorvu {
namespace {

void line(ByteBuffer& out, std::string_view text) {
  out.text(text);
  out.byte('\n');
}

// Spaces that push a right-hand text of right_bytes to end in the last column.
void pad_between(ByteBuffer& out, std::size_t left_bytes, std::size_t right_bytes, std::size_t width) {
  const std::size_t used = left_bytes + right_bytes;
  if (used < width) out.repeat(' ', width - used);
}

// A number that is not negative, zeros in front up to width digits (as "%0*lld" writes it).
void append_digits(std::string& out, std::int64_t value, std::size_t width) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto count = static_cast<std::size_t>(end - digits);
  if (count < width) out.append(width - count, '0');
  out.append(digits, count);
}

void separator(ByteBuffer& out) {
  out.repeat('-', kReceiptWidth);
  out.byte('\n');
}

void item_lines(ByteBuffer& out, const ReceiptItem& item) {
  out.bytes({0x1B, 0x45, 0x01});
  const std::string quantity = quantity_text(item.quantity);
  const std::string right = two_decimals(item.total);
  out.text(quantity);
  out.text("x ");
  out.text(item.name);
  pad_between(out, quantity.size() + 2 + item.name.size(), right.size(), kReceiptWidth);
  out.text(right);
  out.bytes({0x1B, 0x45, 0x00});
  out.byte('\n');
  if (item.quantity > 1) {
    out.text("  @ ");
    out.text(two_decimals(item.unit_price));
    line(out, " each");
  }
  item_extras(out, item.modifiers, item.notes, "  ", "\n");
}

}  // namespace

void pad_receipt_line(ByteBuffer& out, std::string_view left, std::string_view right, std::size_t width) {
  out.text(left);
  pad_between(out, left.size(), right.size(), width);
  line(out, right);
}

std::string format_receipt_timestamp(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const std::int64_t days = seconds / 86400;
  const std::int64_t in_day = seconds % 86400;
  // Days to a proleptic Gregorian date, by 400-year eras starting on 1 March.
  const std::int64_t z = days + 719468;
  const std::int64_t era = z / 146097;
  const std::int64_t day_of_era = z - era * 146097;
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t mp = (5 * day_of_year + 2) / 153;
  const std::int64_t day = day_of_year - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  std::string text;
  text.reserve(16);
  append_digits(text, year, 4);
  text += '-';
  append_digits(text, month, 2);
  text += '-';
  append_digits(text, day, 2);
  text += ' ';
  append_digits(text, in_day / 3600, 2);
  text += ':';
  append_digits(text, in_day % 3600 / 60, 2);
  return text;
}

namespace {

// Room for the whole stream at once: a large receipt grown step by step spends most of its
// time copying itself into ever larger buffers.
std::size_t receipt_size_estimate(const ReceiptData& r) {
  std::size_t size = kReceiptReserve;
  for (const ReceiptItem& item : r.items) {
    size += 2 * kReceiptWidth + item.name.size() + (item.notes ? item.notes->size() + 8 : 0);
    for (const std::string& modifier : item.modifiers) size += modifier.size() + 8;
  }
  return size;
}

}  // namespace

ByteBuffer render_receipt(const ReceiptData& r, std::int64_t now_seconds) {
  ByteBuffer out(receipt_size_estimate(r));
  out.bytes({0x1B, 0x40, 0x1B, 0x61, 0x01, 0x1B, 0x45, 0x01, 0x1B, 0x21, 0x30});
  line(out, r.business_name);
  out.bytes({0x1B, 0x21, 0x00, 0x1B, 0x45, 0x00});
  if (r.business_address) line(out, *r.business_address);
  if (r.business_phone) line(out, *r.business_phone);
  out.byte('\n');
  out.bytes({0x1B, 0x61, 0x00});

  const std::string order = "Order #" + r.order_number;
  if (r.order_type) {
    pad_receipt_line(out, order, *r.order_type, kReceiptWidth);
  } else {
    line(out, order);
  }
  if (r.table_number) {
    out.text("Table: ");
    line(out, *r.table_number);
  }
  if (r.cashier_name) {
    out.text("Cashier: ");
    line(out, *r.cashier_name);
  }
  line(out, format_receipt_timestamp(now_seconds));
  separator(out);

  for (const ReceiptItem& item : r.items) item_lines(out, item);
  separator(out);

  pad_receipt_line(out, "Subtotal", two_decimals(r.subtotal), kReceiptWidth);
  if (r.discount_amount > 0) pad_receipt_line(out, "Discount", "-" + two_decimals(r.discount_amount), kReceiptWidth);
  if (r.tax_amount > 0) pad_receipt_line(out, "Tax", two_decimals(r.tax_amount), kReceiptWidth);
  if (r.tip_amount > 0) pad_receipt_line(out, "Tip", two_decimals(r.tip_amount), kReceiptWidth);
  out.bytes({0x1B, 0x45, 0x01});
  pad_receipt_line(out, "TOTAL", two_decimals(r.total), kReceiptWidth);
  out.bytes({0x1B, 0x45, 0x00});
  separator(out);

  std::string method;
  append_upper_case(method, r.payment_method);
  pad_receipt_line(out, method, two_decimals(r.amount_paid), kReceiptWidth);
  if (r.change_due > 0) pad_receipt_line(out, "Change", two_decimals(r.change_due), kReceiptWidth);

  out.byte('\n');
  out.bytes({0x1B, 0x61, 0x01});
  out.text(r.footer_message ? std::string_view(*r.footer_message) : kDefaultFooter);
  out.text("\n\n");

  if (r.open_drawer) out.bytes(drawer_kick_bytes(r.drawer_pin.value_or(2)));
  out.bytes({0x1B, 0x64, 0x04, 0x1D, 0x56, 0x41, 0x03});
  return out;
}

}  // namespace zorvu
