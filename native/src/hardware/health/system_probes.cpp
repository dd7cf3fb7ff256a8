#include <thread>

#include "hardware/health/health_check.h"
#include "hardware/probe/device_probes.h"

namespace zorvu {

HealthProbes system_health_probes() {
  return HealthProbes{
      .probe_network_device = &probe_network_device,
      .probe_serial_port = &probe_serial_port,
      .probe_windows_printer = &probe_windows_printer,
      .sleep = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); },
  };
}

}  // namespace zorvu
