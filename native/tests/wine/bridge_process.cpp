#include "wine/bridge_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "support/process.h"

extern char** environ;

namespace zorvu::testing {
namespace {

std::string required_environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    throw std::runtime_error(std::string(name) + " is not set: run these tests with `make test-windows`");
  }
  return value;
}

constexpr const char* kWine64 = "/usr/lib/wine/wine64";

}  // namespace

BridgeProcess::BridgeProcess(const std::vector<std::string>& argv) {
  int to_child[2], from_child[2];
  if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const int error = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_child[0]);
  ::close(from_child[1]);
  input_ = to_child[1];
  output_ = from_child[0];
  if (error != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
  // A bridge that died must not end the tests with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
}

BridgeProcess::~BridgeProcess() {
  if (input_ >= 0) ::close(input_);
  if (pid_ > 0) stop_program(pid_);
  if (output_ >= 0) ::close(output_);
}

void BridgeProcess::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(input_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string BridgeProcess::call(std::string_view line, std::chrono::milliseconds timeout) {
  send(std::string(line) + "\n");
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto newline = pending_.find('\n');
    if (newline != std::string::npos) {
      std::string answer = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return answer;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd entry{output_, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(output_, buffer, sizeof buffer);
    if (n == 0) return {};
    if (n > 0) pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

int BridgeProcess::finish(std::chrono::milliseconds timeout) {
  ::close(input_);
  input_ = -1;
  const auto end = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

std::string wine_prefix() { return required_environment("WINEPREFIX"); }

std::vector<std::string> windows_command(const std::string& program) {
  return {kWine64, required_environment("ZORVU_WINDOWS_BUILD") + "/" + program};
}

std::vector<std::string> windows_bridge_command() { return windows_command("zorvu-bridge.exe"); }

std::vector<std::string> linux_bridge_command() { return {required_environment("ZORVU_LINUX_BRIDGE")}; }

int run_wine(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{kWine64};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run_program(argv);
}

}  // namespace zorvu::testing
