// Money text written from whole cents must be the text of exact rounding, byte for byte.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/format.h"

namespace zorvu {
namespace {

std::string exact(double value) {
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  return std::string(buffer, result.ptr);
}

TEST(TwoDecimals, MatchesExactRoundingOnHalvesNearHalvesAndEveryCentValue) {
  std::vector<double> values = {0.0, -0.0, 0.125, 0.375, 2.675, 1.005, 1.015, -0.001, -0.005, 0.005, 0.004999999,
                                99999.995, 1e12 + 0.125, 9.99e10 + 0.005, 1e13, 1e15 + 0.5, 123456789012.345,
                                -2.5e-3, 5e-3, 1e-300, 1e300, 4503599627370496.5};
  for (std::int64_t cents = -100000; cents <= 100000; ++cents) {
    values.push_back(static_cast<double>(cents) / 100.0);
    values.push_back(static_cast<double>(cents) / 100.0 + 0.005);
    values.push_back(static_cast<double>(cents) * 0.01);
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> spread(-2e6, 2e6);
  for (int i = 0; i < 200000; ++i) values.push_back(spread(random));
  for (int i = 0; i < 20000; ++i) values.push_back(std::nextafter(std::round(spread(random)) + 0.005, 0.0));
  for (const double value : values) ASSERT_EQ(two_decimals(value), exact(value)) << value;
}

}  // namespace
}  // namespace zorvu
