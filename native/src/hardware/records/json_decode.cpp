#include "hardware/records/json_decode.h"

#include "hardware/checks/format.h"
#include "hardware/records/json_writer.h"

namespace zorvu {

std::string describe_json_value(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case Json::value_t::number_unsigned:
      return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
    case Json::value_t::number_integer:
      return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
    case Json::value_t::number_float: {
      std::string text = shortest(value.get<double>());
      if (text.find('.') == std::string::npos) text += ".0";
      return "floating point `" + text + "`";
    }
    case Json::value_t::string: {
      std::string text = "string ";
      write_json_string(text, value.get_ref<const std::string&>());
      return text;
    }
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    default:
      return "unexpected value";
  }
}

std::string invalid_type(const Json& found, std::string_view expected) {
  return fill("invalid type: {}, expected {}", {describe_json_value(found), expected});
}

Result<std::string> decode_text(const Json& value) {
  if (!value.is_string()) return Err{invalid_type(value, "a string")};
  return value.get<std::string>();
}

Result<double> decode_f64(const Json& value) {
  if (!value.is_number()) return Err{invalid_type(value, "f64")};
  return value.get<double>();
}

Result<bool> decode_bool(const Json& value) {
  if (!value.is_boolean()) return Err{invalid_type(value, "a boolean")};
  return value.get<bool>();
}

Result<std::uint64_t> decode_unsigned(const Json& value, std::uint64_t max, std::string_view type_name) {
  if (value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
    const auto number = value.get<std::uint64_t>();
    if (number > max) return Err{fill("invalid value: {}, expected {}", {describe_json_value(value), type_name})};
    return number;
  }
  if (value.is_number_integer()) {
    return Err{fill("invalid value: {}, expected {}", {describe_json_value(value), type_name})};
  }
  return Err{invalid_type(value, type_name)};
}

Result<std::vector<std::string>> decode_text_list(const Json& value) {
  return decode_list<std::string>(value, decode_text);
}

}  // namespace zorvu
