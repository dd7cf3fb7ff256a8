#include "support/steady_reader.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace zorvu::testing {

SteadyReader::SteadyReader(std::size_t bytes_per_second) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int small = 16 * 1024;  // a printer's small window
  ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 1) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot listen on loopback");
  port_ = ntohs(address.sin_port);
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  thread_ = std::thread([this, bytes_per_second] {
    // Waits for the connection, or for the owner giving up on it.
    pollfd first[] = {{listener_, POLLIN, 0}, {wake_, POLLIN, 0}};
    while (::poll(first, 2, -1) < 0 && errno == EINTR) {
    }
    if (first[1].revents != 0) return;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::uint8_t> chunk(4096);
    for (;;) {
      const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const auto allowed = static_cast<std::size_t>(elapsed * static_cast<double>(bytes_per_second));
      if (allowed <= received_.size()) {
        pollfd wake{wake_, POLLIN, 0};
        if (::poll(&wake, 1, 10) > 0) break;  // the printer's own pace, until the owner ends it
        continue;
      }
      const ssize_t n = ::recv(connection, chunk.data(), std::min(chunk.size(), allowed - received_.size()), 0);
      if (n <= 0) {
        orderly_ = n == 0;
        break;
      }
      received_.insert(received_.end(), chunk.begin(), chunk.begin() + n);
    }
    ::close(connection);
  });
}

SteadyReader::~SteadyReader() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
  if (thread_.joinable()) thread_.join();
  ::close(wake_);
  ::close(listener_);
}

const std::vector<std::uint8_t>& SteadyReader::finish() {
  if (thread_.joinable()) thread_.join();
  return received_;
}

}  // namespace zorvu::testing
