#pragma once
// Loopback TCP peers for tests: a device that records every byte it receives and can greet,
// answer, reset or refuse to read; a listener whose backlog is full so connects time out;
// and a port where nothing listens. All bind 127.0.0.1 (or another address of 127.0.0.0/8,
// or ::1) on an ephemeral port, so parallel runs never meet; any other address is refused. A
// fixed port (a device's own) is only for a test in a network namespace of its own
// (support/network_namespace.h).
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zorvu::testing {

using std::chrono::milliseconds;

// A text's bytes, as a peer sends or records them.
inline std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// What the peer does with each connection it accepts.
struct PeerBehaviour {
  std::vector<std::uint8_t> greeting;      // sent as soon as the connection is accepted
  std::vector<std::uint8_t> reply;         // sent once reply_after bytes have arrived
  std::size_t reply_after = 1;
  bool close_after_reply = false;          // then shut its side down, as an HTTP server does
  std::optional<std::size_t> reset_after;  // abortive close once this many bytes have arrived
  bool never_read = false;                 // accept and hold the connection, reading nothing
  bool close_at_once = false;              // accept and close straight away, reading nothing
  int receive_buffer = 0;                  // SO_RCVBUF of accepted connections; 0 leaves the default

  // Records every byte until the client closes.
  static PeerBehaviour record() { return {}; }
  // Sends one status byte first, then records.
  static PeerBehaviour status_first(std::uint8_t status = 0x12);
  // Resets the connection once the given number of bytes has arrived.
  static PeerBehaviour resetting_after(std::size_t bytes);
  // Never reads, with a small receive buffer so that a sender stalls soon.
  static PeerBehaviour never_reading();
  // Closes every connection as soon as it is accepted.
  static PeerBehaviour closing_at_once();
  // Answers once `after` bytes have arrived (a status request, an identification, ...).
  static PeerBehaviour answering(std::size_t after, std::vector<std::uint8_t> reply, bool close_after = false);
};

struct PeerConnection {
  std::vector<std::uint8_t> bytes;  // everything received, in order
  bool client_closed = false;       // ended by the client's orderly close
  bool reset = false;               // ended by a reset, from either side
  bool ended = false;
};

class TcpPeer {
 public:
  explicit TcpPeer(PeerBehaviour behaviour = PeerBehaviour::record(), std::string bind_address = "127.0.0.1",
                   std::uint16_t port = 0);
  ~TcpPeer();
  TcpPeer(const TcpPeer&) = delete;
  TcpPeer& operator=(const TcpPeer&) = delete;

  const std::string& host() const { return host_; }
  std::uint16_t port() const { return port_; }

  // Waits until `count` connections have ended (or the time-out passes) and gives every
  // connection accepted so far, in order.
  std::vector<PeerConnection> wait_for_ended(std::size_t count = 1, milliseconds timeout = milliseconds(10000));
  // Every connection accepted so far, as it stands.
  std::vector<PeerConnection> connections() const;

 private:
  void run();

  PeerBehaviour behaviour_;
  std::string host_;
  std::uint16_t port_ = 0;
  int listener_ = -1;
  int wake_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<PeerConnection> connections_;
  std::thread thread_;
};

// A listener that never accepts and whose backlog is already full: connects to it time out
// instead of being refused.
class UnacceptingListener {
 public:
  explicit UnacceptingListener(std::string bind_address = "127.0.0.1", std::uint16_t port = 0);
  ~UnacceptingListener();
  UnacceptingListener(const UnacceptingListener&) = delete;
  UnacceptingListener& operator=(const UnacceptingListener&) = delete;

  const std::string& host() const { return host_; }
  std::uint16_t port() const { return port_; }

 private:
  std::string host_;
  std::uint16_t port_ = 0;
  int listener_ = -1;
  int filler_ = -1;
};

// A port held bound but not listening, so that connects are refused and no one else takes it.
class ClosedPort {
 public:
  explicit ClosedPort(std::string bind_address = "127.0.0.1");
  ~ClosedPort();
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;

  const std::string& host() const { return host_; }
  std::uint16_t port() const { return port_; }

 private:
  std::string host_;
  std::uint16_t port_ = 0;
  int socket_ = -1;
};

// Whether the machine has the IPv6 loopback address, for tests that need it.
bool ipv6_loopback_available();

// A deterministic stream of the given size that holds every byte value, line feeds included.
std::vector<std::uint8_t> pattern_bytes(std::size_t size);

}  // namespace zorvu::testing
