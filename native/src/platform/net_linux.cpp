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
#include <ctime>
#include <optional>
#include <vector>

#include "platform/internal/connect_attempt.h"
#include "platform/internal/system_socket_address.h"
#include "platform/linux/posix_wait.h"
#include "platform/net.h"

namespace zorvu::platform {
namespace {

int fd(const Socket& socket) { return static_cast<int>(socket.handle()); }

// How a connect waited for ended: 0 when made, else the system's error.
int pending_error(int descriptor) {
  int error = 0;
  socklen_t length = sizeof error;
  return ::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 ? error : errno;
}

Err timed_out(const char* what, Milliseconds timeout) {
  return Err{std::string(what) + " timed out after " + describe_duration(timeout)};
}

// Bytes the peer has not yet acknowledged (sent or not); -1 when the system cannot say.
int unacknowledged(int descriptor) {
  int queued = 0;
  return ::ioctl(descriptor, SIOCOUTQ, &queued) == 0 ? queued : -1;
}

Err not_taken(const Deadline& until) {
  return Err{"the device did not take the whole stream within " + describe_duration(until.timeout())};
}

constexpr Milliseconds kLook{200};

Milliseconds slice_of(const Deadline& a, const Deadline& b) {
  return std::min({kLook, Milliseconds(a.remaining_ms()), Milliseconds(b.remaining_ms())});
}

// Waits until the socket takes more. A large send buffer is writable again only once a third
// of it has drained, which a slow printer takes longer than the time-out to do; so the
// time-out counts from the last byte the peer acknowledged, not from the start of the wait.
Readiness wait_for_progress(int descriptor, Milliseconds timeout, const Deadline& until) {
  Deadline stalled(timeout);
  int queued = unacknowledged(descriptor);
  for (;;) {
    const auto ready = wait_for(descriptor, POLLOUT, Deadline(slice_of(stalled, until)));
    if (ready != Readiness::timed_out) return ready;
    const int now = unacknowledged(descriptor);
    if (now >= 0 && queued >= 0 && now < queued) stalled = Deadline(timeout);
    queued = now;
    if (stalled.remaining_ms() == 0 || until.remaining_ms() == 0) return Readiness::timed_out;
  }
}

// Reads and lets go what the peer sends; true once it has closed its side. A failure leaves
// errno set and gives nullopt.
std::optional<bool> drain(int descriptor) {
  std::uint8_t sink[4096];
  for (;;) {
    const ssize_t n = ::recv(descriptor, sink, sizeof sink, 0);
    if (n > 0) continue;
    if (n == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
    return std::nullopt;
  }
}

// After the write side is shut: passes once the peer has acknowledged everything (our end of
// stream included) and closed its side. Only the overall bound applies here: a slow device's
// acknowledgements may come seconds apart once its window is small, and it still takes bytes.
Check confirm_end(int descriptor, const Deadline& until) {
  bool peer_closed = false;
  for (;;) {
    if (!peer_closed) {
      const auto closed = drain(descriptor);
      if (!closed) return Err{system_error_text(errno)};
      peer_closed = *closed;
    }
    if (const int error = pending_error(descriptor); error != 0) return Err{system_error_text(error)};
    const int now = unacknowledged(descriptor);
    // Where the system cannot say what is queued, the peer's close alone must do.
    if (peer_closed && now <= 0) return pass();
    if (until.remaining_ms() == 0) {
      if (now > 0) return not_taken(until);
      return Err{"the device did not confirm the end of the stream within " + describe_duration(until.timeout())};
    }
    const Milliseconds slice = std::min(kLook, Milliseconds(until.remaining_ms()));
    if (peer_closed) {
      // Nothing more to read: only the acknowledgements (or a reset) are awaited.
      ::poll(nullptr, 0, static_cast<int>(slice.count()));
    } else if (wait_for(descriptor, POLLIN, Deadline(slice)) == Readiness::failed) {
      return Err{system_error_text(errno)};
    }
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
  const attempt::Begun begun = attempt::begin_connect(address);
  if (begun.socket == kNoSocket) return Err{system_error_text(begun.error)};
  Socket socket(begun.socket);
  if (begun.state == attempt::Start::connected) return socket;

  const Deadline deadline(timeout);
  const auto ready = wait_for(fd(socket), POLLOUT, deadline);
  if (ready == Readiness::timed_out) return Err{"connection timed out"};
  if (ready == Readiness::failed) return Err{system_error_text(errno)};
  const int error = pending_error(fd(socket));
  if (error != 0) return Err{system_error_text(error)};
  return socket;
}

Check send_all(Socket& socket, std::span<const std::uint8_t> bytes, Milliseconds timeout, const Deadline& until) {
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
    if (until.remaining_ms() == 0) return not_taken(until);
    // A slow device that keeps taking bytes is fine, one that stops taking them is not.
    const auto ready = wait_for_progress(fd(socket), timeout, until);
    if (ready == Readiness::timed_out) return until.remaining_ms() == 0 ? not_taken(until) : timed_out("send", timeout);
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

Check finish_send(Socket socket, const Deadline& until) {
  if (!socket.is_open()) return Err{"not connected"};
  Check confirmed = ::shutdown(fd(socket), SHUT_WR) == 0 ? confirm_end(fd(socket), until)
                                                          : Check(Err{system_error_text(errno)});
  if (!confirmed) abort_connection(std::move(socket));
  return confirmed;
}

void abort_connection(Socket socket) {
  if (!socket.is_open()) return;
  const linger abortive{1, 0};
  ::setsockopt(fd(socket), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
}

}  // namespace zorvu::platform

namespace zorvu::platform::attempt {

Begun begin_connect(const SocketAddress& address) {
  const int s = ::socket(system_family(address), SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_TCP);
  if (s < 0) {
    const bool spent = errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM;
    return {spent ? Start::no_socket : Start::failed, kNoSocket, errno};
  }
  sockaddr_storage storage;
  const auto length = static_cast<socklen_t>(to_system_address(address, storage));
  if (::connect(s, reinterpret_cast<const sockaddr*>(&storage), length) == 0) return {Start::connected, s, 0};
  if (errno == EINPROGRESS || errno == EINTR) return {Start::in_progress, s, 0};
  const int error = errno;
  ::close(s);
  return {Start::failed, kNoSocket, error};
}

// A decided connect shows as writable (or in error); SO_ERROR tells which way it went.
bool wait_connects(std::span<const NativeSocket> sockets, std::chrono::microseconds limit,
                   std::span<Outcome> outcomes) {
  std::vector<pollfd> polled;
  polled.reserve(sockets.size());
  for (const NativeSocket s : sockets) polled.push_back({static_cast<int>(s), POLLOUT, 0});
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
  const timespec wait{static_cast<time_t>(seconds.count()),
                      static_cast<long>(std::chrono::nanoseconds(limit - seconds).count())};
  if (::ppoll(polled.data(), polled.size(), &wait, nullptr) < 0) return errno == EINTR;
  for (std::size_t k = 0; k < polled.size(); ++k) {
    if (polled[k].revents == 0) continue;
    outcomes[k] = pending_error(polled[k].fd) == 0 ? Outcome::connected : Outcome::failed;
  }
  return true;
}

void close_socket(NativeSocket socket) { ::close(static_cast<int>(socket)); }

std::size_t most_in_flight() { return static_cast<std::size_t>(-1); }

}  // namespace zorvu::platform::attempt
