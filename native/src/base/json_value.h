#pragma once
// Parsed JSON for the bridge's calls: a read-only tree (simdjson's DOM) and the value type the
// record readers decode from. A JsonTree shares its parse, so a value taken out of it stays
// valid for as long as any copy of the tree lives.
#include <memory>
#include <optional>
#include <string_view>

#include <simdjson.h>

namespace zorvu {

using JsonValue = simdjson::dom::element;

// What a lone UTF-16 surrogate escape ("\ud83d" without its other half, as a page's text may
// hold half an emoji) reads as: the noncharacter U+FDD0, which no text to print carries, so
// that the field checks can refuse the field by its label instead of the call going unread.
inline constexpr std::string_view kLoneSurrogateMark = "\xEF\xB7\x90";
using JsonType = simdjson::dom::element_type;

class JsonTree {
 public:
  // nullopt when the text is not one JSON value. Accepts what the bridge has always accepted:
  // a leading byte order mark, integers beyond 64 bits (read as floating point), any depth,
  // and lone surrogate escapes (read as kLoneSurrogateMark).
  static std::optional<JsonTree> parse(std::string_view text);
  // A shared `{}`, which is also what a default tree holds.
  static const JsonTree& empty_object();
  JsonTree() : JsonTree(empty_object()) {}

  JsonValue value() const { return value_; }
  operator JsonValue() const { return value_; }  // NOLINT: a tree reads as its value
  // The same parse, seen from one of its values.
  JsonTree at(JsonValue inner) const { return JsonTree(document_, inner); }

 private:
  JsonTree(std::shared_ptr<const simdjson::dom::document> document, JsonValue value)
      : document_(std::move(document)), value_(value) {}

  std::shared_ptr<const simdjson::dom::document> document_;
  JsonValue value_;
};

// The member under key of an object; of repeated keys the last counts. nullopt for a missing
// key or a value that is not an object.
std::optional<JsonValue> find_member(JsonValue object, std::string_view key);

}  // namespace zorvu
