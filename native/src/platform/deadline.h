#pragma once
// A deadline for the waits of the platform seams, read as whole milliseconds.
#include <chrono>

#include "platform/timeouts.h"

namespace zorvu::platform {

class Deadline {
 public:
  explicit Deadline(Milliseconds timeout);
  // What is left, rounded up to whole milliseconds; 0 once passed.
  int remaining_ms() const;

 private:
  std::chrono::steady_clock::time_point end_;
  bool unbounded_ = false;
};

}  // namespace zorvu::platform
