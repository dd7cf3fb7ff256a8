#pragma once
// A GoogleTest fixture that gives each test its own CUPS scheduler, and skips the test when
// cupsd is not installed. Override options() for a scheduler with other settings.
#include <gtest/gtest.h>

#include <optional>

#include "support/cups_scheduler.h"

namespace zorvu::testing {

class CupsSchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CupsScheduler::available()) GTEST_SKIP() << "cupsd is not installed (scripts/bootstrap installs it)";
    scheduler_.emplace(options());
  }
  void TearDown() override { scheduler_.reset(); }
  virtual CupsScheduler::Options options() const { return {}; }
  CupsScheduler& scheduler() { return *scheduler_; }

 private:
  std::optional<CupsScheduler> scheduler_;
};

}  // namespace zorvu::testing
