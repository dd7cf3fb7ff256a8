#include <poll.h>

#include <cerrno>
#include <cstring>

#include "platform/linux/posix_wait.h"

namespace zorvu::platform {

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
