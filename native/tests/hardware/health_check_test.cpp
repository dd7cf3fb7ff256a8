#include <gtest/gtest.h>

#include <deque>

#include "hardware/health/health_check.h"

namespace zorvu {
namespace {

// Probes that answer from a script and note every call and pause, in order.
struct ScriptedProbes {
  explicit ScriptedProbes(std::deque<std::string> scripted = {}) : statuses(std::move(scripted)) {}

  std::deque<std::string> statuses;  // "ok", "unreachable", ... for the network and serial probes
  bool printer_opens = true;
  std::vector<std::string> log;

  HealthProbes probes() {
    HealthProbes p;
    p.probe_network_device = [this](const std::string& host, std::uint16_t port) {
      log.push_back("net " + host + ":" + std::to_string(port));
      return next(host + ":" + std::to_string(port), "thermal_escpos_confirmed");
    };
    p.probe_serial_port = [this](const std::string& name, std::uint32_t baud) {
      log.push_back("serial " + name + "@" + std::to_string(baud));
      return next(name, "serial_escpos");
    };
    p.probe_windows_printer = [this](const std::string& name) -> Check {
      log.push_back("spooler " + name);
      if (printer_opens) return pass();
      return Err{"Cannot open Windows printer '" + name + "'"};
    };
    p.sleep = [this](std::chrono::milliseconds pause) { log.push_back("pause " + std::to_string(pause.count())); };
    return p;
  }

