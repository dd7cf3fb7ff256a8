#pragma once
// Decodes a record from its object form (fields decoded in byte order of their keys, unknown
// keys passed over, then the first missing required field) or its array form (exactly one element
// per field, in declaration order).
#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <stdexcept>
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

// The fields of a record with what decoding needs found once: the order of their keys.
template <class R>
class RecordFields {
 public:
  static constexpr std::size_t kMaxFields = 32;

  RecordFields(std::initializer_list<FieldSpec<R>> fields) : fields_(fields) {
    if (fields_.size() > kMaxFields) throw std::length_error("too many record fields");
    for (std::size_t i = 0; i < fields_.size(); ++i) key_order_.push_back(i);
    std::sort(key_order_.begin(), key_order_.end(), [this](std::size_t a, std::size_t b) { return fields_[a].key < fields_[b].key; });
  }

  std::size_t size() const { return fields_.size(); }
  const FieldSpec<R>& operator[](std::size_t i) const { return fields_[i]; }
  const std::vector<std::size_t>& key_order() const { return key_order_; }

  // The field of the key, or size() for a key the record does not have.
  std::size_t index_of(std::string_view key) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (fields_[i].key == key) return i;
    }
    return fields_.size();
  }

 private:
  std::vector<FieldSpec<R>> fields_;
  std::vector<std::size_t> key_order_;
};

template <class R>
Result<R> decode_record(JsonValue value, std::string_view name, const RecordFields<R>& fields) {
  const auto expectation = [name] { return "struct " + std::string(name); };
  R record{};
  // Null leaves an optional field without a value; a required field refuses it as its type does.
  const auto decode_field = [&record](const FieldSpec<R>& field, JsonValue member) -> Result<Pass> {
    if (member.is_null() && !field.required) return Pass{};
    return field.decode(member, record);
  };

  if (value.type() == JsonType::OBJECT) {
    // Each member goes straight to its field (of repeated keys the last counts); the fields are
    // then decoded in byte order of their keys, so the first failure reported is the same
    // whatever order the members came in. Unknown keys are passed over.
    std::array<JsonValue, RecordFields<R>::kMaxFields> found{};
    std::array<bool, RecordFields<R>::kMaxFields> present{};
    const simdjson::dom::object object = value.get_object().value_unsafe();
    for (const auto member : object) {
      const std::size_t i = fields.index_of(member.key);
      if (i == fields.size()) continue;
      found[i] = member.value;
      present[i] = true;
    }
    for (const std::size_t i : fields.key_order()) {
      if (present[i]) ZORVU_CHECK(decode_field(fields[i], found[i]));
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].required && !present[i]) return Err{"missing field `" + std::string(fields[i].key) + "`"};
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
      return Err{"invalid length " + std::to_string(i) + ", expected " + expectation() + " with " +
                 std::to_string(fields.size()) + " elements"};
    }
    return record;
  }

  return Err{invalid_type(value, expectation())};
}

}  // namespace zorvu
