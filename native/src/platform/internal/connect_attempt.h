#pragma once
// The system's part of a connection attempt, under tcp_connect and connect_lanes: open a
// non-blocking socket and start its connect, wait on many such attempts at once, close. Each
// system implements it beside its sockets (net_<os>.cpp); what is done with the answers is
// platform-neutral.
#include <chrono>
#include <cstddef>
#include <span>

#include "platform/net.h"

namespace zorvu::platform::attempt {

enum class Start {
  connected,    // made at once (loopback may do that)
  in_progress,  // wait for it
  failed,       // refused at once; `error` says why
  no_socket,    // the system has no socket to spare right now; `error` says why
};

struct Begun {
  Start state = Start::failed;
  NativeSocket socket = kNoSocket;  // open when connected or in progress
  int error = 0;                    // the system's error code otherwise
};

// Opens a non-blocking socket that child processes do not inherit, and starts its connect.
Begun begin_connect(const SocketAddress& address);

enum class Outcome { pending, connected, failed };

// Waits until at least one of the attempts is decided or the limit passes, and sets each
// one's outcome. False when the wait itself failed. The limit is in microseconds: a wait
// rounded up to whole milliseconds would hold every attempt of a lane up to that much longer.
bool wait_connects(std::span<const NativeSocket> sockets, std::chrono::microseconds limit,
                   std::span<Outcome> outcomes);

void close_socket(NativeSocket socket);

// How many attempts one wait can hold.
std::size_t most_in_flight();

}  // namespace zorvu::platform::attempt
