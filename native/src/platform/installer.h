#pragma once
// The OS side of installing a verified update package.
#include <cstdint>
#include <span>
#include <string>

#include "hardware/result.h"

namespace zorvu::platform {

// This platform's name in a release description, "<os>-<arch>" such as "linux-x86_64".
std::string package_target();

// Linux: `bytes` are the new program; they are written beside `program_path` (empty: the
// running program) and renamed over it in one step, keeping its file mode.
// Windows: `bytes` are the installer `file_name` (.msi or .exe); it is started in
// `install_mode` ("passive", "basicUi" or "quiet") and the process ends with exit code 0, so
// the call returns only when the installer could not be started.
Check install_package(std::span<const std::uint8_t> bytes, const std::string& file_name,
                      const std::string& install_mode, const std::string& program_path);

}  // namespace zorvu::platform
