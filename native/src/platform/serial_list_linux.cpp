// Serial ports from sysfs: every tty with a device behind it, except the serial-core slots
// that no hardware answers (type 0). A USB adapter's identity is on the USB device that the
// tty hangs under.
#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/linux/serial_list_sysfs.h"

namespace zorvu::platform {
namespace fs = std::filesystem;
namespace {

std::optional<std::string> read_attribute(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

std::optional<std::uint16_t> read_hex_id(const fs::path& file) {
  const auto text = read_attribute(file);
  if (!text || text->empty()) return std::nullopt;
  std::uint16_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value, 16);
  if (error != std::errc{} || end != text->data() + text->size()) return std::nullopt;
  return value;
}

// Walks up from the tty's device to the first USB device (the folder with idVendor).
std::optional<UsbIdentity> usb_identity_of(const fs::path& device, const fs::path& devices_root) {
  std::error_code ec;
  fs::path at = fs::canonical(device, ec);
  if (ec) return std::nullopt;
  const fs::path stop = fs::weakly_canonical(devices_root, ec);
  for (int depth = 0; depth < 16 && !at.empty() && at != stop && at != at.root_path(); ++depth) {
    const auto vid = read_hex_id(at / "idVendor");
    const auto pid = read_hex_id(at / "idProduct");
    if (vid && pid) return UsbIdentity{*vid, *pid, read_attribute(at / "manufacturer"), read_attribute(at / "product")};
    at = at.parent_path();
  }
  return std::nullopt;
}

}  // namespace

Result<std::vector<SystemSerialPort>> list_system_serial_ports_at(const fs::path& sysfs_root) {
  const fs::path class_dir = sysfs_root / "class" / "tty";
  std::error_code ec;
  fs::directory_iterator it(class_dir, ec);
  if (ec) return Err{"cannot read " + class_dir.string() + ": " + ec.message()};
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : it) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());

  std::vector<SystemSerialPort> ports;
  for (const std::string& name : names) {
    const fs::path tty = class_dir / name;
    // Virtual terminals, the console and pseudo-terminals have no device behind them.
    if (!fs::exists(tty / "device", ec)) continue;
    if (read_attribute(tty / "type") == std::optional<std::string>("0")) continue;
    ports.push_back({"/dev/" + name, usb_identity_of(tty / "device", sysfs_root / "devices")});
  }
  return ports;
}

Result<std::vector<SystemSerialPort>> list_system_serial_ports() { return list_system_serial_ports_at("/sys"); }

}  // namespace zorvu::platform
