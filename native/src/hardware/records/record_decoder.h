#pragma once
// Decodes a record from its object form (fields decoded in byte order of their keys, unknown
// keys passed over, then the first missing required field) or its array form (exactly one element
// per field, in declaration order).
#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/json_decode.h"

namespace zorvu {

// Stores a well-formed value straight in its field and says whether it could, building no
// message: a record whose every field stores is the record decoding would give, and any other
// is decoded again the careful way, which finds the failure to report.
inline bool store_value(JsonValue value, std::string& out) {
  std::string_view text;
  if (value.get_string().get(text)) return false;
  out.assign(text);
  return true;
}
inline bool store_value(JsonValue value, double& out) { return !value.get_double().get(out); }
inline bool store_value(JsonValue value, bool& out) { return !value.get_bool().get(out); }
template <class T>
  requires(std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
bool store_value(JsonValue value, T& out) {
  std::uint64_t number = 0;
  const JsonType type = value.type();
  if ((type != JsonType::UINT64 && type != JsonType::INT64) || value.get_uint64().get(number) ||
      number > std::numeric_limits<T>::max()) {
    return false;
  }
  out = static_cast<T>(number);
  return true;
}
inline bool store_value(JsonValue value, std::vector<std::string>& out) {
  simdjson::dom::array elements;
  if (value.get_array().get(elements)) return false;
  out.clear();
  out.reserve(elements.size());
  for (const JsonValue element : elements) {
    std::string_view text;
    if (element.get_string().get(text)) return false;
    out.emplace_back(text);
  }
  return true;
}

template <class T>
concept StoredDirectly = requires(JsonValue value, T& out) {
  { store_value(value, out) } -> std::same_as<bool>;
};

// A field of a type without a store_value of its own (a list of records) stores what its
// decoder gives.
template <class T, class Decode>
bool store_field(JsonValue value, T& out, const Decode& decode) {
  if constexpr (StoredDirectly<T>) {
    return store_value(value, out);
  } else {
    auto decoded = decode(value);
    if (!decoded) return false;
    out = std::move(decoded).value();
    return true;
  }
}

template <class R>
struct FieldSpec {
  std::string_view key;
  bool required;
  // Decodes the value into the record, or says why it cannot.
  std::function<Result<Pass>(JsonValue, R&)> decode;
  // Stores a well-formed value (null too, for an optional field) in the record; false for any
  // other, leaving the field in no particular state.
  std::function<bool(JsonValue, R&)> store;
};

// Field spec helpers: bind a member pointer to its value decoder.
template <class R, class T, class Decode>
FieldSpec<R> required_field(std::string_view key, T R::*member, Decode decode) {
  return {key, true,
          [member, decode](JsonValue value, R& record) -> Result<Pass> {
            ZORVU_TRY(T decoded, decode(value));
            record.*member = std::move(decoded);
            return Pass{};
          },
          [member, decode](JsonValue value, R& record) { return store_field(value, record.*member, decode); }};
}

template <class R, class T, class Decode>
FieldSpec<R> optional_field(std::string_view key, std::optional<T> R::*member, Decode decode) {
  return {key, false,
          [member, decode](JsonValue value, R& record) -> Result<Pass> {
            ZORVU_TRY(T decoded, decode(value));
            record.*member = std::move(decoded);
            return Pass{};
          },
          // Null leaves the field without a value, also after a repeated key gave it one.
          [member, decode](JsonValue value, R& record) {
            if (value.is_null()) {
              (record.*member).reset();
              return true;
            }
            return store_field(value, (record.*member).emplace(), decode);
          }};
}

// The fields of a record with what decoding needs found once: the order of their keys.
template <class R>
class RecordFields {
 public:
  static constexpr std::size_t kMaxFields = 32;

  RecordFields(std::initializer_list<FieldSpec<R>> fields) : fields_(fields) {
    if (fields_.size() > kMaxFields) throw std::length_error("too many record fields");
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      key_order_.push_back(i);
      if (fields_[i].required) required_mask_ |= std::uint32_t{1} << i;
    }
    std::sort(key_order_.begin(), key_order_.end(), [this](std::size_t a, std::size_t b) { return fields_[a].key < fields_[b].key; });
  }

  std::size_t size() const { return fields_.size(); }
  const FieldSpec<R>& operator[](std::size_t i) const { return fields_[i]; }
  const std::vector<std::size_t>& key_order() const { return key_order_; }
  // Bit i set when field i is required.
  std::uint32_t required_mask() const { return required_mask_; }

  // The field of the key, or size() for a key the record does not have.
  std::size_t index_of(std::string_view key) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (fields_[i].key == key) return i;
    }
    return fields_.size();
  }

  // index_of, trying the field at guess first: members mostly come in declaration order.
  std::size_t index_of(std::string_view key, std::size_t guess) const {
    if (guess < fields_.size() && fields_[guess].key == key) return guess;
    return index_of(key);
  }

 private:
  std::vector<FieldSpec<R>> fields_;
  std::vector<std::size_t> key_order_;
  std::uint32_t required_mask_ = 0;
};

// The object form stored member by member as it comes; false when a member does not store or a
// required field is missing, and then nothing is said about the record.
template <class R>
bool store_record(JsonValue value, const RecordFields<R>& fields, R& record) {
  simdjson::dom::object object;
  if (value.get_object().get(object)) return false;
  std::uint32_t present = 0;
  std::size_t guess = 0;
  for (const auto member : object) {
    const std::size_t i = fields.index_of(member.key, guess);
    if (i == fields.size()) continue;
    if (!fields[i].store(member.value, record)) return false;
    present |= std::uint32_t{1} << i;
    guess = i + 1;
  }
  return (present & fields.required_mask()) == fields.required_mask();
}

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
    if (store_record(value, fields, record)) return record;
    record = R{};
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

// A list of records: stored straight in place when every element stores, else decoded element
// by element, the first failure ending decoding.
template <class R>
Result<std::vector<R>> decode_record_list(JsonValue value, std::string_view name, const RecordFields<R>& fields) {
  simdjson::dom::array elements;
  if (!value.get_array().get(elements)) {
    std::vector<R> out(elements.size());
    std::size_t i = 0;
    for (const JsonValue element : elements) {
      if (!store_record(element, fields, out[i])) break;
      ++i;
    }
    if (i == out.size()) return out;
  }
  return decode_list<R>(value, [name, &fields](JsonValue element) { return decode_record(element, name, fields); });
}

}  // namespace zorvu
