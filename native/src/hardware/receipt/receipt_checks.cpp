#include "hardware/receipt/receipt_checks.h"

#include <string>

#include "base/format.h"
#include "hardware/checks/field_checks.h"
#include "hardware/checks/item_checks.h"
#include "hardware/checks/unicode.h"

namespace zorvu {

Check validate_receipt_item(const ReceiptItem& item, std::size_t i) {
  ZORVU_CHECK(check_item_name_and_quantity(item.name, item.quantity, i));
  ZORVU_CHECK(check_labelled([i] { return item_label(i, ".unit_price"); },
                             [&item](std::string_view label) { return validate_money(label, item.unit_price); }));
  ZORVU_CHECK(check_labelled([i] { return item_label(i, ".total"); },
                             [&item](std::string_view label) { return validate_money(label, item.total); }));
  const double product = item.quantity * item.unit_price;
  if (!money_equal(product, item.total)) {
    return Err{fill("items[{}] total ({}) does not match qty({}) * unit_price({}) = {}",
                    {decimal(i), two_decimals(item.total), shortest(item.quantity), two_decimals(item.unit_price),
                     two_decimals(product)})};
  }
  if (item.modifiers.size() > kReceiptMaxModifiers) {
    return Err{fill("items[{}] has too many modifiers ({} > {})",
                    {decimal(i), decimal(item.modifiers.size()), decimal(kReceiptMaxModifiers)})};
  }
  return check_item_modifier_and_note_texts(item.modifiers, item.notes, i);
}

Check validate_receipt(const ReceiptData& r) {
  ZORVU_CHECK(validate_text_field("business_name", r.business_name, 80));
  if (trim_white_space(r.business_name).empty()) return Err{"business_name is required"};
  ZORVU_CHECK(validate_optional_text_field("business_address", r.business_address, 200));
  ZORVU_CHECK(validate_optional_text_field("business_phone", r.business_phone, 40));
  ZORVU_CHECK(validate_text_field("order_number", r.order_number, 64));
  ZORVU_CHECK(validate_optional_text_field("order_type", r.order_type, 40));
  ZORVU_CHECK(validate_optional_text_field("cashier_name", r.cashier_name, 80));
  ZORVU_CHECK(validate_optional_text_field("table_number", r.table_number, 20));
  ZORVU_CHECK(validate_optional_text_field("footer_message", r.footer_message, 200));
  ZORVU_CHECK(validate_text_field("payment_method", r.payment_method, 40));

  if (r.items.empty()) return Err{"Receipt must contain at least one item"};
  if (r.items.size() > kReceiptMaxItems) {
    return Err{fill("Too many items ({} > {})", {decimal(r.items.size()), decimal(kReceiptMaxItems)})};
  }
  for (std::size_t i = 0; i < r.items.size(); ++i) ZORVU_CHECK(validate_receipt_item(r.items[i], i));

  ZORVU_CHECK(validate_money("subtotal", r.subtotal));
  ZORVU_CHECK(validate_money("tax_amount", r.tax_amount));
  ZORVU_CHECK(validate_money("discount_amount", r.discount_amount));
  ZORVU_CHECK(validate_money("tip_amount", r.tip_amount));
  ZORVU_CHECK(validate_money("total", r.total));
  ZORVU_CHECK(validate_money("amount_paid", r.amount_paid));
  ZORVU_CHECK(validate_money("change_due", r.change_due));

  const double computed = (r.tax_amount + (r.subtotal - r.discount_amount)) + r.tip_amount;
  if (!money_equal(computed, r.total)) {
    return Err{fill("Receipt totals do not reconcile: subtotal({}) - discount({}) + tax({}) + tip({}) = {}, but total is {}",
                    {two_decimals(r.subtotal), two_decimals(r.discount_amount), two_decimals(r.tax_amount),
                     two_decimals(r.tip_amount), two_decimals(computed), two_decimals(r.total)})};
  }
  if (money_exceeds(r.discount_amount, r.subtotal)) {
    return Err{fill("discount_amount ({}) exceeds subtotal ({})",
                    {two_decimals(r.discount_amount), two_decimals(r.subtotal)})};
  }
  if (money_exceeds(r.total, r.amount_paid)) {
    return Err{fill("amount_paid ({}) is less than total ({})", {two_decimals(r.amount_paid), two_decimals(r.total)})};
  }
  const double expected_change = r.amount_paid - r.total > 0 ? r.amount_paid - r.total : 0.0;
  if (!money_equal(expected_change, r.change_due)) {
    return Err{fill("change_due ({}) does not match amount_paid({}) - total({}) = {}",
                    {two_decimals(r.change_due), two_decimals(r.amount_paid), two_decimals(r.total),
                     two_decimals(expected_change)})};
  }
  if (r.open_drawer) ZORVU_CHECK(validate_drawer_pin(r.drawer_pin.value_or(2)));
  return pass();
}

}  // namespace zorvu
