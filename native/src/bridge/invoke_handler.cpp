#include "bridge/invoke_handler.h"

#include <exception>
#include <string_view>

#include "base/arg_reader.h"
#include "hardware/records/record_readers.h"
#include "hardware/records/record_writers.h"

namespace zorvu {
namespace {

using Dispatch = Reply (*)(ArgReader&, const HardwareBodies&);

Reply list_printers(ArgReader&, const HardwareBodies& b) { return respond_list_printers(b.list_printers()); }

Reply print_receipt(ArgReader& a, const HardwareBodies& b) {
  PrinterConfig config;
  ReceiptData receipt;
  if (!a.record("config", read_printer_config_arg, config) || !a.record("receipt", read_receipt_data_arg, receipt)) {
    return a.failure();
  }
  return respond_text(b.print_receipt(config, receipt));
}

Reply check_hardware(ArgReader& a, const HardwareBodies& b) {
  HealthCheckConfig config;
  if (!a.record("config", read_health_check_config_arg, config)) return a.failure();
  return respond_check_hardware(b.check_hardware(config));
}

Reply open_cash_drawer(ArgReader& a, const HardwareBodies& b) {
  std::string printer_name;
  if (!a.text("printerName", printer_name)) return a.failure();
  return respond_text(b.open_cash_drawer(printer_name));
}

Reply list_serial_ports(ArgReader&, const HardwareBodies& b) {
  return respond_list_serial_ports(b.list_serial_ports());
}

Reply send_kds_ticket_serial(ArgReader& a, const HardwareBodies& b) {
  std::string port_name;
  std::uint32_t baud_rate = 0;
  KdsTicket ticket;
  if (!a.text("portName", port_name) || !a.u32("baudRate", baud_rate) ||
      !a.record("ticket", read_kds_ticket_arg, ticket)) {
    return a.failure();
  }
  return respond_text(b.send_kds_ticket_serial(port_name, baud_rate, ticket));
}

Reply open_cash_drawer_serial(ArgReader& a, const HardwareBodies& b) {
  std::string port_name;
  std::uint32_t baud_rate = 0;
  std::uint8_t pin = 0;
  if (!a.text("portName", port_name) || !a.u32("baudRate", baud_rate) || !a.u8("pin", pin)) return a.failure();
  return respond_text(b.open_cash_drawer_serial(port_name, baud_rate, pin));
}

Reply send_kds_ticket_network(ArgReader& a, const HardwareBodies& b) {
  std::string host;
  std::uint16_t port = 0;
  KdsTicket ticket;
  if (!a.text("host", host) || !a.u16("port", port) || !a.record("ticket", read_kds_ticket_arg, ticket)) {
    return a.failure();
  }
  return respond_text(b.send_kds_ticket_network(host, port, ticket));
}

Reply open_cash_drawer_network(ArgReader& a, const HardwareBodies& b) {
  std::string host;
  std::uint16_t port = 0;
  std::uint8_t pin = 0;
  if (!a.text("host", host) || !a.u16("port", port) || !a.u8("pin", pin)) return a.failure();
  return respond_text(b.open_cash_drawer_network(host, port, pin));
}

Reply discover_network_hardware(ArgReader& a, const HardwareBodies& b) {
  std::string subnet_prefix;
  std::uint64_t timeout_ms = 0;
  if (!a.text("subnetPrefix", subnet_prefix) || !a.u64("timeoutMs", timeout_ms)) return a.failure();
  return respond_discover_network_hardware(b.discover_network_hardware(subnet_prefix, timeout_ms));
}

struct Command {
  std::string_view name;
  Dispatch dispatch;
};

// Names match exactly and case-sensitively: no trimming, prefixes or aliases.
constexpr Command kCommands[] = {
    {"list_printers", list_printers},
    {"print_receipt", print_receipt},
    {"check_hardware", check_hardware},
    {"open_cash_drawer", open_cash_drawer},
    {"list_serial_ports", list_serial_ports},
    {"send_kds_ticket_serial", send_kds_ticket_serial},
    {"open_cash_drawer_serial", open_cash_drawer_serial},
    {"send_kds_ticket_network", send_kds_ticket_network},
    {"open_cash_drawer_network", open_cash_drawer_network},
    {"discover_network_hardware", discover_network_hardware},
};

}  // namespace

bool invoke_handler(CommandCall call, const HardwareBodies& bodies) {
  const Command* command = nullptr;
  for (const Command& candidate : kCommands) {
    if (candidate.name == call.name) command = &candidate;
  }
  if (!command) return false;

  Reply reply;
  try {
    ArgReader arguments(command->name, call.payload);
    reply = command->dispatch(arguments, bodies);
  } catch (const std::exception& error) {
    reply = Reply::failure(std::string(command->name) + " failed: " + error.what());
  } catch (...) {
    reply = Reply::failure(std::string(command->name) + " failed");
  }
  if (call.answer) call.answer(std::move(reply));
  return true;
}

bool invoke_handler(CommandCall call) { return invoke_handler(std::move(call), program_hardware_bodies()); }

}  // namespace zorvu
