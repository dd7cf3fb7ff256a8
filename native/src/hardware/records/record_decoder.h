#pragma once
// Decodes a record from its object form (members in byte order of their keys, unknown keys
// passed over, then the first missing required field) or its array form (exactly one element
// per field, in declaration order).
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_decode.h"

namespace zorvu {

template <class R>
struct FieldSpec {
  std::string_view key;
  bool required;
  // Decodes the value into the record, or says why it cannot.
  std::function<Result<Pass>(JsonValue, R&)> decode;
};

// Field spec helpers: bind a member pointer to its value decoder.
template <class R, class T, class Decode>
FieldSpec<R> required_field(std::string_view key, T R::*member, Decode decode) {
  return {key, true, [member, decode](JsonValue value, R& record) -> Result<Pass> {
            ZORVU_TRY(T decoded, decode(value));
            record.*member = std::move(decoded);
            return Pass{};
          }};
}

template <class R, class T, class Decode>
FieldSpec<R> optional_field(std::string_view key, std::optional<T> R::*member, Decode decode) {
  return {key, false, [member, decode](JsonValue value, R& record) -> Result<Pass> {
            ZORVU_TRY(T decoded, decode(value));
            record.*member = std::move(decoded);
            return Pass{};
          }};
}

template <class R>
Result<R> decode_record(JsonValue value, std::string_view name, const std::vector<FieldSpec<R>>& fields) {
  const std::string expectation = "struct " + std::string(name);
  R record{};
  // Null leaves an optional field without a value; a required field refuses it as its type does.
  const auto decode_field = [&record](const FieldSpec<R>& field, JsonValue member) -> Result<Pass> {
    if (member.is_null() && !field.required) return Pass{};
    return field.decode(member, record);
  };

  if (value.type() == JsonType::OBJECT) {
    // Members in byte order of their keys; of repeated keys the last counts.
    struct Member {
      std::string_view key;
      JsonValue value;
    };
    const simdjson::dom::object object = value.get_object().value_unsafe();
    std::vector<Member> members;
    members.reserve(object.size());
    for (const auto member : object) members.push_back({member.key, member.value});
    std::stable_sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.key < b.key; });
    std::vector<bool> seen(fields.size(), false);
    for (std::size_t m = 0; m < members.size(); ++m) {
      if (m + 1 < members.size() && members[m + 1].key == members[m].key) continue;
      for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].key != members[m].key) continue;
        ZORVU_CHECK(decode_field(fields[i], members[m].value));
        seen[i] = true;
        break;
      }
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].required && !seen[i]) return Err{"missing field `" + std::string(fields[i].key) + "`"};
    }
    return record;
  }

  if (value.type() == JsonType::ARRAY) {
    const simdjson::dom::array elements = value.get_array().value_unsafe();
    std::size_t i = 0;
    for (const JsonValue element : elements) {
      if (i == fields.size()) {
        return Err{"invalid length " + std::to_string(elements.size()) + ", expected fewer elements in array"};
      }
      ZORVU_CHECK(decode_field(fields[i], element));
      ++i;
    }
    if (i < fields.size()) {
      return Err{"invalid length " + std::to_string(i) + ", expected " + expectation + " with " +
                 std::to_string(fields.size()) + " elements"};
    }
    return record;
  }

  return Err{invalid_type(value, expectation)};
}

}  // namespace zorvu
