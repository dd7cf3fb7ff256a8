#pragma once
// Decodes a record from its object form (members in byte order of their keys, unknown keys
// passed over, then the first missing required field) or its array form (exactly one element
// per field, in declaration order).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hardware/records/json_decode.h"

namespace zorvu {

template <class R>
struct FieldSpec {
  std::string_view key;
  bool required;
  // Decodes the value into the record, or says why it cannot.
  std::function<Result<Pass>(const Json&, R&)> decode;
};

// Field spec helpers: bind a member pointer to its value decoder.
template <class R, class T, class Decode>
FieldSpec<R> required_field(std::string_view key, T R::*member, Decode decode) {
  return {key, true, [member, decode](const Json& value, R& record) -> Result<Pass> {
            Result<T> decoded = decode(value);
            if (!decoded) return Err{decoded.error()};
            record.*member = std::move(decoded).value();
            return Pass{};
          }};
}

template <class R, class T, class Decode>
FieldSpec<R> optional_field(std::string_view key, std::optional<T> R::*member, Decode decode) {
  return {key, false, [member, decode](const Json& value, R& record) -> Result<Pass> {
            Result<T> decoded = decode(value);
            if (!decoded) return Err{decoded.error()};
            record.*member = std::move(decoded).value();
            return Pass{};
          }};
}

template <class R>
Result<R> decode_record(const Json& value, std::string_view name, const std::vector<FieldSpec<R>>& fields) {
  const std::string expectation = "struct " + std::string(name);
  R record{};
  // Null leaves an optional field without a value; a required field refuses it as its type does.
  const auto decode_field = [&record](const FieldSpec<R>& field, const Json& member) -> Result<Pass> {
    if (member.is_null() && !field.required) return Pass{};
    return field.decode(member, record);
  };

  if (value.is_object()) {
    std::vector<bool> seen(fields.size(), false);
    for (const auto& [key, member] : value.items()) {
      for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].key != key) continue;
        auto decoded = decode_field(fields[i], member);
        if (!decoded) return Err{decoded.error()};
        seen[i] = true;
        break;
      }
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].required && !seen[i]) return Err{"missing field `" + std::string(fields[i].key) + "`"};
    }
    return record;
  }

  if (value.is_array()) {
    const std::string length_expectation = expectation + " with " + std::to_string(fields.size()) + " elements";
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i >= value.size()) {
        return Err{"invalid length " + std::to_string(i) + ", expected " + length_expectation};
      }
      const Json& element = value[i];
      auto decoded = decode_field(fields[i], element);
      if (!decoded) return Err{decoded.error()};
    }
    if (value.size() > fields.size()) {
      return Err{"invalid length " + std::to_string(value.size()) + ", expected fewer elements in array"};
    }
    return record;
  }

  return Err{invalid_type(value, expectation)};
}

}  // namespace zorvu
