// The sysfs listing over a tree of our own, laid out as the kernel lays out USB adapters,
// on-board ports and virtual terminals.
#include <gtest/gtest.h>

#include <fstream>

#include "hardware/discovery/listing.h"
#include "platform/linux/serial_list_sysfs.h"
#include "support/temp_dir.h"

namespace zorvu {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// class/tty/<name> with a device link to devices/<device> (none when device is empty).
void add_tty(const fs::path& root, const std::string& name, const std::string& device, const char* type = nullptr) {
  const fs::path tty = root / "class" / "tty" / name;
  fs::create_directories(tty);
  write(tty / "dev", "4:64\n");
  if (type != nullptr) write(tty / "type", std::string(type) + "\n");
  if (device.empty()) return;
  fs::create_directories(root / "devices" / device);
  fs::create_directory_symlink(fs::path("../../../devices") / device, tty / "device");
}

void add_usb_device(const fs::path& root, const std::string& path, const char* vid, const char* pid,
                    const char* manufacturer, const char* product) {
  const fs::path device = root / "devices" / path;
  write(device / "idVendor", std::string(vid) + "\n");
  write(device / "idProduct", std::string(pid) + "\n");
  if (manufacturer != nullptr) write(device / "manufacturer", std::string(manufacturer) + "\n");
  if (product != nullptr) write(device / "product", std::string(product) + "\n");
}

TEST(SerialListLinux, ListsTerminalsWithADeviceAndFindsTheUsbIdentityAbove) {
  testing::TempDir dir("zorvu-sysfs");
  const fs::path& root = dir.path();
  const std::string usb = "pci0000:00/0000:00:14.0/usb1";
  add_usb_device(root, usb + "/1-2", "1a86", "7523", nullptr, "USB Serial");
  add_tty(root, "ttyUSB0", usb + "/1-2/1-2:1.0/ttyUSB0");  // usb-serial: port under the interface
  add_usb_device(root, usb + "/1-3", "0403", "6001", "Zebra Technologies", "ZD420");
  add_tty(root, "ttyACM0", usb + "/1-3/1-3:1.0");  // cdc-acm: the interface itself
  add_tty(root, "ttyS0", "pnp0/00:05", "4");
  add_tty(root, "ttyS1", "platform/serial8250", "0");  // a slot no hardware answers
  add_tty(root, "tty0", "");
  add_tty(root, "ptmx", "");

  const auto ports = platform::list_system_serial_ports_at(root);
  ASSERT_TRUE(ports.ok()) << ports.error();
  const auto entries = serial_port_entries_from(ports.value());
  ASSERT_EQ(entries.size(), 3u);

  EXPECT_EQ(entries[0].port_name, "/dev/ttyACM0");
  EXPECT_EQ(entries[0].vid, 0x0403);
  EXPECT_EQ(entries[0].pid, 0x6001);
  EXPECT_EQ(entries[0].manufacturer, "Zebra Technologies");
  EXPECT_EQ(entries[0].product, "ZD420");
  EXPECT_EQ(entries[0].thermal_brand, "zebra");

  EXPECT_EQ(entries[1].port_name, "/dev/ttyS0");
  EXPECT_FALSE(entries[1].vid || entries[1].pid || entries[1].manufacturer || entries[1].product);
  EXPECT_EQ(entries[1].thermal_brand, "unknown");

  EXPECT_EQ(entries[2].port_name, "/dev/ttyUSB0");
  EXPECT_EQ(entries[2].vid, 0x1A86);
  EXPECT_EQ(entries[2].pid, 0x7523);
  EXPECT_FALSE(entries[2].manufacturer.has_value());
  EXPECT_EQ(entries[2].product, "USB Serial");
  EXPECT_EQ(entries[2].thermal_brand, "citizen");
}

TEST(SerialListLinux, AMissingTtyClassIsAnEnumerationFailure) {
  testing::TempDir dir("zorvu-sysfs");
  const auto ports = platform::list_system_serial_ports_at(dir.path());
  ASSERT_FALSE(ports.ok());
  EXPECT_NE(ports.error().find("class/tty"), std::string::npos) << ports.error();

  fs::create_directories(dir.path() / "class" / "tty");
  const auto none = platform::list_system_serial_ports_at(dir.path());
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none.value().empty());
}

TEST(SerialListLinux, TheMachinesOwnListingAnswers) {
  // Whatever ports this machine has, listing them works and names them under /dev.
  const auto ports = list_serial_ports();
  ASSERT_TRUE(ports.ok()) << ports.error();
  for (const auto& port : ports.value()) EXPECT_EQ(port.port_name.rfind("/dev/", 0), 0u);
}

}  // namespace
}  // namespace zorvu
