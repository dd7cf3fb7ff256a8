#include "base/json_value.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace zorvu {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether an integer literal (digits after an optional minus) lies outside the 64-bit range
// the parser reads integers in.
bool beyond_64_bits(std::string_view literal) {
  const bool negative = literal.front() == '-';
  std::string_view digits = negative ? literal.substr(1) : literal;
  const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : UINT64_MAX;
  std::uint64_t n = 0;
  for (const char c : digits) {
    const auto d = static_cast<std::uint64_t>(c - '0');
    if (n > (limit - d) / 10) return true;
    n = n * 10 + d;
  }
  return false;
}

// The text with every integer literal beyond 64 bits written as floating point ("N.0"), the
// way the bridge has always read such numbers. Strings are passed over as they stand.
std::string widen_long_integers(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      std::size_t end = i + 1;
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      end = std::min(end + 1, text.size());
      out.append(text.substr(i, end - i));
      i = end;
      continue;
    }
    if (c == '-' || is_digit(c)) {
      std::size_t end = i + 1;
      while (end < text.size() && (is_digit(text[end]) || text[end] == '.' || text[end] == 'e' || text[end] == 'E' ||
                                   text[end] == '+' || text[end] == '-')) {
        ++end;
      }
      const std::string_view literal = text.substr(i, end - i);
      out.append(literal);
      const bool integer = literal.find_first_not_of("0123456789", c == '-' ? 1 : 0) == std::string_view::npos &&
                           literal.size() > (c == '-' ? 1u : 0u);
      if (integer && beyond_64_bits(literal)) out.append(".0");
      i = end;
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of a "\uXXXX" escape at text[i], or -1 when there is none.
int escaped_unit(std::string_view text, std::size_t i) {
  if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
  int unit = 0;
  for (std::size_t k = i + 2; k < i + 6; ++k) {
    const int digit = hex_value(text[k]);
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

bool is_high_surrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The text with every surrogate escape that is not half of a pair written as the mark's escape.
// Only escapes inside strings are looked at; a pair is kept as it stands.
std::string mark_lone_surrogates(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (!in_string) {
      in_string = c == '"';
      out.push_back(c);
      ++i;
      continue;
    }
    if (c == '"') {
      in_string = false;
      out.push_back(c);
      ++i;
      continue;
    }
    if (c != '\\') {
      out.push_back(c);
      ++i;
      continue;
    }
    const int unit = escaped_unit(text, i);
    if (is_high_surrogate(unit) && is_low_surrogate(escaped_unit(text, i + 6))) {
      out.append(text.substr(i, 12));
      i += 12;
    } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
      out.append("\\uFDD0");
      i += 6;
    } else {
      out.append(text.substr(i, std::min<std::size_t>(2, text.size() - i)));
      i += 2;
    }
  }
  return out;
}

simdjson::dom::parser& shared_parser() {
  thread_local simdjson::dom::parser parser;
  return parser;
}

// The document of the last parse when no tree holds it any more, so that its memory is used
// again instead of being mapped and faulted in afresh for every call; one grown for a text
// beyond a few megabytes is let go, so that a rare huge call leaves no lasting footprint.
constexpr std::size_t kKeptDocumentCapacity = std::size_t{4} << 20;

std::shared_ptr<simdjson::dom::document> free_document() {
  thread_local std::shared_ptr<simdjson::dom::document> last;
  if (!last || last.use_count() != 1 || last->capacity() > kKeptDocumentCapacity) {
    last = std::make_shared<simdjson::dom::document>();
  }
  return last;
}

}  // namespace

std::optional<JsonTree> JsonTree::parse(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::shared_ptr<simdjson::dom::document> document = free_document();
  JsonValue root;
  auto error = shared_parser().parse_into_document(*document, text.data(), text.size()).get(root);
  if (error && error != simdjson::DEPTH_ERROR) {
    // The parser refuses integers beyond 64 bits (with a code that differs between releases)
    // and lone surrogate escapes.
    const std::string widened = widen_long_integers(mark_lone_surrogates(text));
    if (widened != text) {
      error = shared_parser().parse_into_document(*document, widened.data(), widened.size()).get(root);
    }
  }
  if (error == simdjson::DEPTH_ERROR) {
    // Deep nesting is rare and harmless: a parser sized for this text alone takes it.
    simdjson::dom::parser deep;
    if (deep.allocate(text.size(), text.size() / 2 + 1) == simdjson::SUCCESS) {
      error = deep.parse_into_document(*document, text.data(), text.size()).get(root);
    }
  }
  if (error) return std::nullopt;
  return JsonTree(std::move(document), root);
}

const JsonTree& JsonTree::empty_object() {
  static const JsonTree tree = *parse("{}");
  return tree;
}

std::optional<JsonValue> find_member(JsonValue object, std::string_view key) {
  simdjson::dom::object members;
  if (object.get_object().get(members)) return std::nullopt;
  std::optional<JsonValue> found;
  for (const auto member : members) {
    if (member.key == key) found = member.value;
  }
  return found;
}

}  // namespace zorvu
