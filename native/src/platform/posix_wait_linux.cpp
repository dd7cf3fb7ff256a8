#include <poll.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/posix_wait.h"

namespace zorvu::platform {

Deadline::Deadline(Milliseconds timeout) {
  const auto now = std::chrono::steady_clock::now();
  if (timeout > std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::time_point::max() - now)) {
    unbounded_ = true;
  } else {
    end_ = now + timeout;
  }
}

int Deadline::remaining_ms() const {
  if (unbounded_) return INT_MAX;
  const auto left = end_ - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<Milliseconds>(left).count();
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

Readiness wait_for(int descriptor, short events, const Deadline& deadline) {
  for (;;) {
    pollfd entry{descriptor, events, 0};
    const int n = ::poll(&entry, 1, deadline.remaining_ms());
    if (n > 0) return Readiness::ready;
    if (n == 0) {
      // poll may wake a little early; only a deadline really passed counts.
      if (deadline.remaining_ms() == 0) return Readiness::timed_out;
      continue;
    }
    if (errno != EINTR) return Readiness::failed;
  }
}

std::string system_error_text(int error_number) {
  char buffer[256];
  // The GNU strerror_r gives a pointer that may or may not be the buffer.
  return std::string(::strerror_r(error_number, buffer, sizeof buffer));
}

}  // namespace zorvu::platform
