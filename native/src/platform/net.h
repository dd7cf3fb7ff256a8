#pragma once
// TCP sockets as the hardware bodies need them: literal addresses only (a host name is never
// resolved), a connect bounded by a time-out, sends and reads bounded by time-outs, and an
// orderly close that lets the peer receive the whole stream.
//
// Failures come back as the system's own description ("Connection refused", "connection
// timed out", ...); the callers put it into their sentences.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/deadline.h"
#include "platform/timeouts.h"

namespace zorvu::platform {

// A literal socket address: IPv4 or IPv6, in network byte order, and a port.
struct SocketAddress {
  enum class Family { ipv4, ipv6 };
  Family family = Family::ipv4;
  std::array<std::uint8_t, 16> address{};  // IPv4 uses the first four bytes
  std::uint16_t port = 0;
};

// Which literal forms an address text may take.
enum class AddressForms {
  ipv4_only,     // "192.168.1.50:9100"
  ipv4_or_ipv6,  // also "[fe80::1]:9100"
};

// Reads "a.b.c.d:port" (and "[v6]:port" when allowed). Strict: dotted decimal with four parts
// only, no octal or shortened forms, a port of 0 to 65535 in plain decimal.
std::optional<SocketAddress> parse_socket_address(std::string_view text, AddressForms forms);

// The system's handle of a socket, wide enough for a descriptor or a Winsock SOCKET.
using NativeSocket = std::intptr_t;
inline constexpr NativeSocket kNoSocket = -1;

// An open TCP connection. Move-only; destroying it closes the socket at once.
class Socket {
 public:
  Socket() = default;
  explicit Socket(NativeSocket handle) : handle_(handle) {}
  Socket(Socket&& other) noexcept : handle_(other.release()) {}
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket();

  bool is_open() const { return handle_ != kNoSocket; }
  NativeSocket handle() const { return handle_; }
  NativeSocket release();

 private:
  NativeSocket handle_ = kNoSocket;
};

// Connects within the time-out. On failure the description is the system's text, or
// "connection timed out" when the time-out passed.
Result<Socket> tcp_connect(const SocketAddress& address, Milliseconds timeout);

// Hands over every byte. Each wait for the socket to take more is bounded by the stall
// time-out, counted from the last byte the peer acknowledged (a peer that stops reading fails
// the send rather than blocking for ever), and the whole send by `until`; a reset peer is a
// failure, never a signal. Descriptions: the system's text, "failed to write whole buffer"
// for a send that takes nothing, "send timed out after {}" with the stall time-out, or "the
// device did not take the whole stream within {}" with the overall bound.
Check send_all(Socket& socket, std::span<const std::uint8_t> bytes, Milliseconds stall_timeout,
               const Deadline& until = Deadline::never());

// Reads what has arrived, waiting at most the time-out for the first byte. Gives the count
// read; 0 means the peer closed its side. A time-out is a failure described as
// "receive timed out after {}".
Result<std::size_t> read_some(Socket& socket, std::span<std::uint8_t> buffer, Milliseconds timeout);

// Ends a send the orderly way and tells whether the peer took it: shuts the write side, reads
// and lets go what the peer still sends (unread input at close would reset the connection),
// and passes only once the peer has acknowledged every byte and closed its side without a
// reset. Fails with the system's text for a reset and, when `until` passes, "the device did
// not take the whole stream within {}" or "the device did not confirm the end of the stream
// within {}". The socket is closed on every path out; after a failure abortively, so that a
// device that is given up on gets no stale tail later.
Check finish_send(Socket socket, const Deadline& until);

// Closes at once with a reset: nothing still queued goes out.
void abort_connection(Socket socket);

}  // namespace zorvu::platform
