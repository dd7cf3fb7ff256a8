// Winsock behind platform/net.h. Sockets are non-inheritable and non-blocking; the time-outs
// are select waits. A send to a reset peer is an error on Windows, never a signal.
// The scan's many connects share one select; the system's default set holds 64 sockets.
#define FD_SETSIZE 1024
#include <winsock2.h>
#include <mstcpip.h>
#include <ws2tcpip.h>

#include <cstring>
#include <algorithm>
#include <chrono>

#include "platform/connect_lanes.h"
#include "platform/deadline.h"
#include "platform/net.h"
#include "platform/wide_text.h"

namespace zorvu::platform {
namespace {

// Winsock is started once for the process and left running until it ends.
bool winsock_ready() {
  static const bool ready = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return ready;
}

SOCKET sock(const Socket& socket) { return static_cast<SOCKET>(socket.handle()); }

Err last_error() { return Err{system_message(static_cast<std::uint32_t>(WSAGetLastError()))}; }

Err timed_out(const char* what, Milliseconds timeout) {
  return Err{std::string(what) + " timed out after " + describe_duration(timeout)};
}

enum class Readiness { ready, timed_out, failed };
enum class Wait { read, write, connect };

// Waits until the socket can be read or written (or, for a connect, has failed), or the
// deadline passes.
Readiness wait_for(SOCKET s, Wait what, const Deadline& deadline) {
  for (;;) {
    fd_set readable, writable, failed;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    if (what == Wait::read) FD_SET(s, &readable);
    if (what != Wait::read) FD_SET(s, &writable);
    if (what == Wait::connect) FD_SET(s, &failed);
    const int ms = deadline.remaining_ms();
    timeval limit{ms / 1000, (ms % 1000) * 1000};
    const int n = ::select(0, &readable, &writable, &failed, &limit);
    if (n > 0) return Readiness::ready;
    if (n == SOCKET_ERROR) return Readiness::failed;
    // select may wake a little early; only a deadline really passed counts.
    if (deadline.remaining_ms() == 0) return Readiness::timed_out;
  }
}

// Bytes the peer has acknowledged so far; -1 when the system cannot say (SIO_TCP_INFO exists
// from Windows 10 1703 on).
long long acknowledged(SOCKET s) {
  DWORD version = 0;
  TCP_INFO_v0 info{};
  DWORD returned = 0;
  if (::WSAIoctl(s, SIO_TCP_INFO, &version, sizeof version, &info, sizeof info, &returned, nullptr, nullptr) != 0) {
    return -1;
  }
  return static_cast<long long>(info.BytesOut) - static_cast<long long>(info.BytesInFlight);
}

// Waits until the socket takes more. A slow printer may take longer than the time-out to drain
// enough of a large send buffer for the socket to be writable again; so the time-out counts
// from the last byte the peer acknowledged, not from the start of the wait.
Readiness wait_for_progress(SOCKET s, Milliseconds timeout) {
  constexpr Milliseconds kLook{200};
  Deadline stalled(timeout);
  long long taken = acknowledged(s);
  for (;;) {
    const Milliseconds slice = std::min(kLook, Milliseconds(stalled.remaining_ms()));
    const auto ready = wait_for(s, Wait::write, Deadline(slice));
    if (ready != Readiness::timed_out) return ready;
    const long long now = acknowledged(s);
    if (now >= 0 && taken >= 0 && now > taken) stalled = Deadline(timeout);
    taken = now;
    if (stalled.remaining_ms() == 0) return Readiness::timed_out;
  }
}

void close_now(SOCKET s) { ::closesocket(s); }

int to_sockaddr(const SocketAddress& address, sockaddr_storage& storage) {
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

// A non-inheritable, non-blocking TCP socket of the address's family; INVALID_SOCKET with the
// error left for WSAGetLastError.
SOCKET open_non_blocking(const SocketAddress& address) {
  const int family = address.family == SocketAddress::Family::ipv4 ? AF_INET : AF_INET6;
  const SOCKET s = ::WSASocketW(family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return s;
  u_long non_blocking = 1;
  if (::ioctlsocket(s, FIONBIO, &non_blocking) != 0) {
    const int error = WSAGetLastError();
    ::closesocket(s);
    WSASetLastError(error);
    return INVALID_SOCKET;
  }
  return s;
}

// One lane of connect_lanes: its next address and the socket of the attempt in flight.
struct Lane {
  std::size_t next = 0;
  SOCKET socket = INVALID_SOCKET;
  std::chrono::steady_clock::time_point deadline;
};

}  // namespace

Socket& Socket::operator=(Socket&& other) noexcept {
  if (this != &other) {
    if (is_open()) close_now(sock(*this));
    handle_ = other.release();
  }
  return *this;
}

Socket::~Socket() {
  if (is_open()) close_now(sock(*this));
}

NativeSocket Socket::release() {
  const NativeSocket handle = handle_;
  handle_ = kNoSocket;
  return handle;
}

Result<Socket> tcp_connect(const SocketAddress& address, Milliseconds timeout) {
  if (!winsock_ready()) return Err{"Windows sockets could not be started"};
  sockaddr_storage storage;
  const int length = to_sockaddr(address, storage);
  const SOCKET s = open_non_blocking(address);
  if (s == INVALID_SOCKET) return last_error();
  Socket socket(static_cast<NativeSocket>(s));
  if (::connect(s, reinterpret_cast<const sockaddr*>(&storage), length) == 0) return socket;
  if (WSAGetLastError() != WSAEWOULDBLOCK) return last_error();
  const auto ready = wait_for(s, Wait::connect, Deadline(timeout));
  if (ready == Readiness::timed_out) return Err{"connection timed out"};
  if (ready == Readiness::failed) return last_error();
  int error = 0;
  int error_length = sizeof error;
  if (::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &error_length) != 0) return last_error();
  if (error != 0) return Err{system_message(static_cast<std::uint32_t>(error))};
  return socket;
}

Check send_all(Socket& socket, std::span<const std::uint8_t> bytes, Milliseconds timeout) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send takes an int count: large streams go in pieces.
    const int piece = static_cast<int>(std::min<std::size_t>(bytes.size() - sent, 1u << 30));
    const int n = ::send(sock(socket), reinterpret_cast<const char*>(bytes.data() + sent), piece, 0);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return Err{"failed to write whole buffer"};
    if (WSAGetLastError() != WSAEWOULDBLOCK) return last_error();
    // A slow device that keeps taking bytes is fine, one that stops taking them is not.
    const auto ready = wait_for_progress(sock(socket), timeout);
    if (ready == Readiness::timed_out) return timed_out("send", timeout);
    if (ready == Readiness::failed) return last_error();
  }
  return pass();
}

