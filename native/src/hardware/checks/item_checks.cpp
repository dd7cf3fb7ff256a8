#include "hardware/checks/item_checks.h"

#include "base/format.h"
#include "hardware/checks/field_checks.h"
#include "hardware/checks/unicode.h"

namespace zorvu {
namespace {

constexpr std::size_t kItemNameMaxBytes = 120;
constexpr std::size_t kItemTextMaxBytes = 200;

}  // namespace

std::string item_label(std::size_t position, std::string_view field) {
  std::string label = "items[" + decimal(position) + "]";
  label += field;
  return label;
}

Check check_item_name_and_quantity(std::string_view name, double quantity, std::size_t i) {
  ZORVU_CHECK(check_labelled([i] { return item_label(i, ".name"); },
                             [name](std::string_view label) { return validate_text_field(label, name, kItemNameMaxBytes); }));
  if (trim_white_space(name).empty()) return Err{item_label(i, ".name is empty")};
  if (Check q = validate_quantity(quantity); !q) return Err{fill("items[{}]: {}", {decimal(i), q.error()})};
  return pass();
}

Check check_item_modifier_and_note_texts(const std::vector<std::string>& modifiers,
                                         const std::optional<std::string>& notes, std::size_t i) {
  for (std::size_t m = 0; m < modifiers.size(); ++m) {
    ZORVU_CHECK(check_labelled([i, m] { return item_label(i, ".modifiers[" + decimal(m) + "]"); },
                               [&modifiers, m](std::string_view label) {
                                 return validate_text_field(label, modifiers[m], kItemTextMaxBytes);
                               }));
  }
  return check_labelled([i] { return item_label(i, ".notes"); },
                        [&notes](std::string_view label) { return validate_optional_text_field(label, notes, kItemTextMaxBytes); });
}

}  // namespace zorvu
