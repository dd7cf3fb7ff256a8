#include "support/tcp_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zorvu::testing {
namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// A loopback address with a port, IPv4 (127.0.0.0/8) or IPv6 (::1). Tests only ever touch
// loopback; anything else is a mistake in the test.
struct Loopback {
  sockaddr_storage storage{};
  socklen_t length = 0;
  int family = AF_INET;
};

Loopback loopback_address(const std::string& host, std::uint16_t port) {
  Loopback address;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
    if (!IN6_IS_ADDR_LOOPBACK(&v6)) throw std::runtime_error("not a loopback address: " + host);
    auto& sa = reinterpret_cast<sockaddr_in6&>(address.storage);
    sa.sin6_family = AF_INET6;
    sa.sin6_port = htons(port);
    sa.sin6_addr = v6;
    address.length = sizeof sa;
    address.family = AF_INET6;
    return address;
  }
  auto& sa = reinterpret_cast<sockaddr_in&>(address.storage);
  sa.sin_family = AF_INET;
  sa.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &sa.sin_addr) != 1) throw std::runtime_error("not an IP literal: " + host);
  if ((ntohl(sa.sin_addr.s_addr) >> 24) != 127) throw std::runtime_error("not a loopback address: " + host);
  address.length = sizeof sa;
  return address;
}

const sockaddr* as_sockaddr(const Loopback& address) { return reinterpret_cast<const sockaddr*>(&address.storage); }

// A socket bound to host on the given port, or an ephemeral one when it is 0; gives the port.
int bound_socket(const std::string& host, int receive_buffer, std::uint16_t& port) {
  const Loopback address = loopback_address(host, port);
  const int fd = ::socket(address.family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) fail("socket");
  if (receive_buffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
  // A fixed port may still hold connections of an earlier test in TIME_WAIT.
  const int reuse = 1;
  if (port != 0) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  if (::bind(fd, as_sockaddr(address), address.length) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    fail("bind " + host);
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  port = ntohs(address.family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                          : reinterpret_cast<sockaddr_in&>(bound).sin_port);
  return fd;
}

void reset_and_close(int fd) {
  const linger abortive{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
  ::close(fd);
}

// One accepted connection as the peer's loop sees it.
struct Live {
  int fd = -1;
  std::size_t index = 0;  // into connections_
  std::vector<std::uint8_t> output;
  std::size_t output_sent = 0;
  bool replied = false;
  bool write_shut = false;
};

}  // namespace

PeerBehaviour PeerBehaviour::status_first(std::uint8_t status) {
  PeerBehaviour behaviour;
  behaviour.greeting = {status};
  return behaviour;
}

PeerBehaviour PeerBehaviour::resetting_after(std::size_t bytes) {
  PeerBehaviour behaviour;
  behaviour.reset_after = bytes;
  return behaviour;
}

PeerBehaviour PeerBehaviour::never_reading() {
  PeerBehaviour behaviour;
  behaviour.never_read = true;
  behaviour.receive_buffer = 4096;
  return behaviour;
}

PeerBehaviour PeerBehaviour::closing_at_once() {
  PeerBehaviour behaviour;
  behaviour.close_at_once = true;
  return behaviour;
}

PeerBehaviour PeerBehaviour::answering(std::size_t after, std::vector<std::uint8_t> reply, bool close_after) {
  PeerBehaviour behaviour;
  behaviour.reply = std::move(reply);
  behaviour.reply_after = after;
  behaviour.close_after_reply = close_after;
  return behaviour;
}

TcpPeer::TcpPeer(PeerBehaviour behaviour, std::string bind_address, std::uint16_t port)
    : behaviour_(std::move(behaviour)), host_(std::move(bind_address)), port_(port) {
  // Set before listen, so accepted connections inherit it and advertise a small window.
  listener_ = bound_socket(host_, behaviour_.receive_buffer, port_);
  if (::listen(listener_, 16) != 0) fail("listen");
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0) fail("eventfd");
  thread_ = std::thread([this] { run(); });
}

TcpPeer::~TcpPeer() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
  thread_.join();
  ::close(wake_);
  ::close(listener_);
}

std::vector<PeerConnection> TcpPeer::wait_for_ended(std::size_t count, milliseconds timeout) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [&] {
    std::size_t ended = 0;
    for (const auto& c : connections_) ended += c.ended ? 1 : 0;
    return ended >= count;
  });
  return connections_;
}

std::vector<PeerConnection> TcpPeer::connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

