#include "base/json_decode.h"

#include "base/format.h"
#include "base/json_writer.h"

namespace zorvu {
namespace {

std::string invalid_value(JsonValue found, std::string_view expected) {
  return fill("invalid value: {}, expected {}", {describe_json_value(found), expected});
}

}  // namespace

std::string describe_json_value(JsonValue value) {
  switch (value.type()) {
    case JsonType::NULL_VALUE:
      return "null";
    case JsonType::BOOL:
      return value.get_bool().value_unsafe() ? "boolean `true`" : "boolean `false`";
    case JsonType::UINT64:
      return "integer `" + std::to_string(value.get_uint64().value_unsafe()) + "`";
    case JsonType::INT64:
      return "integer `" + std::to_string(value.get_int64().value_unsafe()) + "`";
    case JsonType::DOUBLE: {
      std::string text = shortest(value.get_double().value_unsafe());
      if (text.find('.') == std::string::npos) text += ".0";
      return "floating point `" + text + "`";
    }
    case JsonType::STRING: {
      std::string text = "string ";
      write_json_string(text, value.get_string().value_unsafe());
      return text;
    }
    case JsonType::ARRAY:
      return "sequence";
    case JsonType::OBJECT:
      return "map";
  }
  return "unexpected value";
}

std::string invalid_type(JsonValue found, std::string_view expected) {
  return fill("invalid type: {}, expected {}", {describe_json_value(found), expected});
}

Result<std::string> decode_text(JsonValue value) {
  std::string_view text;
  if (value.get_string().get(text)) return Err{invalid_type(value, "a string")};
  return std::string(text);
}

Result<double> decode_f64(JsonValue value) {
  // Integers read as their nearest double, as a floating-point field takes them.
  double number = 0;
  if (value.get_double().get(number)) return Err{invalid_type(value, "f64")};
  return number;
}

Result<bool> decode_bool(JsonValue value) {
  bool flag = false;
  if (value.get_bool().get(flag)) return Err{invalid_type(value, "a boolean")};
  return flag;
}

Result<std::uint64_t> decode_unsigned(JsonValue value, std::uint64_t max, std::string_view type_name) {
  switch (value.type()) {
    case JsonType::UINT64:
    case JsonType::INT64: {
      std::uint64_t number = 0;
      // A negative integer is a value out of range, not a wrong type.
      if (value.get_uint64().get(number) || number > max) return Err{invalid_value(value, type_name)};
      return number;
    }
    default:
      return Err{invalid_type(value, type_name)};
  }
}

Result<std::vector<std::string>> decode_text_list(JsonValue value) {
  return decode_list<std::string>(value, decode_text);
}

}  // namespace zorvu
