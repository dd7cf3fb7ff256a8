#include "shell/updater/updater.h"

// Both values are build settings (CMake cache variables of the same names).
#ifndef ZORVU_UPDATER_ENDPOINT
#error "ZORVU_UPDATER_ENDPOINT must be defined by the build"
#endif
#ifndef ZORVU_UPDATER_PUBKEY
#error "ZORVU_UPDATER_PUBKEY must be defined by the build"
#endif

namespace zorvu::updater {

Settings compiled_settings() {
  Settings settings;
  settings.endpoints = {ZORVU_UPDATER_ENDPOINT};
  settings.pubkey = ZORVU_UPDATER_PUBKEY;
  settings.windows_install_mode = "passive";
  return settings;
}

}  // namespace zorvu::updater
