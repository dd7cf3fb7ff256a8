#pragma once
// The Linux listing reads sysfs; tests point it at a tree of their own.
#include <filesystem>
#include <vector>

#include "platform/serial_list.h"

namespace zorvu::platform {

// sysfs_root stands for /sys: ports are the entries of <root>/class/tty.
Result<std::vector<SystemSerialPort>> list_system_serial_ports_at(const std::filesystem::path& sysfs_root);

}  // namespace zorvu::platform
