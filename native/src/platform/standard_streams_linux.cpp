#include "platform/standard_streams.h"

namespace zorvu::platform {

// POSIX streams are bytes already.
void use_binary_standard_streams() {}

}  // namespace zorvu::platform
