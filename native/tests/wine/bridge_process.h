#pragma once
// A bridge program driven over its standard streams: the Linux zorvu-bridge, or the Windows
// zorvu-bridge.exe under wine (WINEPREFIX from the environment). One call is one line out and
// one line back.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace zorvu::testing {

class BridgeProcess {
 public:
  explicit BridgeProcess(const std::vector<std::string>& argv);
  ~BridgeProcess();
  BridgeProcess(const BridgeProcess&) = delete;
  BridgeProcess& operator=(const BridgeProcess&) = delete;

  // Sends the line as given plus a line feed and gives the next answer line without its line
  // feed, as raw bytes (a carriage return would stay in it). Empty when no answer came within
  // the time-out.
  std::string call(std::string_view line, std::chrono::milliseconds timeout = std::chrono::seconds(60));
  // Sends bytes without waiting for an answer.
  void send(std::string_view bytes);
  // Ends the input and gives the exit status (-1 when the program did not end by itself).
  int finish(std::chrono::milliseconds timeout = std::chrono::seconds(30));

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string pending_;
};

// The wine prefix of this run, and the programs under test, from the environment the suite's
// make target sets.
std::string wine_prefix();
// A program of the Windows build folder, run under wine.
std::vector<std::string> windows_command(const std::string& program);
std::vector<std::string> windows_bridge_command();
std::vector<std::string> linux_bridge_command();

// Runs a wine program (reg, wineserver ...) to its end; gives its exit status.
int run_wine(const std::vector<std::string>& arguments);

}  // namespace zorvu::testing