void TcpPeer::run() {
  std::vector<Live> live;
  auto update = [&](auto&& change) {
    {
      std::lock_guard lock(mutex_);
      change();
    }
    changed_.notify_all();
  };
  auto end = [&](Live& connection, bool client_closed, bool reset) {
    if (reset) {
      reset_and_close(connection.fd);
    } else {
      ::close(connection.fd);
    }
    connection.fd = -1;
    update([&] {
      auto& record = connections_[connection.index];
      record.client_closed = client_closed;
      record.reset = reset;
      record.ended = true;
    });
  };

  for (;;) {
    std::vector<pollfd> polled{{wake_, POLLIN, 0}, {listener_, POLLIN, 0}};
    for (const auto& connection : live) {
      short events = 0;
      if (!behaviour_.never_read) events |= POLLIN;
      if (connection.output_sent < connection.output.size()) events |= POLLOUT;
      polled.push_back({connection.fd, events, 0});
    }
    if (::poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (polled[0].revents != 0) break;

    for (std::size_t i = 0; i + 2 < polled.size(); ++i) {
      Live& connection = live[i];
      const short revents = polled[i + 2].revents;
      if (revents == 0) continue;

      if (revents & POLLOUT) {
        const ssize_t n = ::send(connection.fd, connection.output.data() + connection.output_sent,
                                 connection.output.size() - connection.output_sent, MSG_NOSIGNAL);
        if (n > 0) connection.output_sent += static_cast<std::size_t>(n);
        if (connection.replied && behaviour_.close_after_reply && !connection.write_shut &&
            connection.output_sent == connection.output.size()) {
          ::shutdown(connection.fd, SHUT_WR);
          connection.write_shut = true;
        }
      }
      if (behaviour_.never_read) {
        if (revents & (POLLERR | POLLHUP)) end(connection, false, true);
        continue;
      }
      if (!(revents & (POLLIN | POLLERR | POLLHUP))) continue;

      std::uint8_t buffer[65536];
      const ssize_t n = ::recv(connection.fd, buffer, sizeof buffer, 0);
      if (n < 0) {
        if (errno == EAGAIN || errno == EINTR) continue;
        end(connection, false, true);
        continue;
      }
      if (n == 0) {
        end(connection, true, false);
        continue;
      }
      std::size_t total = 0;
      update([&] {
        auto& bytes = connections_[connection.index].bytes;
        bytes.insert(bytes.end(), buffer, buffer + n);
        total = bytes.size();
      });
      if (behaviour_.reset_after && total >= *behaviour_.reset_after) {
        end(connection, false, true);
        continue;
      }
      if (!behaviour_.reply.empty() && !connection.replied && total >= behaviour_.reply_after) {
        connection.replied = true;
        connection.output.insert(connection.output.end(), behaviour_.reply.begin(), behaviour_.reply.end());
      }
    }
    std::erase_if(live, [](const Live& connection) { return connection.fd < 0; });
    if (polled[1].revents & POLLIN) {
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd >= 0) {
        Live connection;
        connection.fd = fd;
        connection.output = behaviour_.greeting;
        update([&] {
          connection.index = connections_.size();
          connections_.emplace_back();
        });
        live.push_back(std::move(connection));
        if (behaviour_.close_at_once) {
          end(live.back(), false, false);
          live.pop_back();
        }
      }
    }

  }
  for (auto& connection : live) ::close(connection.fd);
}

UnacceptingListener::UnacceptingListener(std::string bind_address, std::uint16_t port)
    : host_(std::move(bind_address)), port_(port) {
  listener_ = bound_socket(host_, 0, port_);
  // A backlog of 0 holds one connection; the filler takes it, so later SYNs go unanswered.
  if (::listen(listener_, 0) != 0) fail("listen");
  const Loopback address = loopback_address(host_, port_);
  filler_ = ::socket(address.family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (::connect(filler_, as_sockaddr(address), address.length) != 0) fail("connect filler");
}

UnacceptingListener::~UnacceptingListener() {
  ::close(filler_);
  ::close(listener_);
}

ClosedPort::ClosedPort(std::string bind_address) : host_(std::move(bind_address)) {
  socket_ = bound_socket(host_, 0, port_);
}

ClosedPort::~ClosedPort() { ::close(socket_); }

bool ipv6_loopback_available() {
  const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const Loopback address = loopback_address("::1", 0);
  const bool bound = ::bind(fd, as_sockaddr(address), address.length) == 0;
  ::close(fd);
  return bound;
}

std::vector<std::uint8_t> pattern_bytes(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  std::uint32_t state = 0x9E3779B9u;
  for (std::size_t i = 0; i < size; ++i) {
    // Every value appears early on (the first 256 bytes count up), then a cheap scramble.
    if (i < 256) {
      bytes[i] = static_cast<std::uint8_t>(i);
      continue;
    }
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    bytes[i] = static_cast<std::uint8_t>(state);
  }
  return bytes;
}

}  // namespace zorvu::testing
