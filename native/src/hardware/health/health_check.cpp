#include "hardware/health/health_check.h"

#include "base/format.h"
#include "hardware/checks/unicode.h"

namespace zorvu {
namespace {

constexpr std::uint32_t kDefaultBaudRate = 9600;
constexpr std::uint16_t kDefaultTcpPort = 9100;

// The settings of one device that a probe can run on.
struct DeviceSettings {
  const std::string& transport;
  const std::optional<std::string>& serial_port;
  const std::optional<std::uint32_t>& baud_rate;
  const std::optional<std::string>& host;
  const std::optional<std::uint16_t>& port;
};

// Runs a probe once, then again after each pause while it is not "ok", at most `retries` more
// times. The latest attempt is the answer, also when an earlier one was better.
DeviceHealth with_retries(std::uint32_t retries, const HealthProbes& probes,
                          const std::function<DeviceHealth()>& probe) {
  DeviceHealth current = probe();
  for (std::uint32_t attempt = 0; attempt < retries && current.status != "ok"; ++attempt) {
    probes.sleep(kHealthRetryPause);
    current = probe();
  }
  return current;
}

// The probe's report for a network or serial transport; nothing for any other word.
std::optional<DeviceHealth> probe_device(const DeviceSettings& device, std::uint32_t retries,
                                         const HealthProbes& probes) {
  if (device.transport == "network") {
    const std::string host = device.host.value_or("");
    const std::uint16_t port = device.port.value_or(kDefaultTcpPort);
    return with_retries(retries, probes, [&] { return probes.probe_network_device(host, port); });
  }
  if (device.transport == "serial") {
    const std::string serial_port = device.serial_port.value_or("");
    const std::uint32_t baud_rate = device.baud_rate.value_or(kDefaultBaudRate);
    return with_retries(retries, probes, [&] { return probes.probe_serial_port(serial_port, baud_rate); });
  }
  return std::nullopt;
}

DeviceHealth check_spooler_printer(const std::optional<std::string>& printer_name, const HealthProbes& probes) {
  const std::string name = printer_name.value_or("");
  if (trim_white_space(name).empty()) return {name, "not_configured", "No printer name configured", "windows_spooler"};
  const Check opened = probes.probe_windows_printer(name);
  if (!opened) return {name, "unreachable", opened.error(), "windows_spooler"};
  return {name, "ok", fill("Windows printer '{}' accessible", {name}), "windows_spooler"};
}

}  // namespace

HardwareHealthReport check_hardware(const HealthCheckConfig& config, const HealthProbes& probes) {
  const std::uint32_t retries = config.retry_count.value_or(1);
  HardwareHealthReport report;

  const DeviceSettings printer{config.printer_transport, config.printer_serial_port, config.printer_baud_rate,
                               config.printer_host, config.printer_port};
  if (config.printer_transport == "windows") {
    report.printer = check_spooler_printer(config.printer_name, probes);
  } else {
    report.printer = probe_device(printer, retries, probes)
                         .value_or(DeviceHealth{"printer", "not_configured", "No printer transport configured", "none"});
  }

  const std::string drawer_transport = config.drawer_transport.value_or("printer");
  const DeviceSettings drawer{drawer_transport, config.drawer_serial_port, config.drawer_baud_rate,
                              config.drawer_host, config.drawer_port};
  // A drawer on no connection of its own hangs on the receipt printer.
  report.drawer = probe_device(drawer, retries, probes)
                      .value_or(DeviceHealth{"drawer", report.printer.status, "Drawer shares printer connection",
                                             report.printer.device_type});

  const DeviceSettings kds{config.kds_transport, config.kds_serial_port, config.kds_baud_rate, config.kds_host,
                           config.kds_port};
  report.kds = probe_device(kds, retries, probes)
                   .value_or(DeviceHealth{"kds", "not_configured", "No KDS hardware configured", "none"});
  return report;
}

HardwareHealthReport check_hardware(const HealthCheckConfig& config) {
  return check_hardware(config, system_health_probes());
}

}  // namespace zorvu
