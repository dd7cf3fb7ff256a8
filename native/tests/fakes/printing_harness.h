#pragma once
// The printing, drawer and kitchen-ticket bodies behind invoke_handler, bound to recording
// channels and a fixed clock, plus the ESC/POS pieces the expected streams are written with.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "bridge/invoke_handler.h"
#include "bridge/printing_bodies.h"
#include "fakes/json_args.h"
#include "fakes/recording_channels.h"

namespace zorvu::fakes {

// 2025-03-14 18:05:12 UTC.
inline constexpr std::int64_t kFixedClock = 1741975512;

class PrintingHarness {
 public:
  explicit PrintingHarness(std::int64_t clock = kFixedClock) : bodies_(unbuilt_hardware_bodies()) {
    bind_printing_bodies(bodies_, recorder_.channels(), [clock] { return clock; });
  }

  // The reply to one call; a call the handler did not answer is a test failure by its text.
  Reply call(const std::string& command, const Json& args) {
    Reply reply = Reply::failure("no answer");
    invoke_handler(CommandCall{command, as_tree(args), [&](Reply r) { reply = std::move(r); }}, bodies_);
    return reply;
  }

  RecordingChannels& recorder() { return recorder_; }
  const HardwareBodies& bodies() const { return bodies_; }

 private:
  RecordingChannels recorder_;
  HardwareBodies bodies_;
};

inline std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (const int v : values) out += static_cast<char>(v);
  return out;
}
inline std::string spaces(std::size_t n) { return std::string(n, ' '); }

namespace escpos {
inline const std::string kHeading = bytes({0x1B, 0x40, 0x1B, 0x61, 0x01, 0x1B, 0x45, 0x01, 0x1B, 0x21, 0x30});
inline const std::string kHeadingEnd = bytes({0x1B, 0x21, 0x00, 0x1B, 0x45, 0x00});
inline const std::string kLeft = bytes({0x1B, 0x61, 0x00});
inline const std::string kCentre = bytes({0x1B, 0x61, 0x01});
inline const std::string kBold = bytes({0x1B, 0x45, 0x01});
inline const std::string kBoldOff = bytes({0x1B, 0x45, 0x00});
inline const std::string kKickPin2 = bytes({0x1B, 0x70, 0x00, 0x19, 0xFA});
inline const std::string kKickPin5 = bytes({0x1B, 0x70, 0x01, 0x19, 0xFA});
inline const std::string kFeedAndCut = bytes({0x1B, 0x64, 0x04, 0x1D, 0x56, 0x41, 0x03});
inline const std::string kDashes = std::string(42, '-') + "\n";
}  // namespace escpos

}  // namespace zorvu::fakes
