#pragma once
#include "base/command_call.h"
#include "bridge/hardware_bodies.h"

namespace zorvu {

// The shell's command handler for the ten hardware commands. Returns true when it recognised
// the name, having then answered the call itself; false (nothing answered) for any other name,
// which the shell rejects with "Command {} not found". No exception leaves it.
bool invoke_handler(CommandCall call, const HardwareBodies& bodies);
bool invoke_handler(CommandCall call);

}  // namespace zorvu
