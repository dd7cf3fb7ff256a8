#pragma once
// A deadline for the waits of the platform seams, read as whole milliseconds.
#include <chrono>

#include "platform/timeouts.h"

namespace zorvu::platform {

class Deadline {
 public:
  explicit Deadline(Milliseconds timeout);
  // A deadline that never passes.
  static Deadline never() { return Deadline(Milliseconds::max()); }
  // The time-out it was made with, for messages.
  Milliseconds timeout() const { return timeout_; }
  // What is left, rounded up to whole milliseconds; 0 once passed.
  int remaining_ms() const;

 private:
  std::chrono::steady_clock::time_point end_;
  Milliseconds timeout_{0};
  bool unbounded_ = false;
};

}  // namespace zorvu::platform
