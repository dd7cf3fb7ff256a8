// POSIX sockets behind platform/net.h. Every descriptor is close-on-exec and non-blocking;
// the time-outs are poll waits, and sends use MSG_NOSIGNAL so a reset peer gives an error
// instead of SIGPIPE.
#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/connect_lanes.h"
#include "platform/net.h"
#include "platform/posix_wait.h"

namespace zorvu::platform {
namespace {

socklen_t to_sockaddr(const SocketAddress& address, sockaddr_storage& storage) {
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

int fd(const Socket& socket) { return static_cast<int>(socket.handle()); }

Err timed_out(const char* what, Milliseconds timeout) {
  return Err{std::string(what) + " timed out after " + describe_duration(timeout)};
}

// Bytes the peer has not yet acknowledged (sent or not); -1 when the system cannot say.
int unacknowledged(int descriptor) {
  int queued = 0;
  return ::ioctl(descriptor, SIOCOUTQ, &queued) == 0 ? queued : -1;
}

// Waits until the socket takes more. A large send buffer is writable again only once a third
// of it has drained, which a slow printer takes longer than the time-out to do; so the
// time-out counts from the last byte the peer acknowledged, not from the start of the wait.
Readiness wait_for_progress(int descriptor, Milliseconds timeout) {
  constexpr Milliseconds kLook{200};
  Deadline stalled(timeout);
  int queued = unacknowledged(descriptor);
  for (;;) {
    const Milliseconds slice = std::min(kLook, Milliseconds(stalled.remaining_ms()));
    const auto ready = wait_for(descriptor, POLLOUT, Deadline(slice));
    if (ready != Readiness::timed_out) return ready;
    const int now = unacknowledged(descriptor);
    if (now >= 0 && queued >= 0 && now < queued) stalled = Deadline(timeout);
    queued = now;
    if (stalled.remaining_ms() == 0) return Readiness::timed_out;
  }
}

}  // namespace

Socket& Socket::operator=(Socket&& other) noexcept {
  if (this != &other) {
    if (is_open()) ::close(fd(*this));
    handle_ = other.release();
  }
  return *this;
}

Socket::~Socket() {
  if (is_open()) ::close(fd(*this));
}

NativeSocket Socket::release() {
  const NativeSocket handle = handle_;
  handle_ = kNoSocket;
  return handle;
}

Result<Socket> tcp_connect(const SocketAddress& address, Milliseconds timeout) {
  const int family = address.family == SocketAddress::Family::ipv4 ? AF_INET : AF_INET6;
  Socket socket(::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP));
  if (!socket.is_open()) return Err{system_error_text(errno)};

  sockaddr_storage storage;
  const socklen_t length = to_sockaddr(address, storage);
  if (::connect(fd(socket), reinterpret_cast<const sockaddr*>(&storage), length) == 0) return socket;
  if (errno != EINPROGRESS && errno != EINTR) return Err{system_error_text(errno)};

  const Deadline deadline(timeout);
  const auto ready = wait_for(fd(socket), POLLOUT, deadline);
  if (ready == Readiness::timed_out) return Err{"connection timed out"};
  if (ready == Readiness::failed) return Err{system_error_text(errno)};
  int error = 0;
  socklen_t error_length = sizeof error;
  if (::getsockopt(fd(socket), SOL_SOCKET, SO_ERROR, &error, &error_length) != 0) {
    return Err{system_error_text(errno)};
  }
  if (error != 0) return Err{system_error_text(error)};
  return socket;
}

Check send_all(Socket& socket, std::span<const std::uint8_t> bytes, Milliseconds timeout) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd(socket), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return Err{"failed to write whole buffer"};
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return Err{system_error_text(errno)};
    // A slow device that keeps taking bytes is fine, one that stops taking them is not.
    const auto ready = wait_for_progress(fd(socket), timeout);
    if (ready == Readiness::timed_out) return timed_out("send", timeout);
    if (ready == Readiness::failed) return Err{system_error_text(errno)};
  }
  return pass();
}

