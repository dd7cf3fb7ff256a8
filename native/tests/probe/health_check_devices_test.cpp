// The health check with its real probes against a loopback printer, refusing ports and a
// pseudo-terminal; only the pauses are recorded instead of slept where the test says so.
#include <gtest/gtest.h>

#include <chrono>

#include "bridge/bridge_line.h"
#include "hardware/health/health_check.h"
#include "hardware/probe/device_probes.h"
#include "support/pseudo_terminal.h"
#include "support/tcp_peer.h"

namespace zorvu {
namespace {

using testing::PeerBehaviour;
using testing::TcpPeer;

struct RecordedPauses {
  std::vector<long> pauses;
  HealthProbes probes() {
    HealthProbes p = system_health_probes();
    p.sleep = [this](std::chrono::milliseconds pause) { pauses.push_back(static_cast<long>(pause.count())); };
    return p;
  }
};

TEST(SerialProbe, OpensThePortWithoutWritingAndReportsTheBaudUsed) {
  testing::PseudoTerminal terminal;
  const std::string& name = terminal.port_name();
  const struct {
    std::uint32_t baud;
    std::string message;
  } cases[] = {{0, "Serial port " + name + " reachable at 9600 baud"},
               {19200, "Serial port " + name + " reachable at 19200 baud"}};
  for (const auto& c : cases) {
    const DeviceHealth health = probe_serial_port(name, c.baud);
    EXPECT_EQ(health.name, name);
    EXPECT_EQ(health.status, "ok");
    EXPECT_EQ(health.message, c.message);
    EXPECT_EQ(health.device_type, "serial_escpos");
  }
  EXPECT_TRUE(terminal.read_available().empty());

  const DeviceHealth missing = probe_serial_port("/dev/zorvu-no-such-port", 9600);
  EXPECT_EQ(missing.status, "unreachable");
  EXPECT_EQ(missing.message.rfind("Cannot open /dev/zorvu-no-such-port: ", 0), 0u) << missing.message;
  EXPECT_EQ(missing.device_type, "serial_escpos");

  const DeviceHealth blank = probe_serial_port(" \t", 9600);
  EXPECT_EQ(blank.name, " \t");
  EXPECT_EQ(blank.status, "not_configured");
  EXPECT_EQ(blank.message, "No serial port configured");
  EXPECT_EQ(blank.device_type, "none");
}

TEST(HealthCheckDevices, ConfirmedPrinterCarriesTheSharedDrawerAndARefusingKdsIsRetried) {
  TcpPeer printer(PeerBehaviour::answering(3, {0x12}), "127.0.0.1", 9100);
  HealthCheckConfig config;
  config.printer_transport = "network";
  config.printer_host = "127.0.0.1";
  config.kds_transport = "network";
  config.kds_host = "127.0.0.1";
  config.kds_port = 4999;
  RecordedPauses recorded;
  const HardwareHealthReport report = check_hardware(config, recorded.probes());

  EXPECT_EQ(report.printer.status, "ok");
  EXPECT_EQ(report.printer.device_type, "thermal_escpos_confirmed");
  EXPECT_EQ(report.printer.message,
            "127.0.0.1:9100 reachable - ESC/POS status byte received - thermal printer confirmed");
  EXPECT_EQ(report.drawer.name, "drawer");
  EXPECT_EQ(report.drawer.status, "ok");
  EXPECT_EQ(report.drawer.message, "Drawer shares printer connection");
  EXPECT_EQ(report.drawer.device_type, "thermal_escpos_confirmed");
  EXPECT_EQ(report.kds.name, "127.0.0.1:4999");
  EXPECT_EQ(report.kds.status, "unreachable");
  EXPECT_EQ(report.kds.message, "Cannot connect to 127.0.0.1:4999: Connection refused");
  EXPECT_EQ(report.kds.device_type, "kds");
  // An "ok" printer is probed once; the refusing KDS twice, one pause between.
  EXPECT_EQ(printer.wait_for_ended(1).size(), 1u);
  EXPECT_EQ(recorded.pauses, (std::vector<long>{250}));
}

TEST(HealthCheckDevices, RetriesSleepForRealBetweenAttempts) {
  HealthCheckConfig config;
  config.printer_transport = "network";
  config.printer_host = "127.0.0.1";
  config.kds_transport = "none";
  config.retry_count = 2;
  const auto start = std::chrono::steady_clock::now();
  const HardwareHealthReport report = check_hardware(config);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(report.printer.message, "Cannot connect to 127.0.0.1:9100: Connection refused");
  EXPECT_EQ(report.drawer.status, "unreachable");
  EXPECT_EQ(report.drawer.device_type, "thermal_escpos");
  EXPECT_GE(waited, std::chrono::milliseconds(500));
}

TEST(HealthCheckDevices, SerialDrawerAndKdsOnPseudoTerminals) {
  testing::PseudoTerminal drawer;
  HealthCheckConfig config;
  config.printer_transport = "none";
  config.drawer_transport = "serial";
  config.drawer_serial_port = drawer.port_name();
  config.drawer_baud_rate = 0;
  config.kds_transport = "serial";
  config.kds_serial_port = "/dev/zorvu-no-such-port";
  config.retry_count = 0;
  RecordedPauses recorded;
  const HardwareHealthReport report = check_hardware(config, recorded.probes());
  EXPECT_EQ(report.printer.status, "not_configured");
  EXPECT_EQ(report.drawer.status, "ok");
  EXPECT_EQ(report.drawer.message, "Serial port " + drawer.port_name() + " reachable at 9600 baud");
  EXPECT_EQ(report.kds.status, "unreachable");
  EXPECT_EQ(report.kds.name, "/dev/zorvu-no-such-port");
  EXPECT_TRUE(recorded.pauses.empty());
}

TEST(HealthCheckDevices, AnswersTheReportThroughTheCommandTableInKeyOrder) {
  TcpPeer printer(PeerBehaviour::answering(3, {0x12}), "127.0.0.1", 9100);
  const auto answer = handle_bridge_line(
      R"({"cmd": "check_hardware", "args": {"config": {"printer_transport": "network", "printer_host": "127.0.0.1",)"
      R"( "kds_transport": "none", "retry_count": 0}}})",
      program_hardware_bodies());
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer,
            R"({"ok":{"printer":{"name":"127.0.0.1:9100","status":"ok","message":"127.0.0.1:9100 reachable - )"
            R"(ESC/POS status byte received - thermal printer confirmed","device_type":"thermal_escpos_confirmed"},)"
            R"("drawer":{"name":"drawer","status":"ok","message":"Drawer shares printer connection",)"
            R"("device_type":"thermal_escpos_confirmed"},"kds":{"name":"kds","status":"not_configured",)"
            R"("message":"No KDS hardware configured","device_type":"none"}}})");
}

}  // namespace
}  // namespace zorvu
