#include <sys/random.h>

#include <cerrno>
#include <system_error>

#include "platform/random.h"

namespace zorvu::platform {

void system_random(std::uint8_t* out, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t got = getrandom(out + filled, size - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "system random generator");
    }
    filled += static_cast<std::size_t>(got);
  }
}

}  // namespace zorvu::platform
