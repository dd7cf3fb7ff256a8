#pragma once
// Records exchanged with the page. Fields are in declaration order, which is also the
// element order of a record written as a JSON array. An optional field without a value
// was absent or null; defaults are the command bodies' business.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvu {

struct PrinterConfig {
  std::string transport;
  std::string target;
  std::optional<std::uint32_t> port;
};

struct ReceiptItem {
  std::string name;
  double quantity = 0;
  double unit_price = 0;
  double total = 0;
  std::vector<std::string> modifiers;
  std::optional<std::string> notes;
};

struct ReceiptData {
  std::string business_name;
  std::optional<std::string> business_address;
  std::optional<std::string> business_phone;
  std::string order_number;
  std::optional<std::string> order_type;
  std::optional<std::string> cashier_name;
  std::optional<std::string> table_number;
  std::vector<ReceiptItem> items;
  double subtotal = 0;
  double tax_amount = 0;
  double discount_amount = 0;
  double tip_amount = 0;
  double total = 0;
  std::string payment_method;
  double amount_paid = 0;
  double change_due = 0;
  std::optional<std::string> footer_message;
  bool open_drawer = false;
  std::optional<std::uint8_t> drawer_pin;
};

struct KdsItem {
  std::string name;
  double quantity = 0;
  std::optional<std::string> notes;
  std::vector<std::string> modifiers;
};

struct KdsTicket {
  std::string order_number;
  std::optional<std::string> station;
  std::optional<std::string> order_type;
  std::optional<std::string> table_number;
  std::vector<KdsItem> items;
  std::optional<std::string> created_at;
};

struct HealthCheckConfig {
  std::string printer_transport;
  std::optional<std::string> printer_serial_port;
  std::optional<std::uint32_t> printer_baud_rate;
  std::optional<std::string> printer_host;
  std::optional<std::uint16_t> printer_port;
  std::optional<std::string> printer_name;
  std::optional<std::string> drawer_transport;
  std::optional<std::string> drawer_serial_port;
  std::optional<std::uint32_t> drawer_baud_rate;
  std::optional<std::string> drawer_host;
  std::optional<std::uint16_t> drawer_port;
  std::string kds_transport;
  std::optional<std::string> kds_serial_port;
  std::optional<std::uint32_t> kds_baud_rate;
  std::optional<std::string> kds_host;
  std::optional<std::uint16_t> kds_port;
  std::optional<std::uint32_t> retry_count;
};

struct PrinterInfo {
  std::string name;
  bool is_default = false;
  std::string connection_type;
};

struct SerialPortEntry {
  std::string port_name;
  std::optional<std::string> manufacturer;
  std::optional<std::string> product;
  std::optional<std::uint16_t> vid;
  std::optional<std::uint16_t> pid;
  std::string thermal_brand;
};

struct DeviceHealth {
  std::string name;
  std::string status;
  std::string message;
  std::string device_type;
};

struct HardwareHealthReport {
  DeviceHealth printer;
  DeviceHealth drawer;
  DeviceHealth kds;
};

struct DiscoveredDevice {
  std::string host;
  std::uint16_t port = 0;
  std::string device_type;
  std::string label;
};

}  // namespace zorvu
