#pragma once
// A slow printer on loopback: takes one connection and reads it at a steady pace, with a
// small receive window so that the sender's queue holds the rest, until the sender closes or
// resets. Everything read is kept.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace zorvu::testing {

class SteadyReader {
 public:
  explicit SteadyReader(std::size_t bytes_per_second);
  ~SteadyReader();
  SteadyReader(const SteadyReader&) = delete;
  SteadyReader& operator=(const SteadyReader&) = delete;

  std::string host() const { return "127.0.0.1"; }
  std::uint16_t port() const { return port_; }
  // Everything read, once the connection has ended.
  const std::vector<std::uint8_t>& finish();
  // Whether the connection ended with the sender's orderly close (not a reset); after finish.
  bool closed_orderly() const { return orderly_; }

 private:
  int listener_ = -1;
  int wake_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::vector<std::uint8_t> received_;
  bool orderly_ = false;
};

}  // namespace zorvu::testing
