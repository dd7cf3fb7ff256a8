// Any line, any bytes: the driver answers without crashing, hanging or leaking. Bodies are
// fakes that echo what they decoded, so no input can reach a device or the network.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "main/bridge_line.h"

namespace {

const zorvu::HardwareBodies& fuzz_bodies() {
  static const zorvu::HardwareBodies bodies = [] {
    zorvu::HardwareBodies b = zorvu::unbuilt_hardware_bodies();
    b.print_receipt = [](const zorvu::PrinterConfig& c, const zorvu::ReceiptData& r) -> zorvu::Result<std::string> {
      return c.transport + r.business_name + r.order_number;
    };
    b.list_printers = []() -> zorvu::Result<std::vector<zorvu::PrinterInfo>> {
      return std::vector<zorvu::PrinterInfo>{{"\xff\xfe printer", true, "USB"}};
    };
    return b;
  }();
  return bodies;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zorvu::handle_bridge_line(std::string_view(reinterpret_cast<const char*>(data), size), fuzz_bodies());
  return 0;
}
