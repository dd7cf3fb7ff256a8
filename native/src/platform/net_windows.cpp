// Winsock behind platform/net.h. Sockets are non-inheritable and non-blocking; the time-outs
// are select waits. A send to a reset peer is an error on Windows, never a signal.
// The scan's many connects share one select; the system's default set holds 64 sockets.
#define FD_SETSIZE 1024
#include <winsock2.h>
#include <mstcpip.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <optional>

#include "platform/deadline.h"
#include "platform/internal/connect_attempt.h"
#include "platform/internal/system_socket_address.h"
#include "platform/net.h"
#include "platform/windows/wide_text.h"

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

// What the system says of the connection; false when it cannot say (SIO_TCP_INFO exists from
// Windows 10 1703 on).
bool tcp_info(SOCKET s, TCP_INFO_v0& info) {
  DWORD version = 0;
  DWORD returned = 0;
  return ::WSAIoctl(s, SIO_TCP_INFO, &version, sizeof version, &info, sizeof info, &returned, nullptr, nullptr) == 0;
}

// Bytes the peer has acknowledged so far; -1 when the system cannot say.
long long acknowledged(SOCKET s) {
  TCP_INFO_v0 info{};
  if (!tcp_info(s, info)) return -1;
  return static_cast<long long>(info.BytesOut) - static_cast<long long>(info.BytesInFlight);
}

// Bytes sent but not yet acknowledged; -1 when the system cannot say.
long long in_flight(SOCKET s) {
  TCP_INFO_v0 info{};
  return tcp_info(s, info) ? static_cast<long long>(info.BytesInFlight) : -1;
}

Err not_taken(const Deadline& until) {
  return Err{"the device did not take the whole stream within " + describe_duration(until.timeout())};
}

constexpr Milliseconds kLook{200};

Milliseconds slice_of(const Deadline& a, const Deadline& b) {
  return std::min({kLook, Milliseconds(a.remaining_ms()), Milliseconds(b.remaining_ms())});
}

// Waits until the socket takes more. A slow printer may take longer than the time-out to drain
// enough of a large send buffer for the socket to be writable again; so the time-out counts
// from the last byte the peer acknowledged, not from the start of the wait.
Readiness wait_for_progress(SOCKET s, Milliseconds timeout, const Deadline& until) {
  Deadline stalled(timeout);
  long long taken = acknowledged(s);
  for (;;) {
    const auto ready = wait_for(s, Wait::write, Deadline(slice_of(stalled, until)));
    if (ready != Readiness::timed_out) return ready;
    const long long now = acknowledged(s);
    if (now >= 0 && taken >= 0 && now > taken) stalled = Deadline(timeout);
    taken = now;
    if (stalled.remaining_ms() == 0 || until.remaining_ms() == 0) return Readiness::timed_out;
  }
}

// The error a socket holds, 0 when none.
int pending_error(SOCKET s) {
  int error = 0;
  int length = sizeof error;
  if (::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) != 0) return WSAGetLastError();
  return error;
}

// Reads and lets go what the peer sends; 1 once it has closed its side, 0 when nothing more
// is there for now, -1 on a failure (left for WSAGetLastError). After the peer's end a reset
// that follows still fails the read.
int drain(SOCKET s) {
  char sink[4096];
  for (;;) {
    const int n = ::recv(s, sink, sizeof sink, 0);
    if (n > 0) continue;
    if (n == 0) return 1;
    return WSAGetLastError() == WSAEWOULDBLOCK ? 0 : -1;
  }
}

// Whether the connection has failed (a reset or an abort), as WSAPoll reports error states
// whatever was asked. This is seen even where a reset reaches recv as an orderly end.
bool broke_off(SOCKET s) {
  WSAPOLLFD polled{s, POLLRDNORM, 0};
  return ::WSAPoll(&polled, 1, 0) == 1 && (polled.revents & POLLERR) != 0;
}

// Where the system cannot say what is in flight, the peer's end is watched this long for a
// reset that follows it: a device that closed without reading answers the rest with one.
constexpr Milliseconds kSettle{300};

// After the write side is shut: passes once the peer has acknowledged everything and closed
// its side without a reset. Only the overall bound applies here: a slow device's
// acknowledgements may come seconds apart once its window is small, and it still takes bytes.
Check confirm_end(SOCKET s, const Deadline& until) {
  std::optional<Deadline> settling;
  for (;;) {
    const int drained = drain(s);
    if (drained < 0) return last_error();
    if (const int error = pending_error(s); error != 0) return Err{system_message(static_cast<std::uint32_t>(error))};
    if (broke_off(s)) return Err{"the connection broke off before the device confirmed the end of the stream"};
    const bool peer_closed = drained == 1;
    const long long flying = in_flight(s);
    if (peer_closed && flying == 0) return pass();
    if (peer_closed && flying < 0) {
      if (!settling) settling.emplace(kSettle);
      if (settling->remaining_ms() == 0) return pass();
    }
    if (until.remaining_ms() == 0) {
      if (flying > 0) return not_taken(until);
      if (peer_closed) return pass();
      return Err{"the device did not confirm the end of the stream within " + describe_duration(until.timeout())};
    }
    const Deadline slice(std::min({kLook, Milliseconds(until.remaining_ms()),
                                   settling ? Milliseconds(settling->remaining_ms()) : kLook}));
    if (peer_closed) {
      // Nothing more to read: only the acknowledgements (or a reset) are awaited.
      ::Sleep(static_cast<DWORD>(slice.remaining_ms()));
    } else if (wait_for(s, Wait::read, slice) == Readiness::failed) {
      return last_error();
    }
  }
}

