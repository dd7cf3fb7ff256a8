#pragma once
// The one way message texts are filled: "{}" placeholders in order, numbers in the
// forms the messages promise.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zorvu {

// Replaces each "{}" of the pattern, left to right, with the next argument.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args);

// Shortest decimal text that reads back as the same double, never with an exponent
// and without a trailing ".0" (2.0 -> "2", 1e6 -> "1000000", 0.1 -> "0.1").
std::string shortest(double value);

// Exactly two decimals, correctly rounded, exact halves to even (0.125 -> "0.12").
std::string two_decimals(double value);

// A quantity as printed before an item name: whole quantities as integers, others in their
// shortest decimal form, so that half a kilogram never reads as "0".
std::string quantity_text(double quantity);

// A byte as two upper-case hexadecimal digits ("1B").
std::string hex_byte(std::uint8_t byte);

inline std::string decimal(std::uint64_t value) { return std::to_string(value); }

}  // namespace zorvu
