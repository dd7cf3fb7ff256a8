#include "hardware/records/json_writer.h"

namespace zorvu {
namespace {

// Length of the well-formed UTF-8 sequence at text[i] (no overlongs, surrogates or values
// above U+10FFFF), or 0.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  const std::size_t left = text.size() - i;
  const auto continuation = [&](std::size_t k, unsigned char low = 0x80, unsigned char high = 0xBF) {
    return i + k < text.size() && byte(i + k) >= low && byte(i + k) <= high;
  };
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) return left >= 2 && continuation(1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    const unsigned char low = b0 == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = b0 == 0xED ? 0x9F : 0xBF;
    return continuation(1, low, high) && continuation(2) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    const unsigned char low = b0 == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = b0 == 0xF4 ? 0x8F : 0xBF;
    return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
  }
  return 0;
}

}  // namespace

void write_json_string(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = utf8_sequence_length(text, i);
      if (length == 0) {
        out += "\xEF\xBF\xBD";
        ++i;
      } else {
        out.append(text.substr(i, length));
        i += length;
      }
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
