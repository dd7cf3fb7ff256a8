#pragma once
// Starting helper programs from tests without a shell: arguments are passed as they are.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zorvu::testing {

using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts the program (looked up on PATH) with the extra environment variables; gives its pid.
pid_t start_program(const std::vector<std::string>& argv, const Environment& extra = {});

// Runs the program to its end; gives its exit status (-1 when it did not exit normally).
// Standard output and error go to the test's own.
int run_program(const std::vector<std::string>& argv, const Environment& extra = {});

// Asks the process to stop (SIGTERM), waits up to the grace period, then kills it.
void stop_program(pid_t pid, std::chrono::milliseconds grace = std::chrono::milliseconds(5000));

// How many descriptors this process has open: a call that closes what it opened on every
// path leaves the count as it found it.
std::size_t count_open_descriptors();

}  // namespace zorvu::testing
