#include "hardware/checks/field_checks.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "base/format.h"
#include "hardware/checks/unicode.h"

namespace zorvu {
namespace {

// "" means the check passes.
std::string outcome(const Check& check) { return check.ok() ? "" : check.error(); }
template <class T>
std::string outcome(const Result<T>& result) { return result.ok() ? "" : result.error(); }

struct TextCase {
  std::string text;
  std::size_t limit;
  std::string expected;
};

TEST(TextField, MeasuresBytesWithoutTrailingBreaksAndRefusesControlBytes) {
  const std::string eighty(80, 'a');
  const std::string two_byte = "\xC3\xA9";  // é
  std::string sixty_wide, sixty_one_wide;
  for (int i = 0; i < 60; ++i) sixty_wide += two_byte;
  sixty_one_wide = sixty_wide + two_byte;
  const TextCase cases[] = {
      {eighty + "\r\n", 80, ""},
      {eighty + "\n\r", 80, "name is too long (81 > 80 bytes)"},
      {"\r\n\n", 0, ""},
      {"", 0, ""},
      {"tab\there\nline\rcr\x7f", 80, ""},
      {"bold\x1b" "E", 80, "name contains forbidden control byte 0x1B"},
      {"\x1b" + std::string(100, 'a'), 80, "name is too long (101 > 80 bytes)"},
      {sixty_wide, 120, ""},
      {sixty_one_wide, 120, "name is too long (122 > 120 bytes)"},
      {std::string("nul\0", 4), 80, "name contains forbidden control byte 0x00"},
      {"bell\x07", 80, "name contains forbidden control byte 0x07"},
      {"vt\x0b", 80, "name contains forbidden control byte 0x0B"},
      {"ff\x0c", 80, "name contains forbidden control byte 0x0C"},
      {"us\x1f", 80, "name contains forbidden control byte 0x1F"},
      // Real-time commands start with DLE: DLE DC4 would pulse the drawer from a name.
      {"Ann\x10\x14\x01\x00\x05", 80, "name contains forbidden control byte 0x10"},
      {"soh\x01", 80, "name contains forbidden control byte 0x01"},
      {"can\x18", 80, "name contains forbidden control byte 0x18"},
      // Checked only up to the trailing breaks that are not measured.
      {"ok\n", 80, ""},
      // Half an emoji, as the JSON reader marks a lone surrogate escape; a whole one passes.
      {"Latte \xEF\xB7\x90", 80, "name contains half of a character (a lone UTF-16 surrogate)"},
      {"Latte \xF0\x9F\x98\x80", 80, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcome(validate_text_field("name", c.text, c.limit)), c.expected) << "text: " << c.text;
  }
}

TEST(TextField, OptionalPassesWhenAbsentButChecksAPresentEmptyText) {
  EXPECT_TRUE(validate_optional_text_field("notes", std::nullopt, 0).ok());
  EXPECT_TRUE(validate_optional_text_field("notes", std::string(), 0).ok());
  EXPECT_EQ(outcome(validate_optional_text_field("notes", std::string("ab"), 1)), "notes is too long (2 > 1 bytes)");
}

TEST(Host, TrimsAndAdmitsNamesAndDottedAddresses) {
  struct Case {
    std::string input, trimmed_or_error;
    bool ok;
  };
  const Case cases[] = {
      {"  192.168.1.50 \t", "192.168.1.50", true},
      {"printer.local", "printer.local", true},
      {"my_printer-2", "my_printer-2", true},
      {"\xC2\xA0" "10.0.0.1\xE3\x80\x80", "10.0.0.1", true},  // no-break and ideographic spaces
      {"", "Host is required", false},
      {" \n ", "Host is required", false},
      {"192.168.1.50:9100", "Host '192.168.1.50:9100' contains invalid characters", false},
      {"fe80::1", "Host 'fe80::1' contains invalid characters", false},
      {"my printer", "Host 'my printer' contains invalid characters", false},
      {"caf\xC3\xA9", "Host 'caf\xC3\xA9' contains invalid characters", false},
      {std::string(254, 'a'), "Host is too long (254 > 253 chars)", false},
      {std::string(253, 'a'), std::string(253, 'a'), true},
  };
  for (const auto& c : cases) {
    const auto result = validate_host(c.input);
    ASSERT_EQ(result.ok(), c.ok) << c.input;
    EXPECT_EQ(result.ok() ? result.value() : result.error(), c.trimmed_or_error);
  }
}

TEST(SerialPortName, TrimsAndLimitsLength) {
  EXPECT_EQ(validate_serial_port_name("  COM3 ").value(), "COM3");
  EXPECT_EQ(validate_serial_port_name("/dev/ttyUSB0").value(), "/dev/ttyUSB0");
  EXPECT_EQ(outcome(validate_serial_port_name("   ")), "Serial port name is required");
  EXPECT_EQ(outcome(validate_serial_port_name(std::string(257, 'x'))), "Serial port name is unreasonably long");
  EXPECT_TRUE(validate_serial_port_name(std::string(256, 'x')).ok());
}

TEST(BaudRate, ZeroMeansDefaultAndOnlyNineRatesPass) {
  EXPECT_EQ(check_baud_rate(0).value(), 9600u);
  for (std::uint32_t rate : {1200u, 2400u, 4800u, 9600u, 19200u, 38400u, 57600u, 115200u, 230400u}) {
    EXPECT_EQ(check_baud_rate(rate).value(), rate);
  }
  EXPECT_EQ(outcome(check_baud_rate(14400)),
            "Unsupported baud rate 14400 (allowed: [1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400])");
}

TEST(PortsAndPins, RefuseZeroPortAndPinsOtherThanTwoAndFive) {
  EXPECT_EQ(outcome(check_tcp_port(0)), "Port must be non-zero");
  EXPECT_TRUE(check_tcp_port(1).ok());
  EXPECT_TRUE(check_tcp_port(65535).ok());
  for (std::uint8_t pin : {0, 1, 3, 255}) {
    EXPECT_EQ(outcome(validate_drawer_pin(pin)), "Drawer pin must be 2 or 5, got " + std::to_string(pin));
  }
  EXPECT_TRUE(validate_drawer_pin(2).ok());
  EXPECT_TRUE(validate_drawer_pin(5).ok());
}

TEST(Money, RefusesNaNInfinityNegativesAndAmountsAboveTheMaximum) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double amount;
    std::string expected;
  } cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), "total is NaN"},
      {inf, "total is not finite"},
      {-inf, "total is not finite"},
      {-0.01, "total cannot be negative (-0.01)"},
      {1000000.01, "total (1000000.01) exceeds the per-receipt maximum of 1000000"},
      {0, ""},
      {-0.0, ""},
      {1000000, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(validate_money("total", c.amount)), c.expected) << c.amount;
}

