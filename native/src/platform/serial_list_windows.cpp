// Serial ports as Windows lists them: the values of HARDWARE\DEVICEMAP\SERIALCOMM are the
// port names of every present port; the USB identity of a port comes from the Ports class
// device whose PortName it is (hardware id USB\VID_xxxx&PID_xxxx...).
#include <windows.h>
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>

#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "platform/serial_list.h"
#include "platform/windows/wide_text.h"

namespace zorvu::platform {
namespace {

// The registry texts come without a guaranteed NUL: cut at the first one or at the size.
std::wstring text_of(const std::vector<wchar_t>& buffer, DWORD bytes) {
  const std::size_t units = std::min<std::size_t>(bytes / sizeof(wchar_t), buffer.size());
  std::size_t length = 0;
  while (length < units && buffer[length] != L'\0') ++length;
  return std::wstring(buffer.data(), length);
}

std::optional<std::uint16_t> hex_after(const std::string& text, const std::string& marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string::npos || at + marker.size() + 4 > text.size()) return std::nullopt;
  std::uint16_t value = 0;
  const char* begin = text.data() + at + marker.size();
  const auto [end, error] = std::from_chars(begin, begin + 4, value, 16);
  if (error != std::errc{} || end != begin + 4) return std::nullopt;
  return value;
}

std::optional<std::string> device_property(HDEVINFO devices, SP_DEVINFO_DATA& device, DWORD property) {
  std::vector<wchar_t> buffer(512);
  DWORD size = 0;
  if (!SetupDiGetDeviceRegistryPropertyW(devices, &device, property, nullptr, reinterpret_cast<BYTE*>(buffer.data()),
                                         static_cast<DWORD>(buffer.size() * sizeof(wchar_t)), &size)) {
    return std::nullopt;
  }
  const std::wstring text = text_of(buffer, size);
  if (text.empty()) return std::nullopt;
  return narrow(text);
}

std::optional<std::string> port_name_of(HDEVINFO devices, SP_DEVINFO_DATA& device) {
  const HKEY key = SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
  if (key == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<wchar_t> buffer(256);
  DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  DWORD type = 0;
  const LSTATUS status = RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
  return narrow(text_of(buffer, size));
}

// The USB identity of every present port behind a USB device, by port name.
std::map<std::string, UsbIdentity> usb_identities() {
  std::map<std::string, UsbIdentity> found;
  const HDEVINFO devices = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
  if (devices == INVALID_HANDLE_VALUE) return found;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD i = 0; SetupDiEnumDeviceInfo(devices, i, &device); ++i) {
    const auto hardware_id = device_property(devices, device, SPDRP_HARDWAREID);
    if (!hardware_id || !hardware_id->starts_with("USB\\")) continue;
    const auto vid = hex_after(*hardware_id, "VID_");
    const auto pid = hex_after(*hardware_id, "PID_");
    const auto port = port_name_of(devices, device);
    if (!vid || !pid || !port) continue;
    found[*port] = UsbIdentity{*vid, *pid, device_property(devices, device, SPDRP_MFG),
                               device_property(devices, device, SPDRP_DEVICEDESC)};
  }
  SetupDiDestroyDeviceInfoList(devices);
  return found;
}

}  // namespace

Result<std::vector<SystemSerialPort>> list_system_serial_ports() {
  HKEY key = nullptr;
  const LSTATUS opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key);
  // The key exists only while some serial port is present.
  if (opened == ERROR_FILE_NOT_FOUND) return std::vector<SystemSerialPort>{};
  if (opened != ERROR_SUCCESS) return Err{system_message(static_cast<std::uint32_t>(opened))};

  std::vector<std::string> names;
  for (DWORD i = 0;; ++i) {
    std::vector<wchar_t> value_name(256);
    std::vector<wchar_t> data(256);
    DWORD name_length = static_cast<DWORD>(value_name.size());
    DWORD data_size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    DWORD type = 0;
    const LSTATUS status = RegEnumValueW(key, i, value_name.data(), &name_length, nullptr, &type,
                                         reinterpret_cast<BYTE*>(data.data()), &data_size);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) {
      RegCloseKey(key);
      return Err{system_message(static_cast<std::uint32_t>(status))};
    }
    if (type == REG_SZ) names.push_back(narrow(text_of(data, data_size)));
  }
  RegCloseKey(key);

  const auto identities = usb_identities();
  std::vector<SystemSerialPort> ports;
  for (const std::string& name : names) {
    if (name.empty()) continue;
    const auto usb = identities.find(name);
    ports.push_back({name, usb == identities.end() ? std::nullopt : std::optional<UsbIdentity>(usb->second)});
  }
  return ports;
}

}  // namespace zorvu::platform
