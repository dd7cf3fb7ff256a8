#pragma once
// A pseudo-terminal pair standing in for a serial port: the slave's path is the port name a
// test hands to the channel, and the test reads what arrives on the master. The slave starts
// in the kernel's default (cooked) settings, so a channel that forgets to switch the line to
// raw shows up as changed bytes.
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorvu::testing {

class PseudoTerminal {
 public:
  PseudoTerminal();
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // The slave's device path, e.g. /dev/pts/7.
  const std::string& port_name() const { return port_name_; }

  // Reads from the master until `count` bytes have arrived or the time-out passes; gives what
  // arrived.
  std::vector<std::uint8_t> read(std::size_t count,
                                 std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
  // Everything readable right now, without waiting.
  std::vector<std::uint8_t> read_available();

  // The line settings of the slave as the last user left them.
  termios settings() const;

  int master() const { return master_; }

 private:
  int master_ = -1;
  int slave_ = -1;  // held open so the line keeps its settings and never hangs up between users
  std::string port_name_;
};

}  // namespace zorvu::testing
