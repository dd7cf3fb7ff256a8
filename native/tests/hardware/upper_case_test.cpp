#include <gtest/gtest.h>

#include <string>

#include "hardware/checks/unicode.h"

namespace zorvu {
namespace {

TEST(UpperCase, FullMappingAndMalformedBytesUnchanged) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"cash", "CASH"},
      {"Card 2", "CARD 2"},
      {"stra\xC3\x9F" "e", "STRASSE"},         // ß -> SS
      {"caf\xC3\xA9", "CAF\xC3\x89"},          // é -> É
      {"\xEF\xAC\x81" "at", "FIAT"},           // the fi ligature -> F I
      {"\xCE\x90", "\xCE\x99\xCC\x88\xCC\x81"},  // ΐ -> three code points
      {"\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0", "\xD0\x9A\xD0\x90\xD0\xA0\xD0\xA2\xD0\x90"},  // карта
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},        // € has no case
      {"a\xFF" "b\xC3", "A\xFF" "B\xC3"},      // malformed bytes pass through
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string out;
    append_upper_case(out, c.in);
    EXPECT_EQ(out, c.out) << c.in;
  }
}

}  // namespace
}  // namespace zorvu