void close_now(SOCKET s) { ::closesocket(s); }

// A non-inheritable, non-blocking TCP socket of the address's family; INVALID_SOCKET with the
// error left for WSAGetLastError.
SOCKET open_non_blocking(const SocketAddress& address) {
  const SOCKET s = ::WSASocketW(system_family(address), SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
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
  const attempt::Begun begun = attempt::begin_connect(address);
  if (begun.socket == kNoSocket) return Err{system_message(static_cast<std::uint32_t>(begun.error))};
  Socket socket(begun.socket);
  if (begun.state == attempt::Start::connected) return socket;
  const auto ready = wait_for(sock(socket), Wait::connect, Deadline(timeout));
  if (ready == Readiness::timed_out) return Err{"connection timed out"};
  if (ready == Readiness::failed) return last_error();
  int error = 0;
  int error_length = sizeof error;
  if (::getsockopt(sock(socket), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &error_length) != 0) {
    return last_error();
  }
  if (error != 0) return Err{system_message(static_cast<std::uint32_t>(error))};
  return socket;
}

Check send_all(Socket& socket, std::span<const std::uint8_t> bytes, Milliseconds timeout, const Deadline& until) {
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
    if (until.remaining_ms() == 0) return not_taken(until);
    // A slow device that keeps taking bytes is fine, one that stops taking them is not.
    const auto ready = wait_for_progress(sock(socket), timeout, until);
    if (ready == Readiness::timed_out) return until.remaining_ms() == 0 ? not_taken(until) : timed_out("send", timeout);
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

Check finish_send(Socket socket, const Deadline& until) {
  if (!socket.is_open()) return Err{"not connected"};
  Check confirmed = ::shutdown(sock(socket), SD_SEND) == 0 ? confirm_end(sock(socket), until)
                                                           : Check(last_error());
  if (!confirmed) abort_connection(std::move(socket));
  return confirmed;
}

void abort_connection(Socket socket) {
  if (!socket.is_open()) return;
  const linger abortive{1, 0};
  ::setsockopt(sock(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abortive), sizeof abortive);
}

}  // namespace zorvu::platform

namespace zorvu::platform::attempt {

Begun begin_connect(const SocketAddress& address) {
  if (!winsock_ready()) return {Start::failed, kNoSocket, WSANOTINITIALISED};
  const SOCKET s = open_non_blocking(address);
  if (s == INVALID_SOCKET) {
    const int error = WSAGetLastError();
    return {error == WSAEMFILE || error == WSAENOBUFS ? Start::no_socket : Start::failed, kNoSocket, error};
  }
  const auto handle = static_cast<NativeSocket>(s);
  sockaddr_storage storage;
  const int length = to_system_address(address, storage);
  if (::connect(s, reinterpret_cast<const sockaddr*>(&storage), length) == 0) return {Start::connected, handle, 0};
  const int error = WSAGetLastError();
  if (error == WSAEWOULDBLOCK) return {Start::in_progress, handle, 0};
  close_now(s);
  return {Start::failed, kNoSocket, error};
}

// A failed connect shows in select's exception set, a made one in its write set.
bool wait_connects(std::span<const NativeSocket> sockets, std::chrono::microseconds limit,
                   std::span<Outcome> outcomes) {
  fd_set writable, failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  for (const NativeSocket s : sockets) {
    FD_SET(static_cast<SOCKET>(s), &writable);
    FD_SET(static_cast<SOCKET>(s), &failed);
  }
  const long long us = limit.count();
  timeval wait{static_cast<long>(us / 1'000'000), static_cast<long>(us % 1'000'000)};
  if (::select(0, nullptr, &writable, &failed, &wait) == SOCKET_ERROR) return false;
  for (std::size_t k = 0; k < sockets.size(); ++k) {
    const auto s = static_cast<SOCKET>(sockets[k]);
    if (FD_ISSET(s, &failed)) {
      outcomes[k] = Outcome::failed;
    } else if (FD_ISSET(s, &writable)) {
      outcomes[k] = Outcome::connected;
    }
  }
  return true;
}

void close_socket(NativeSocket socket) { close_now(static_cast<SOCKET>(socket)); }

// select's set size, raised above the system's default of 64 at the top of this file.
std::size_t most_in_flight() { return FD_SETSIZE; }

}  // namespace zorvu::platform::attempt