TEST(Quantity, AcceptsAboveZeroUpToTheMaximum) {
  EXPECT_EQ(outcome(validate_quantity(std::numeric_limits<double>::quiet_NaN())), "Quantity must be a finite number");
  EXPECT_EQ(outcome(validate_quantity(0)), "Quantity must be positive (got 0)");
  EXPECT_EQ(outcome(validate_quantity(-2.5)), "Quantity must be positive (got -2.5)");
  EXPECT_EQ(outcome(validate_quantity(100000.5)), "Quantity 100000.5 is unreasonably large");
  EXPECT_TRUE(validate_quantity(0.001).ok());
  EXPECT_TRUE(validate_quantity(100000).ok());
}

TEST(MoneyComparison, UsesAnAbsoluteToleranceOfHalfACent) {
  EXPECT_TRUE(money_equal(10.0, 10.004));
  EXPECT_FALSE(money_equal(10.0, 10.006));
  EXPECT_TRUE(money_exceeds(10.006, 10.0));
  EXPECT_FALSE(money_exceeds(10.004, 10.0));
}

TEST(NumberText, ShortestRoundTripWithoutExponentAndTwoDecimalsHalfToEven) {
  const struct {
    double value;
    std::string shortest_text, two_decimal_text;
  } cases[] = {
      {2.0, "2", "2.00"},         {0.1, "0.1", "0.10"},           {-3.5, "-3.5", "-3.50"},
      {1000000, "1000000", "1000000.00"}, {0.125, "0.125", "0.12"}, {0.375, "0.375", "0.38"},
      {1e21, "1000000000000000000000", "1000000000000000000000.00"}, {2.675, "2.675", "2.67"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shortest(c.value), c.shortest_text);
    EXPECT_EQ(two_decimals(c.value), c.two_decimal_text);
  }
  EXPECT_EQ(fill("{} is {} {}", {"a", "b"}), "a is b {}");
}

TEST(Trim, RemovesUnicodeWhiteSpaceOnlyAtTheEnds) {
  EXPECT_EQ(trim_white_space("\xE2\x80\xA8 a b \x0B\x0C\xE2\x80\x83"), "a b");
  EXPECT_EQ(trim_white_space("\xC2\x85x"), "x");
  EXPECT_EQ(trim_white_space("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx");  // zero-width space is not White_Space
  EXPECT_EQ(trim_white_space("x\xA0"), "x\xA0");                   // a stray byte is kept, not misread
}

}  // namespace
}  // namespace zorvu
