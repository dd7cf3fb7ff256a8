#include "base/json_writer.h"

#include "base/utf8.h"

namespace zorvu {

void write_json_string(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      i += append_valid_utf8_at(out, text, i);
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 0x0F];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

std::string& JsonObjectWriter::raw_field(std::string_view key) {
  if (!first_) out_ += ',';
  first_ = false;
  write_json_string(out_, key);
  out_ += ':';
  return out_;
}

JsonObjectWriter& JsonObjectWriter::field(std::string_view key, std::string_view value) {
  write_json_string(raw_field(key), value);
  return *this;
}

JsonObjectWriter& JsonObjectWriter::field(std::string_view key, bool value) {
  raw_field(key) += value ? "true" : "false";
  return *this;
}

JsonObjectWriter& JsonObjectWriter::field(std::string_view key, std::uint64_t value) {
  raw_field(key) += std::to_string(value);
  return *this;
}

JsonObjectWriter& JsonObjectWriter::field(std::string_view key, const std::optional<std::string>& value) {
  if (value) return field(key, std::string_view(*value));
  raw_field(key) += "null";
  return *this;
}

JsonObjectWriter& JsonObjectWriter::field(std::string_view key, const std::optional<std::uint16_t>& value) {
  if (value) return field(key, static_cast<std::uint64_t>(*value));
  raw_field(key) += "null";
  return *this;
}

}  // namespace zorvu