Result<std::size_t> read_some(Socket& socket, std::span<std::uint8_t> buffer, Milliseconds timeout) {
  const Deadline deadline(timeout);
  const int size = static_cast<int>(std::min<std::size_t>(buffer.size(), 1u << 30));
  for (;;) {
    const int n = ::recv(sock(socket), reinterpret_cast<char*>(buffer.data()), size, 0);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (WSAGetLastError() != WSAEWOULDBLOCK) return last_error();
    const auto ready = wait_for(sock(socket), Wait::read, deadline);
    if (ready == Readiness::timed_out) return timed_out("receive", timeout);
    if (ready == Readiness::failed) return last_error();
  }
}

void close_orderly(Socket socket, Milliseconds drain_limit) {
  if (!socket.is_open()) return;
  if (::shutdown(sock(socket), SD_SEND) != 0) return;  // not connected: nothing to drain
  const Deadline deadline(drain_limit);
  char sink[4096];
  for (;;) {
    const int n = ::recv(sock(socket), sink, sizeof sink, 0);
    if (n == 0) return;  // the peer has everything and closed its side
    if (n > 0) continue;
    if (WSAGetLastError() != WSAEWOULDBLOCK) return;
    if (wait_for(sock(socket), Wait::read, deadline) != Readiness::ready) return;
  }
}

