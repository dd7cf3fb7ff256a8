#pragma once
// Compact JSON with members in the order they are written. Text that is not valid UTF-8
// is written with U+FFFD in place of each bad byte, so a reply never breaks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvu {

void write_json_string(std::string& out, std::string_view text);

class JsonObjectWriter {
 public:
  explicit JsonObjectWriter(std::string& out) : out_(out) { out_ += '{'; }

  JsonObjectWriter& field(std::string_view key, std::string_view value);
  JsonObjectWriter& field(std::string_view key, const char* value) { return field(key, std::string_view(value)); }
  JsonObjectWriter& field(std::string_view key, const std::string& value) { return field(key, std::string_view(value)); }
  JsonObjectWriter& field(std::string_view key, bool value);
  JsonObjectWriter& field(std::string_view key, std::uint64_t value);
  JsonObjectWriter& field(std::string_view key, const std::optional<std::string>& value);
  JsonObjectWriter& field(std::string_view key, const std::optional<std::uint16_t>& value);
  // Starts a member whose value the caller writes next.
  std::string& raw_field(std::string_view key);
  void close() { out_ += '}'; }

 private:
  std::string& out_;
  bool first_ = true;
};

// Writes a JSON array of records with `write_element(out, element)`.
template <class List, class Write>
void write_json_array(std::string& out, const List& list, Write write_element) {
  out += '[';
  bool first = true;
  for (const auto& element : list) {
    if (!first) out += ',';
    first = false;
    write_element(out, element);
  }
  out += ']';
}

}  // namespace zorvu
