#pragma once
// The checks that receipt items and kitchen items share, with labels counted from 0.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace zorvu {

// "items[{position}]" followed by field, e.g. ".name".
std::string item_label(std::size_t position, std::string_view field);

// A labelled check run without its label, and again with the label only when it fails: the
// checks are pure, so the second run fails the same way, now with the label in its message,
// and a receipt that passes builds no label at all.
template <class Label, class Run>
Check check_labelled(Label&& label, Run&& run) {
  if (Check quick = run(std::string_view{}); quick) return quick;
  return run(label());
}

// The name's text check (120 bytes), then that it is not blank, then the quantity.
Check check_item_name_and_quantity(std::string_view name, double quantity, std::size_t position);

// Each modifier's text check (200 bytes), then the note's when there is one.
Check check_item_modifier_and_note_texts(const std::vector<std::string>& modifiers,
                                         const std::optional<std::string>& notes, std::size_t position);

}  // namespace zorvu
