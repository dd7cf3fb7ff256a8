// The printer list and the spooler printer probe against a private CUPS scheduler.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "bridge/bridge_line.h"
#include "hardware/discovery/listing.h"
#include "hardware/health/health_check.h"
#include "hardware/probe/device_probes.h"
#include "support/cups_test.h"
#include "support/temp_dir.h"

namespace zorvu {
namespace {

class PrinterList : public testing::CupsSchedulerTest {};

std::vector<std::string> described(const std::vector<PrinterInfo>& printers) {
  std::vector<std::string> out;
  for (const auto& p : printers) out.push_back(p.name + (p.is_default ? " (default) " : " ") + p.connection_type);
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(PrinterList, NoQueueAtAllIsAnEmptyList) {
  const auto printers = list_printers();
  ASSERT_TRUE(printers.ok()) << printers.error();
  EXPECT_TRUE(printers.value().empty());
  EXPECT_EQ(handle_bridge_line(R"({"cmd": "list_printers"})", program_hardware_bodies()), R"({"ok":[]})");
}

TEST_F(PrinterList, ReadsTheAttachmentFromTheDeviceUriAndMarksTheDefault) {
  scheduler().add_raw_queue("front", "usb://Maker/TM-T20?serial=A1");
  scheduler().add_raw_queue("kitchen", "socket://127.0.0.1:9100");
  scheduler().add_raw_queue("bar", "serial:/dev/ttyS0?baud=9600");
  scheduler().add_raw_queue("label", "lpd://127.0.0.1/queue");
  scheduler().add_raw_queue("old", "parallel:/dev/lp0");
  scheduler().add_raw_queue("capture");
  scheduler().set_default("bar");
  const auto printers = list_printers();
  ASSERT_TRUE(printers.ok()) << printers.error();
  EXPECT_EQ(described(printers.value()),
            (std::vector<std::string>{"bar (default) Serial", "capture Unknown", "front USB", "kitchen Network",
                                      "label Network", "old Parallel"}));

  // Without a default nobody is marked.
  testing::CupsScheduler other;
  other.add_raw_queue("front", "usb://Maker/TM-T20");
  const auto unmarked = list_printers();
  ASSERT_TRUE(unmarked.ok());
  EXPECT_EQ(described(unmarked.value()), (std::vector<std::string>{"front USB"}));
}

TEST(PrinterListUnreachable, NoSchedulerListsNoPrinters) {
  testing::TempDir dir("zorvu-no-cups");
  const std::string missing = (dir.path() / "cups.sock").string();
  ::setenv("CUPS_SERVER", missing.c_str(), 1);
  cupsSetServer(missing.c_str());
  const auto printers = list_printers();
  const auto answer = handle_bridge_line(R"({"cmd": "list_printers"})", program_hardware_bodies());
  const Check probe = probe_windows_printer("front");
  ::unsetenv("CUPS_SERVER");
  cupsSetServer(nullptr);
  ASSERT_TRUE(printers.ok()) << printers.error();
  EXPECT_TRUE(printers.value().empty());
  EXPECT_EQ(answer, R"({"ok":[]})");
  ASSERT_FALSE(probe.ok());
  EXPECT_EQ(probe.error(), "Cannot open Windows printer 'front'");
}

class SpoolerPrinterProbe : public testing::CupsSchedulerTest {};

TEST_F(SpoolerPrinterProbe, OpensAKnownQueueByItsExactNameAndPrintsNothing) {
  scheduler().add_raw_queue("front");
  EXPECT_TRUE(probe_windows_printer("front").ok());
  for (const std::string name : {" front", "front ", "kitchen"}) {
    const Check probe = probe_windows_printer(name);
    ASSERT_FALSE(probe.ok()) << name;
    EXPECT_EQ(probe.error(), "Cannot open Windows printer '" + name + "'");
  }

  HealthCheckConfig config;
  config.printer_transport = "windows";
  config.printer_name = "front";
  config.kds_transport = "none";
  const HardwareHealthReport report = check_hardware(config);
  EXPECT_EQ(report.printer.name, "front");
  EXPECT_EQ(report.printer.status, "ok");
  EXPECT_EQ(report.printer.message, "Windows printer 'front' accessible");
  EXPECT_EQ(report.printer.device_type, "windows_spooler");
  EXPECT_EQ(report.drawer.status, "ok");
  EXPECT_EQ(report.drawer.device_type, "windows_spooler");
  EXPECT_TRUE(scheduler().jobs_before_marker("front").empty());
}

}  // namespace
}  // namespace zorvu
