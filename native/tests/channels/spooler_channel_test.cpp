#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hardware/channels/channels.h"
#include "support/cups_test.h"
#include "support/tcp_peer.h"
#include "support/temp_dir.h"

namespace zorvu {
namespace {

using testing::CupsScheduler;
using testing::pattern_bytes;

std::string outcome(const Check& check) { return check.ok() ? "" : check.error(); }

class SpoolerWriteRaw : public testing::CupsSchedulerTest {};

TEST_F(SpoolerWriteRaw, TheJobArrivesByteExactUnderItsNameAsARawJob) {
  scheduler().add_raw_queue("receipts");
  for (const std::string job : {"Receipt", "Open Drawer"}) {
    const auto bytes = pattern_bytes(job == "Receipt" ? 300000 : 5);
    EXPECT_EQ(outcome(system_channels().spooler_write_raw("receipts", bytes, job)), "") << job;
  }
  const auto jobs = scheduler().wait_for_jobs("receipts", 2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].title, "Receipt");
  EXPECT_EQ(jobs[0].format, "application/vnd.cups-raw");
  EXPECT_EQ(jobs[0].bytes, pattern_bytes(300000));
  EXPECT_EQ(jobs[1].title, "Open Drawer");
  EXPECT_EQ(jobs[1].bytes, pattern_bytes(5));
}

TEST_F(SpoolerWriteRaw, AnUnknownPrinterIsNotOpenedAndGetsNoJob) {
  scheduler().add_raw_queue("receipts");
  for (const std::string name : {"Kitchen", " receipts", ""}) {
    EXPECT_EQ(outcome(spooler_write_raw(name, pattern_bytes(10), "Receipt")), "Cannot open printer '" + name + "'");
  }
  EXPECT_TRUE(scheduler().jobs_before_marker("receipts").empty());
}

TEST_F(SpoolerWriteRaw, AQueueRefusingJobsFailsAtTheStartOfTheDocument) {
  scheduler().add_raw_queue("receipts");
  scheduler().reject_jobs("receipts");
  EXPECT_EQ(outcome(spooler_write_raw("receipts", pattern_bytes(10), "Receipt")), "StartDocPrinter failed");
}

class SpoolerWithRequestLimit : public SpoolerWriteRaw {
  CupsScheduler::Options options() const override { return {.request_limit = 64 * 1024}; }
};

TEST_F(SpoolerWithRequestLimit, ADocumentTheSpoolerDidNotTakeWholeIsAFailureAndLeavesNoJob) {
  scheduler().add_raw_queue("receipts");
  // 100 kB passes the write and is refused when the document is finished; 1 MB is refused
  // while it is still being written.
  for (const std::size_t size : {std::size_t{100000}, std::size_t{1} << 20}) {
    EXPECT_EQ(outcome(spooler_write_raw("receipts", pattern_bytes(size), "Receipt")), "WritePrinter failed") << size;
    EXPECT_EQ(scheduler().active_jobs("receipts"), 0) << size;
  }
  // A stream within the limit still prints.
  EXPECT_EQ(outcome(spooler_write_raw("receipts", pattern_bytes(1000), "Receipt")), "");
  const auto jobs = scheduler().wait_for_jobs("receipts");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].bytes, pattern_bytes(1000));
}

TEST(SpoolerWithoutScheduler, AnUnreachableSpoolerCannotOpenThePrinter) {
  testing::TempDir dir;
  const std::string socket = (dir / "no-cups.sock").string();
  ::setenv("CUPS_SERVER", socket.c_str(), 1);
  EXPECT_EQ(outcome(spooler_write_raw("receipts", pattern_bytes(10), "Receipt")), "Cannot open printer 'receipts'");
  ::unsetenv("CUPS_SERVER");
}

}  // namespace
}  // namespace zorvu