  DeviceHealth next(const std::string& name, const std::string& type) {
    std::string status = "unreachable";
    if (!statuses.empty()) {
      status = statuses.front();
      statuses.pop_front();
    }
    return {name, status, "attempt " + std::to_string(log.size()), type};
  }
};

HealthCheckConfig config_of(std::string printer, std::string kds) {
  HealthCheckConfig c;
  c.printer_transport = std::move(printer);
  c.kds_transport = std::move(kds);
  return c;
}

using Log = std::vector<std::string>;

TEST(HealthCheck, RetriesWhileNotOkWithAPauseBeforeEachRepeatAndKeepsTheLatest) {
  const struct {
    std::optional<std::uint32_t> retry_count;
    std::deque<std::string> statuses;
    Log log;
    std::string status, message;
  } cases[] = {
      // Default: a failing device is tried twice, 250 ms apart.
      {std::nullopt, {}, {"net 127.0.0.1:9100", "pause 250", "net 127.0.0.1:9100"}, "unreachable", "attempt 3"},
      {0, {}, {"net 127.0.0.1:9100"}, "unreachable", "attempt 1"},
      {3, {"ok"}, {"net 127.0.0.1:9100"}, "ok", "attempt 1"},
      {3, {"unreachable", "ok", "unreachable"},
       {"net 127.0.0.1:9100", "pause 250", "net 127.0.0.1:9100"}, "ok", "attempt 3"},
      {2, {"unreachable", "unreachable", "unreachable"},
       {"net 127.0.0.1:9100", "pause 250", "net 127.0.0.1:9100", "pause 250", "net 127.0.0.1:9100"},
       "unreachable", "attempt 5"},
      // Only "ok" stops: a "not_configured" answer is retried like any other, and the latest wins.
      {1, {"not_configured", "ok"}, {"net 127.0.0.1:9100", "pause 250", "net 127.0.0.1:9100"}, "ok", "attempt 3"},
      {1, {"unreachable", "not_configured"}, {"net 127.0.0.1:9100", "pause 250", "net 127.0.0.1:9100"},
       "not_configured", "attempt 3"},
  };
  for (const auto& c : cases) {
    ScriptedProbes script(c.statuses);
    HealthCheckConfig config = config_of("network", "none");
    config.printer_host = "127.0.0.1";
    config.retry_count = c.retry_count;
    const HardwareHealthReport report = check_hardware(config, script.probes());
    EXPECT_EQ(script.log, c.log) << c.retry_count.value_or(99);
    EXPECT_EQ(report.printer.status, c.status);
    EXPECT_EQ(report.printer.message, c.message);
  }
}

TEST(HealthCheck, DefaultsPortAndBaudAndKeepsTextsAsReceived) {
  ScriptedProbes script({"ok", "ok", "ok"});
  HealthCheckConfig config = config_of("serial", "network");
  config.drawer_transport = "network";
  config.drawer_host = " 10.0.0.7 ";
  config.drawer_port = 4999;
  config.kds_host = "   ";
  const HardwareHealthReport report = check_hardware(config, script.probes());
  EXPECT_EQ(script.log, (Log{"serial @9600", "net  10.0.0.7 :4999", "net    :9100"}));
  EXPECT_EQ(report.printer.name, "");
  EXPECT_EQ(report.drawer.name, " 10.0.0.7 :4999");
  EXPECT_EQ(report.kds.name, "   :9100");

  ScriptedProbes serial({"ok", "ok", "ok"});
  HealthCheckConfig serial_config = config_of("network", "serial");
  serial_config.printer_port = 6101;
  serial_config.kds_serial_port = "/dev/ttyUSB1";
  serial_config.kds_baud_rate = 19200;
  check_hardware(serial_config, serial.probes());
  EXPECT_EQ(serial.log, (Log{"net :6101", "serial /dev/ttyUSB1@19200"}));
}

TEST(HealthCheck, SpoolerPrinterIsProbedOnceAndOnlyWhenNamed) {
  const struct {
    std::optional<std::string> name;
    bool opens;
    Log log;
    DeviceHealth printer;
  } cases[] = {
      {std::nullopt, true, {}, {"", "not_configured", "No printer name configured", "windows_spooler"}},
      {" \t", true, {}, {" \t", "not_configured", "No printer name configured", "windows_spooler"}},
      {" Front", true, {"spooler  Front"}, {" Front", "ok", "Windows printer ' Front' accessible", "windows_spooler"}},
      {"Gone", false, {"spooler Gone"}, {"Gone", "unreachable", "Cannot open Windows printer 'Gone'", "windows_spooler"}},
  };
  for (const auto& c : cases) {
    ScriptedProbes script;
    script.printer_opens = c.opens;
    HealthCheckConfig config = config_of("windows", "none");
    config.printer_name = c.name;
    config.retry_count = 5;
    const HardwareHealthReport report = check_hardware(config, script.probes());
    EXPECT_EQ(script.log, c.log);
    EXPECT_EQ(report.printer.name, c.printer.name);
    EXPECT_EQ(report.printer.status, c.printer.status);
    EXPECT_EQ(report.printer.message, c.printer.message);
    EXPECT_EQ(report.printer.device_type, c.printer.device_type);
    // The drawer hangs on the printer and copies its outcome.
    EXPECT_EQ(report.drawer.name, "drawer");
    EXPECT_EQ(report.drawer.status, c.printer.status);
    EXPECT_EQ(report.drawer.message, "Drawer shares printer connection");
    EXPECT_EQ(report.drawer.device_type, "windows_spooler");
  }
}

TEST(HealthCheck, TransportWordsAreExactAndOthersNeedNoProbe) {
  for (const char* word : {"Network", "SERIAL", "none", "printer", "", "windows "}) {
    for (std::optional<std::string> drawer : {std::optional<std::string>(), std::optional<std::string>("none"),
                                              std::optional<std::string>("printer"), std::optional<std::string>("Serial")}) {
      ScriptedProbes script;
      HealthCheckConfig config = config_of(word, word);
      config.drawer_transport = drawer;
      config.printer_host = "127.0.0.1";
      const HardwareHealthReport report = check_hardware(config, script.probes());
      EXPECT_TRUE(script.log.empty()) << word;
      EXPECT_EQ(report.printer.name, "printer");
      EXPECT_EQ(report.printer.status, "not_configured");
      EXPECT_EQ(report.printer.message, "No printer transport configured");
      EXPECT_EQ(report.printer.device_type, "none");
      EXPECT_EQ(report.drawer.name, "drawer");
      EXPECT_EQ(report.drawer.status, "not_configured");
      EXPECT_EQ(report.drawer.message, "Drawer shares printer connection");
      EXPECT_EQ(report.drawer.device_type, "none");
      EXPECT_EQ(report.kds.name, "kds");
      EXPECT_EQ(report.kds.status, "not_configured");
      EXPECT_EQ(report.kds.message, "No KDS hardware configured");
      EXPECT_EQ(report.kds.device_type, "none");
    }
  }
  // "windows" is a printer word only.
  ScriptedProbes script;
  HealthCheckConfig config = config_of("none", "windows");
  config.drawer_transport = "windows";
  check_hardware(config, script.probes());
  EXPECT_TRUE(script.log.empty());
}

TEST(HealthCheck, DevicesRunInOrderEachFinishingItsRetriesFirst) {
  ScriptedProbes script({"unreachable", "ok", "unreachable", "unreachable", "ok"});
  HealthCheckConfig config = config_of("network", "serial");
  config.printer_host = "127.0.0.1";
  config.drawer_transport = "serial";
  config.drawer_serial_port = "/dev/ttyS1";
  config.kds_serial_port = "/dev/ttyS2";
  const HardwareHealthReport report = check_hardware(config, script.probes());
  EXPECT_EQ(script.log, (Log{"net 127.0.0.1:9100", "pause 250", "net 127.0.0.1:9100", "serial /dev/ttyS1@9600",
                             "pause 250", "serial /dev/ttyS1@9600", "serial /dev/ttyS2@9600"}));
  EXPECT_EQ(report.printer.status, "ok");
  EXPECT_EQ(report.drawer.status, "unreachable");
  EXPECT_EQ(report.drawer.device_type, "serial_escpos");
  EXPECT_EQ(report.kds.status, "ok");
}

}  // namespace
}  // namespace zorvu
