#pragma once
// The OS side of installing a verified update package.
#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"

namespace zorvu::platform {

// This platform's name in a release description, "<os>-<arch>" such as "linux-x86_64".
std::string package_target();

// The running program's file, resolved at the first call; the program makes that call at
// start-up, before an install can rename a new file over it (after which the kernel's own link
// names the replaced file, "... (deleted)"). Empty when it cannot be resolved.
const std::string& program_path();

// Linux: `bytes` are the new program; they are written beside `program_path` (empty: the
// running program's file) and renamed over it in one step, keeping its file mode. A target that
// is not an existing regular file (missing, a folder, a link) is refused.
// Windows: `bytes` are the installer `file_name` (.msi or .exe); it is started in
// `install_mode` ("passive", "basicUi" or "quiet") and the process ends with exit code 0, so
// the call returns only when the installer could not be started.
Check install_package(std::span<const std::uint8_t> bytes, const std::string& file_name,
                      const std::string& install_mode, const std::string& program_path);

}  // namespace zorvu::platform
