// Any line, any bytes: the driver answers without crashing, hanging or leaking. The printing,
// drawer and kitchen-ticket bodies are the real ones over channels that only record bytes, so no
// input can reach a device or the network; the remaining bodies are fakes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bridge/bridge_line.h"
#include "bridge/printing_bodies.h"
#include "fakes/recording_channels.h"

namespace {

zorvu::fakes::RecordingChannels& recorder() {
  static zorvu::fakes::RecordingChannels channels;
  return channels;
}

const zorvu::HardwareBodies& fuzz_bodies() {
  static const zorvu::HardwareBodies bodies = [] {
    zorvu::HardwareBodies b = zorvu::unbuilt_hardware_bodies();
    zorvu::bind_printing_bodies(b, recorder().channels(), [] { return std::int64_t{1741975512}; });
    b.list_printers = []() -> zorvu::Result<std::vector<zorvu::PrinterInfo>> {
      return std::vector<zorvu::PrinterInfo>{{"\xff\xfe printer", true, "USB"}};
    };
    return b;
  }();
  return bodies;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  recorder().clear();
  zorvu::handle_bridge_line(std::string_view(reinterpret_cast<const char*>(data), size), fuzz_bodies());
  return 0;
}
