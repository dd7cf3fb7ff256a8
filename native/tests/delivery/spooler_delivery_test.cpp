// A receipt on a spooler printer, then the drawer through the same printer as the page's second
// call, against a private CUPS scheduler standing in for the Windows spooler.
#include <gtest/gtest.h>

#include <string>

#include "fakes/printing_harness.h"
#include "fakes/sample_records.h"
#include "hardware/receipt/receipt_layout.h"
#include "hardware/records/record_readers.h"
#include "support/cups_test.h"

namespace zorvu {
namespace {

using namespace fakes;

class SpoolerDelivery : public testing::CupsSchedulerTest {
 protected:
  Reply call(const std::string& command, const Json& args) {
    Reply reply = Reply::failure("no answer");
    invoke_handler(CommandCall{command, as_tree(args), [&](Reply r) { reply = std::move(r); }}, bodies_);
    return reply;
  }

  void SetUp() override {
    CupsSchedulerTest::SetUp();
    bind_printing_bodies(bodies_, system_channels(), [] { return kFixedClock; });
  }

  HardwareBodies bodies_ = unbuilt_hardware_bodies();
};

TEST_F(SpoolerDelivery, AReceiptJobThenTheDrawerJobArriveByteExact) {
  scheduler().add_raw_queue("FrontDesk");
  const Json receipt = full_receipt();
  const Json config = {{"transport", "windows"}, {"target", "  FrontDesk "}, {"port", nullptr}};
  EXPECT_EQ(call("print_receipt", {{"config", config}, {"receipt", receipt}}).body,
            "\"Receipt sent to Windows printer 'FrontDesk'\"");
  EXPECT_EQ(call("open_cash_drawer", {{"printerName", " FrontDesk"}}).body, "\"Drawer opened successfully!\"");

  const auto jobs = scheduler().wait_for_jobs("FrontDesk", 2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].title, "Receipt");
  EXPECT_EQ(jobs[0].format, "application/vnd.cups-raw");
  EXPECT_EQ(std::string(jobs[0].bytes.begin(), jobs[0].bytes.end()),
            render_receipt(read_receipt_data_arg(as_tree(receipt)).value(), kFixedClock).str());
  EXPECT_EQ(jobs[1].title, "Open Drawer");
  EXPECT_EQ(std::string(jobs[1].bytes.begin(), jobs[1].bytes.end()), escpos::kKickPin2);
}

TEST_F(SpoolerDelivery, AnUnknownPrinterIsTheChannelsTextAndNoJob) {
  scheduler().add_raw_queue("FrontDesk");
  const Json config = {{"transport", "windows"}, {"target", "Kitchen"}};
  EXPECT_EQ(call("print_receipt", {{"config", config}, {"receipt", worked_example_receipt()}}).body,
            "Cannot open printer 'Kitchen'");
  EXPECT_EQ(call("open_cash_drawer", {{"printerName", "Kitchen"}}).body, "Cannot open printer 'Kitchen'");
  EXPECT_TRUE(scheduler().jobs_before_marker("FrontDesk").empty());
}

}  // namespace
}  // namespace zorvu
