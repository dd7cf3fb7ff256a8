#include <gtest/gtest.h>

#include "hardware/discovery/connection_type.h"
#include "hardware/discovery/listing.h"
#include "hardware/discovery/thermal_brand.h"

namespace zorvu {
namespace {

TEST(ConnectionType, ReadsThePortNameWithPrefixesBeforeMarkers) {
  const struct {
    const char* port;
    const char* type;
  } cases[] = {
      {"USB001", "USB"},     {"usb002", "USB"},          {"COM3:", "Serial"},    {"LPT1:", "Parallel"},
      {"IP_192.168.1.50", "Network"}, {"WSD-4f2a", "Network"}, {"nul:", "Network"}, {"Ne01:", "Network"},
      {"\\\\srv\\NETQ", "Network"},   {"", "Unknown"},         {"US", "Unknown"},   {"PORTPROMPT", "Unknown"},
      {"com", "Serial"},     {"xusb", "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(connection_type_of_port(c.port), c.type) << c.port;
}

TEST(ThermalBrand, VendorIdFirstThenManufacturerWordsInListOrder) {
  const struct {
    std::uint16_t vid;
    std::optional<std::string> manufacturer;
    const char* brand;
  } cases[] = {
      {0x1A86, "EPSON", "citizen"},  // the vendor id wins whatever the text says
      {0x04B8, std::nullopt, "epson"},
      {0x0519, std::nullopt, "star"},
      {0x0DD4, std::nullopt, "bematech"},
      {0x20D1, std::nullopt, "elgin"},
      {0x0404, std::nullopt, "ncr"},
      {0x0425, std::nullopt, "custom"},
      {0x154F, std::nullopt, "sewoo"},
      {0x0FE6, std::nullopt, "datecs"},
      {0x2730, std::nullopt, "rongta"},
      {0x0403, "FTDI", "unknown"},
      {0x0403, "ZeBrA Technologies", "zebra"},
      {0x0403, "Citizen Star Co", "star"},
      {0x0403, "custom sewoo datecs rongta", "unknown"},  // these come only from the vendor id
      {0x0403, std::nullopt, "unknown"},
      {0x0403, "", "unknown"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(guess_thermal_brand(c.vid, c.manufacturer), c.brand) << c.vid << " " << c.manufacturer.value_or("-");
  }
}

TEST(PrinterListing, MarksTheDefaultByExactNameAndKeepsTheSpoolerOrder) {
  const platform::SpoolerPrinterList listing{
      {{"Kitchen", "IP_10.0.0.5"}, {"Front", "USB001"}, {"front", "COM1:"}, {"Old", ""}}, "Front"};
  const auto infos = printer_infos_from(listing);
  ASSERT_EQ(infos.size(), 4u);
  EXPECT_EQ(infos[0].name, "Kitchen");
  EXPECT_FALSE(infos[0].is_default);
  EXPECT_EQ(infos[0].connection_type, "Network");
  EXPECT_TRUE(infos[1].is_default);
  EXPECT_EQ(infos[1].connection_type, "USB");
  EXPECT_FALSE(infos[2].is_default);
  EXPECT_EQ(infos[2].connection_type, "Serial");
  EXPECT_EQ(infos[3].connection_type, "Unknown");

  // A default that is not among the printers, or none at all, marks nobody.
  for (const char* default_name : {"Gone", ""}) {
    const auto unmarked = printer_infos_from({{{"Front", "USB001"}, {"", ""}}, default_name});
    for (const auto& info : unmarked) EXPECT_FALSE(info.is_default) << default_name;
  }
  EXPECT_TRUE(printer_infos_from({}).empty());
}

TEST(SerialListing, UsbPortsCarryTheirIdentityAndOtherPortsNone) {
  const std::vector<platform::SystemSerialPort> ports{
      {"/dev/ttyS0", std::nullopt},
      {"/dev/ttyUSB0", platform::UsbIdentity{0x1A86, 0x7523, std::nullopt, std::string("USB Serial")}},
      {"/dev/ttyACM0", platform::UsbIdentity{0x0403, 0x6001, std::string("Zebra Technologies"), std::nullopt}},
  };
  const auto entries = serial_port_entries_from(ports);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].port_name, "/dev/ttyS0");
  EXPECT_FALSE(entries[0].manufacturer || entries[0].product || entries[0].vid || entries[0].pid);
  EXPECT_EQ(entries[0].thermal_brand, "unknown");
  EXPECT_EQ(entries[1].vid, 0x1A86);
  EXPECT_EQ(entries[1].pid, 0x7523);
  EXPECT_FALSE(entries[1].manufacturer.has_value());
  EXPECT_EQ(entries[1].product, "USB Serial");
  EXPECT_EQ(entries[1].thermal_brand, "citizen");
  EXPECT_EQ(entries[2].manufacturer, "Zebra Technologies");
  EXPECT_FALSE(entries[2].product.has_value());
  EXPECT_EQ(entries[2].thermal_brand, "zebra");
}

}  // namespace
}  // namespace zorvu
