#pragma once
// Time-outs of the platform seams and how they read inside a failure description.
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

namespace zorvu::platform {

using Milliseconds = std::chrono::milliseconds;

// Whole seconds from a caller, kept clear of overflow.
inline Milliseconds from_seconds(std::uint64_t seconds) {
  constexpr std::uint64_t most = std::numeric_limits<std::int64_t>::max() / 1000;
  return Milliseconds(static_cast<std::int64_t>(seconds > most ? most : seconds) * 1000);
}

inline Milliseconds from_milliseconds(std::uint64_t ms) {
  constexpr std::uint64_t most = std::numeric_limits<std::int64_t>::max();
  return Milliseconds(static_cast<std::int64_t>(ms > most ? most : ms));
}

// "5 s" for whole seconds, else "200 ms".
inline std::string describe_duration(Milliseconds duration) {
  const auto ms = duration.count();
  if (ms != 0 && ms % 1000 == 0) return std::to_string(ms / 1000) + " s";
  return std::to_string(ms) + " ms";
}

}  // namespace zorvu::platform
