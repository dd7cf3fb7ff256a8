#include <gtest/gtest.h>

#include <string>

#include "base/json_writer.h"
#include "base/utf8.h"
#include "hardware/checks/unicode.h"

namespace zorvu {
namespace {

TEST(Utf8, WellFormedSequencesDecodeToTheirCodePoints) {
  const struct {
    std::string bytes;
    char32_t code_point;
  } cases[] = {
      {"A", 0x41},
      {"\xC2\x80", 0x80},
      {"\xDF\xBF", 0x7FF},
      {"\xE0\xA0\x80", 0x800},
      {"\xED\x9F\xBF", 0xD7FF},  // just below the surrogates
      {"\xEE\x80\x80", 0xE000},  // just above them
      {"\xF0\x90\x80\x80", 0x10000},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF},
  };
  for (const auto& c : cases) {
    char32_t decoded = 0;
    EXPECT_EQ(utf8_sequence_at(c.bytes, 0, &decoded), c.bytes.size()) << c.bytes;
    EXPECT_EQ(decoded, c.code_point) << c.bytes;
    EXPECT_EQ(to_valid_utf8(c.bytes), c.bytes);
  }
}

// Every reader of UTF-8 refuses the same sequences: the writer and to_valid_utf8 replace each
// byte, the trim and the upper-case mapping leave them as they are.
TEST(Utf8, OverlongFormsSurrogatesAndBytesAboveF4AreRefusedEverywhere) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"overlong space", "\xC0\xA0"},
      {"overlong two-byte", "\xC1\xBF"},
      {"overlong three-byte space", "\xE0\x80\xA0"},
      {"overlong three-byte", "\xE0\x9F\xBF"},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF"},
      {"high surrogate", "\xED\xA0\x80"},
      {"low surrogate", "\xED\xBF\xBF"},
      {"above U+10FFFF", "\xF4\x90\x80\x80"},
      {"lead F5", "\xF5\x80\x80\x80"},
      {"lead F7", "\xF7\xBF\xBF\xBF"},
      {"lead F8", "\xF8\x88\x80\x80\x80"},
      {"lead FF", "\xFF"},
      {"stray continuation", "\x80"},
      {"cut short", "\xE2\x82"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_sequence_at(c.bytes, 0), 0u) << c.what;
    std::string replaced;
    for (std::size_t i = 0; i < c.bytes.size(); ++i) replaced += "\xEF\xBF\xBD";
    EXPECT_EQ(to_valid_utf8(c.bytes), replaced) << c.what;
    std::string json;
    write_json_string(json, c.bytes);
    EXPECT_EQ(json, "\"" + replaced + "\"") << c.what;
    EXPECT_EQ(trim_white_space(c.bytes + "x" + c.bytes), c.bytes + "x" + c.bytes) << c.what;
    std::string upper;
    append_upper_case(upper, c.bytes);
    EXPECT_EQ(upper, c.bytes) << c.what;
  }
}

TEST(Utf8, AnOverlongLetterIsNotUpperCasedAndAnOverlongSpaceNotTrimmed) {
  std::string upper;
  append_upper_case(upper, "\xE0\x83\x9F");  // ß written in three bytes
  EXPECT_EQ(upper, "\xE0\x83\x9F");
  EXPECT_EQ(trim_white_space("\xC0\xA0name\xC0\xA0"), "\xC0\xA0name\xC0\xA0");
}

}  // namespace
}  // namespace zorvu
