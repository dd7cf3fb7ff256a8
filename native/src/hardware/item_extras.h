#pragma once
// The lines under an item on a receipt or a kitchen ticket: each modifier, then the note.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hardware/byte_buffer.h"

namespace zorvu {

inline void item_extras(ByteBuffer& out, const std::vector<std::string>& modifiers, const std::optional<std::string>& notes,
                        std::string_view indent, std::string_view end_of_line) {
  const auto extra = [&](std::string_view mark, std::string_view text) {
    out.text(indent);
    out.text(mark);
    out.text(text);
    out.text(end_of_line);
  };
  for (const std::string& modifier : modifiers) extra("+ ", modifier);
  if (notes && !notes->empty()) extra("* ", *notes);
}

}  // namespace zorvu
