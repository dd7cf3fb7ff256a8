#pragma once
// Shared by the POSIX seams: deadlines, a poll wait that survives signals, and the system's
// description of an error number.
#include <chrono>
#include <string>

#include "platform/timeouts.h"

namespace zorvu::platform {

class Deadline {
 public:
  explicit Deadline(Milliseconds timeout);
  // What is left, rounded up to whole milliseconds, for poll; 0 once passed.
  int remaining_ms() const;

 private:
  std::chrono::steady_clock::time_point end_;
  bool unbounded_ = false;
};

enum class Readiness { ready, timed_out, failed };

// Waits until the descriptor shows one of the events (or an error or hang-up, which the next
// call on it then reports) or the deadline passes. failed leaves errno set.
Readiness wait_for(int descriptor, short events, const Deadline& deadline);

std::string system_error_text(int error_number);

}  // namespace zorvu::platform