Result<std::size_t> read_some(Socket& socket, std::span<std::uint8_t> buffer, Milliseconds timeout) {
  const Deadline deadline(timeout);
  for (;;) {
    const ssize_t n = ::recv(fd(socket), buffer.data(), buffer.size(), 0);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return Err{system_error_text(errno)};
    const auto ready = wait_for(fd(socket), POLLIN, deadline);
    if (ready == Readiness::timed_out) return timed_out("receive", timeout);
    if (ready == Readiness::failed) return Err{system_error_text(errno)};
  }
}

void close_orderly(Socket socket, Milliseconds drain_limit) {
  if (!socket.is_open()) return;
  if (::shutdown(fd(socket), SHUT_WR) != 0) return;  // not connected: nothing to drain
  const Deadline deadline(drain_limit);
  std::uint8_t sink[4096];
  for (;;) {
    const ssize_t n = ::recv(fd(socket), sink, sizeof sink, 0);
    if (n == 0) return;  // the peer has everything and closed its side
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return;
    if (wait_for(fd(socket), POLLIN, deadline) != Readiness::ready) return;
  }
}

}  // namespace zorvu::platform

namespace zorvu::platform {
namespace {

// One lane of connect_lanes: its next address and the socket of the attempt in flight.
struct Lane {
  std::size_t next = 0;
  int socket = -1;
  std::chrono::steady_clock::time_point deadline;
};

}  // namespace

std::vector<std::vector<bool>> connect_lanes(const std::vector<std::vector<SocketAddress>>& lanes,
                                             Milliseconds timeout) {
  using clock = std::chrono::steady_clock;
  std::vector<std::vector<bool>> taken(lanes.size());
  for (std::size_t i = 0; i < lanes.size(); ++i) taken[i].assign(lanes[i].size(), false);
  std::vector<Lane> state(lanes.size());

  const auto finish = [&](std::size_t i, bool connected) {
    Lane& lane = state[i];
    if (lane.socket >= 0) ::close(lane.socket);
    lane.socket = -1;
    taken[i][lane.next++] = connected;
  };
  // Starts the lane's next attempt; an attempt decided at once moves on to the one after.
  // False when the system has no socket to spare, so the lane waits for another to close.
  const auto start = [&](std::size_t i) {
    Lane& lane = state[i];
    while (lane.next < lanes[i].size()) {
      const SocketAddress& address = lanes[i][lane.next];
      const int family = address.family == SocketAddress::Family::ipv4 ? AF_INET : AF_INET6;
      lane.socket = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
      if (lane.socket < 0) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) return false;
        finish(i, false);
        continue;
      }
      sockaddr_storage storage;
      const socklen_t length = to_sockaddr(address, storage);
      if (::connect(lane.socket, reinterpret_cast<const sockaddr*>(&storage), length) == 0) {
        finish(i, true);
        continue;
      }
      if (errno != EINPROGRESS && errno != EINTR) {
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
  std::vector<pollfd> polled;
  std::vector<std::size_t> owners;
  for (;;) {
    polled.clear();
    owners.clear();
    auto soonest = clock::time_point::max();
    for (std::size_t i = 0; i < state.size(); ++i) {
      if (state[i].socket < 0) continue;
      polled.push_back({state[i].socket, POLLOUT, 0});
      owners.push_back(i);
      soonest = std::min(soonest, state[i].deadline);
    }
    if (polled.empty()) {
      if (waiting.empty()) break;
      // Nothing in flight and still no socket: the rest cannot be tried.
      for (const std::size_t i : waiting) {
        while (state[i].next < lanes[i].size()) finish(i, false);
      }
      break;
    }
    const auto left = std::chrono::ceil<Milliseconds>(soonest - clock::now()).count();
    const int wait_ms = static_cast<int>(std::clamp<std::int64_t>(left, 0, 60'000));
    if (::poll(polled.data(), polled.size(), wait_ms) < 0 && errno != EINTR) {
      for (const std::size_t i : owners) finish(i, false);
    }
    const auto now = clock::now();
    bool freed = false;
    for (std::size_t k = 0; k < polled.size(); ++k) {
      const std::size_t i = owners[k];
      if (state[i].socket < 0) continue;
      if (polled[k].revents != 0) {
        int error = 0;
        socklen_t error_length = sizeof error;
        const bool ok = ::getsockopt(state[i].socket, SOL_SOCKET, SO_ERROR, &error, &error_length) == 0 && error == 0;
        finish(i, ok);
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