// A failed connect shows in select's exception set, a made one in its write set.
std::vector<std::vector<bool>> connect_lanes(const std::vector<std::vector<SocketAddress>>& lanes,
                                             Milliseconds timeout) {
  using clock = std::chrono::steady_clock;
  std::vector<std::vector<bool>> taken(lanes.size());
  for (std::size_t i = 0; i < lanes.size(); ++i) taken[i].assign(lanes[i].size(), false);
  if (!winsock_ready()) return taken;
  std::vector<Lane> state(lanes.size());
  std::size_t in_flight = 0;

  const auto finish = [&](std::size_t i, bool connected) {
    Lane& lane = state[i];
    if (lane.socket != INVALID_SOCKET) {
      close_now(lane.socket);
      --in_flight;
    }
    lane.socket = INVALID_SOCKET;
    taken[i][lane.next++] = connected;
  };
  // Starts the lane's next attempt; an attempt decided at once moves on to the one after.
  // False when no socket is to spare (the system's or select's limit), so the lane waits.
  const auto start = [&](std::size_t i) {
    Lane& lane = state[i];
    while (lane.next < lanes[i].size()) {
      if (in_flight >= FD_SETSIZE) return false;
      const SocketAddress& address = lanes[i][lane.next];
      lane.socket = open_non_blocking(address);
      if (lane.socket == INVALID_SOCKET) {
        const int error = WSAGetLastError();
        if (error == WSAEMFILE || error == WSAENOBUFS) return false;
        taken[i][lane.next++] = false;
        continue;
      }
      ++in_flight;
      sockaddr_storage storage;
      const int length = to_sockaddr(address, storage);
      if (::connect(lane.socket, reinterpret_cast<const sockaddr*>(&storage), length) == 0) {
        finish(i, true);
        continue;
      }
      if (WSAGetLastError() != WSAEWOULDBLOCK) {
        finish(i, false);
        continue;
      }
      lane.deadline = clock::now() + timeout;
      return true;
    }
    return true;
  };

  std::vector<std::size_t> waiting;  // lanes held back for want of a socket
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    if (!start(i)) waiting.push_back(i);
  }
  for (;;) {
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    auto soonest = clock::time_point::max();
    bool any = false;
    for (const Lane& lane : state) {
      if (lane.socket == INVALID_SOCKET) continue;
      FD_SET(lane.socket, &writable);
      FD_SET(lane.socket, &failed);
      soonest = std::min(soonest, lane.deadline);
      any = true;
    }
    if (!any) {
      // Nothing in flight and still no socket: the rest cannot be tried.
      for (const std::size_t i : waiting) {
        while (state[i].next < lanes[i].size()) finish(i, false);
      }
      break;
    }
    const auto left = std::chrono::ceil<Milliseconds>(soonest - clock::now()).count();
    const long wait_ms = static_cast<long>(std::clamp<std::int64_t>(left, 0, 60'000));
    timeval limit{wait_ms / 1000, (wait_ms % 1000) * 1000};
    if (::select(0, nullptr, &writable, &failed, &limit) == SOCKET_ERROR) {
      for (std::size_t i = 0; i < state.size(); ++i) {
        if (state[i].socket != INVALID_SOCKET) finish(i, false);
      }
    }
    const auto now = clock::now();
    bool freed = false;
    for (std::size_t i = 0; i < state.size(); ++i) {
      const SOCKET s = state[i].socket;
      if (s == INVALID_SOCKET) continue;
      if (FD_ISSET(s, &failed)) {
        finish(i, false);
      } else if (FD_ISSET(s, &writable)) {
        finish(i, true);
      } else if (now >= state[i].deadline) {
        finish(i, false);
      } else {
        continue;
      }
      freed = true;
      if (!start(i)) waiting.push_back(i);
    }
    if (freed && !waiting.empty()) {
      std::vector<std::size_t> still;
      for (const std::size_t i : waiting) {
        if (!start(i)) still.push_back(i);
      }
      waiting.swap(still);
    }
  }
  return taken;
}

}  // namespace zorvu::platform
