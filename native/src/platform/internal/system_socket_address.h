#pragma once
// Our literal address in the system's own form, for connect. POSIX and Winsock lay out
// sockaddr_in and sockaddr_in6 alike; only the header that declares them differs.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cstring>

#include "platform/net.h"

namespace zorvu::platform {

inline int system_family(const SocketAddress& address) {
  return address.family == SocketAddress::Family::ipv4 ? AF_INET : AF_INET6;
}

// Fills storage and gives the length connect takes.
inline int to_system_address(const SocketAddress& address, sockaddr_storage& storage) {
  std::memset(&storage, 0, sizeof storage);
  if (address.family == SocketAddress::Family::ipv4) {
    auto& v4 = reinterpret_cast<sockaddr_in&>(storage);
    v4.sin_family = AF_INET;
    v4.sin_port = htons(address.port);
    std::memcpy(&v4.sin_addr, address.address.data(), 4);
    return sizeof v4;
  }
  auto& v6 = reinterpret_cast<sockaddr_in6&>(storage);
  v6.sin6_family = AF_INET6;
  v6.sin6_port = htons(address.port);
  std::memcpy(&v6.sin6_addr, address.address.data(), 16);
  return sizeof v6;
}

}  // namespace zorvu::platform
