#pragma once
// Shared by the POSIX seams: a poll wait that survives signals, and the system's
// description of an error number.
#include <string>

#include "platform/deadline.h"

namespace zorvu::platform {

enum class Readiness { ready, timed_out, failed };

// Waits until the descriptor shows one of the events (or an error or hang-up, which the next
// call on it then reports) or the deadline passes. failed leaves errno set.
Readiness wait_for(int descriptor, short events, const Deadline& deadline);

std::string system_error_text(int error_number);

}  // namespace zorvu::platform
