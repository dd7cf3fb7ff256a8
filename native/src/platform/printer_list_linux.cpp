// CUPS stands in for the Windows spooler: its destinations are the printers, and the scheme
// of a queue's device URI says how the printer is attached.
#include <array>
#include <string_view>
#include <utility>

#include "platform/linux/cups_client.h"
#include "platform/printer_list.h"

namespace zorvu::platform {
namespace {

// The port name the Windows spooler would show for a printer attached this way.
std::string port_name_for_device_uri(std::string_view uri) {
  const std::size_t colon = uri.find(':');
  if (colon == std::string_view::npos) return "";
  const std::string_view scheme = uri.substr(0, colon);
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kPorts{{
      {"usb", "USB"},
      {"serial", "COM"},
      {"parallel", "LPT"},
      {"socket", "IP_"},
      {"ipp", "IP_"},
      {"ipps", "IP_"},
      {"lpd", "IP_"},
      {"http", "IP_"},
      {"https", "IP_"},
      {"dnssd", "IP_"},
  }};
  for (const auto& [known, port] : kPorts) {
    if (scheme == known) return std::string(port);
  }
  return "";
}

}  // namespace

Result<SpoolerPrinterList> list_spooler_printers() {
  const cups::Client* cups = cups::client();
  // No print scheduler on this machine (no CUPS library, or none running) is no printer, not
  // a failure; only a scheduler that is there and fails is.
  if (cups == nullptr) return SpoolerPrinterList{};
  cups_dest_t* dests = nullptr;
  const int count = cups->get_dests(CUPS_HTTP_DEFAULT, &dests);
  if (count <= 0) {
    const ipp_status_t status = cups->last_error();
    cups->free_dests(count, dests);
    // No queue at all is "no destinations", not a failure; nor is a scheduler that is not there.
    if (status == IPP_STATUS_OK || status == IPP_STATUS_ERROR_NOT_FOUND ||
        status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
      return SpoolerPrinterList{};
    }
    return Err{"EnumPrintersW failed"};
  }
  SpoolerPrinterList list;
  for (int i = 0; i < count; ++i) {
    const cups_dest_t& dest = dests[i];
    // Instances are saved option sets of a queue, not printers of their own.
    if (dest.name == nullptr || dest.instance != nullptr) continue;
    const char* uri = cups->get_option("device-uri", dest.num_options, dest.options);
    list.printers.push_back({dest.name, port_name_for_device_uri(uri == nullptr ? "" : uri)});
    if (dest.is_default) list.default_name = dest.name;
  }
  cups->free_dests(count, dests);
  return list;
}

}  // namespace zorvu::platform
