#pragma once
// Decoders for single JSON values, with the reader's type and value messages:
// "invalid type: {found}, expected {what}" and "invalid value: {found}, expected {what}".
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_value.h"
#include "base/result.h"

namespace zorvu {

// How a message names a value found: null, boolean `true`, integer `5`, floating point `2.5`,
// string "abc", sequence, map.
std::string describe_json_value(JsonValue value);

std::string invalid_type(JsonValue found, std::string_view expected);

Result<std::string> decode_text(JsonValue value);
Result<double> decode_f64(JsonValue value);
Result<bool> decode_bool(JsonValue value);
// An unsigned integer up to max; `type_name` is "u8", "u16", "u32" or "u64".
Result<std::uint64_t> decode_unsigned(JsonValue value, std::uint64_t max, std::string_view type_name);

template <class T>
Result<T> decode_uint(JsonValue value) {
  static_assert(std::is_unsigned_v<T>);
  static constexpr const char* names[] = {"u8", "u16", "", "u32", "", "", "", "u64"};
  ZORVU_TRY(const std::uint64_t decoded, decode_unsigned(value, std::numeric_limits<T>::max(), names[sizeof(T) - 1]));
  return static_cast<T>(decoded);
}

// A JSON array whose elements decode one by one; the first failure ends decoding.
template <class T, class Decode>
Result<std::vector<T>> decode_list(JsonValue value, Decode&& decode_element) {
  simdjson::dom::array elements;
  if (value.get_array().get(elements)) return Err{invalid_type(value, "a sequence")};
  std::vector<T> out;
  out.reserve(elements.size());
  for (const JsonValue element : elements) {
    auto decoded = decode_element(element);
    if (!decoded) return decoded.failure();
    out.push_back(std::move(decoded).value());
  }
  return out;
}

Result<std::vector<std::string>> decode_text_list(JsonValue value);

}  // namespace zorvu
