#pragma once
// The ports that point-of-sale devices listen on, in the order a host is tried.
#include <array>
#include <cstdint>
#include <string_view>

namespace zorvu {

struct DeviceProbeRow {
  std::string_view device_type;
  std::uint16_t port;
  std::string_view description;
};

inline constexpr std::array<DeviceProbeRow, 12> kDeviceProbeTable{{
    {"thermal_escpos", 9100, "Thermal/ESC-POS or raw receipt printer"},
    {"star_micronics", 9101, "Star Micronics receipt printer (port 2)"},
    {"star_micronics", 9102, "Star Micronics receipt printer (port 3)"},
    {"star_cloudprnt", 4242, "Star CloudPRNT kiosk/receipt printer"},
    {"zpl_label", 6101, "Zebra ZPL label printer"},
    {"kiosk_display", 9999, "Customer-facing kiosk or pole display"},
    {"network_lpr", 515, "LPR/LPD line printer"},
    {"network_ipp", 631, "IPP network printer"},
    {"kds", 9200, "Kitchen Display System (alt port)"},
    {"kds", 4999, "Kitchen Display System"},
    {"epson_epos", 8008, "Epson ePOS-Print thermal printer (HTTP)"},
    {"epson_epos", 8043, "Epson ePOS-Print thermal printer (HTTPS)"},
}};

}  // namespace zorvu
