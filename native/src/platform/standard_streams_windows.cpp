// The C runtime opens the standard streams in text mode: replies would gain CR LF and a 0x1A
// byte would end the input.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/standard_streams.h"

namespace zorvu::platform {

void use_binary_standard_streams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace zorvu::platform
