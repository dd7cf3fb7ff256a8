#include "platform/deadline.h"

#include <climits>

namespace zorvu::platform {

Deadline::Deadline(Milliseconds timeout) : timeout_(timeout) {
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

}  // namespace zorvu::platform
