#include <gtest/gtest.h>

#include <array>

#include "shell/command_key.h"
#include "shell/z85.h"

namespace zorvu::shell {

TEST(Z85, EncodesThePublishedTestVector) {
  const std::array<std::uint8_t, 8> bytes{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85_encode(bytes), "HelloWorld");
}

TEST(Z85, EncodesTheEdgesOfTheAlphabet) {
  EXPECT_EQ(z85_encode(std::array<std::uint8_t, 4>{0, 0, 0, 0}), "00000");
  EXPECT_EQ(z85_encode(std::array<std::uint8_t, 4>{0xff, 0xff, 0xff, 0xff}), "%nSc0");
  EXPECT_EQ(z85_encode(std::array<std::uint8_t, 0>{}), "");
}

TEST(Z85, RefusesALengthThatIsNotAMultipleOfFour) {
  EXPECT_EQ(z85_encode(std::array<std::uint8_t, 3>{1, 2, 3}), std::nullopt);
}

TEST(CommandKey, IsTwentyCharactersAndNewEachTime) {
  const std::string first = new_command_key();
  const std::string second = new_command_key();
  EXPECT_EQ(first.size(), 20u);
  EXPECT_NE(first, second);
}

TEST(CommandKey, ComparesWholeKeys) {
  EXPECT_TRUE(same_key("abcde", "abcde"));
  EXPECT_FALSE(same_key("abcde", "abcdf"));
  EXPECT_FALSE(same_key("abcde", "abcd"));
  EXPECT_FALSE(same_key("abcde", ""));
}

}  // namespace zorvu::shell
