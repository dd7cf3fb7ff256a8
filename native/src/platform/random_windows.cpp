#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <system_error>

#include "platform/random.h"

namespace zorvu::platform {

void system_random(std::uint8_t* out, std::size_t size) {
  while (size > 0) {
    const ULONG piece = static_cast<ULONG>(std::min<std::size_t>(size, 1u << 30));
    const NTSTATUS status = BCryptGenRandom(nullptr, out, piece, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status < 0) throw std::system_error(static_cast<int>(status), std::system_category(), "system random generator");
    out += piece;
    size -= piece;
  }
}

}  // namespace zorvu::platform
