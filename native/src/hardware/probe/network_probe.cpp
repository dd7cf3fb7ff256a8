#include "base/format.h"
#include "hardware/checks/unicode.h"
#include "hardware/probe/device_probes.h"
#include "hardware/probe/identification.h"

namespace zorvu {
namespace {

struct Identified {
  std::string device_type;
  std::string detail;
};

// Which kind of device answers on the open connection; the connection may be closed here.
Identified identify(const std::string& host, std::uint16_t port, platform::Socket& connection) {
  switch (port) {
    case 9100:
      if (probe_escpos_status(connection)) {
        return {"thermal_escpos_confirmed", "ESC/POS status byte received - thermal printer confirmed"};
      }
      return {"thermal_escpos", "Connected on port 9100 - ESC/POS assumed (no status response)"};
    case 6101:
      if (probe_zpl(connection)) return {"zpl_label_confirmed", "Zebra ZPL response received - label printer confirmed"};
      return {"zpl_label", "Connected on port 6101 - ZPL assumed (no identification response)"};
    case 8008:
    case 8043:
      // The HTTP probe makes a connection of its own.
      connection = platform::Socket();
      if (probe_epos_http(host, port)) return {"epson_epos_confirmed", "Epson ePOS-Print HTTP response confirmed"};
      return {"epson_epos", "Connected on ePOS port - Epson ePOS assumed (no HTTP response)"};
    default:
      return {std::string(network_port_device_type(port)), "TCP connection established"};
  }
}

}  // namespace

std::string_view network_port_device_type(std::uint16_t port) {
  switch (port) {
    case 9100: return "thermal_escpos";
    case 9101:
    case 9102: return "star_micronics";
    case 4242: return "star_cloudprnt";
    case 6101: return "zpl_label";
    case 9999: return "kiosk_display";
    case 515: return "network_lpr";
    case 631: return "network_ipp";
    case 4999:
    case 9200: return "kds";
    case 8008:
    case 8043: return "epson_epos";
    default: return "unknown";
  }
}

DeviceHealth probe_network_device(const std::string& host, std::uint16_t port) {
  const std::string port_text = decimal(port);
  DeviceHealth health{fill("{}:{}", {host, port_text}), "", "", std::string(network_port_device_type(port))};
  if (trim_white_space(host).empty()) {
    health.status = "not_configured";
    health.message = "No host configured";
    return health;
  }
  auto connection = tcp_connect_probe(host, port, kHealthConnectTimeoutS);
  if (!connection) {
    health.status = "unreachable";
    health.message = connection.error();
    return health;
  }
  Identified identified = identify(host, port, connection.value());
  health.status = "ok";
  health.message = fill("{}:{} reachable - {}", {host, port_text, identified.detail});
  health.device_type = std::move(identified.device_type);
  return health;
}

}  // namespace zorvu
