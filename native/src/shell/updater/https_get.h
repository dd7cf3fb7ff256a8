#pragma once
// One HTTPS GET (libcurl on Linux, WinHTTP on Windows): HTTPS only (redirects too),
// certificates always verified.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace zorvu::updater {

struct HttpsGet {
  std::string url{};
  std::string ca_file{};                                // trusted instead of the system's (tests; Linux only)
  std::optional<std::chrono::milliseconds> timeout{};   // whole transfer
  std::optional<std::chrono::milliseconds> connect_timeout{};
  std::uint64_t max_bytes = UINT64_MAX;                 // a longer body fails the call
  // A transfer slower than `low_speed_bytes` per second for a whole `low_speed_window` fails.
  std::uint64_t low_speed_bytes = 0;                    // 0: no low-speed limit
  std::chrono::seconds low_speed_window{0};
  // Called once before the first byte of the body (or at the end of an empty one), with the
  // length the server announced.
  std::function<void(std::optional<std::uint64_t>)> on_start{};
  std::function<void(std::uint64_t)> on_chunk{};
};

// The body of a 2xx answer. A failure names the address and what went wrong.
Result<std::vector<std::uint8_t>> https_get(const HttpsGet& request);

bool is_https_url(const std::string& url);

}  // namespace zorvu::updater
