#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "platform/installer.h"

namespace zorvu::platform {
namespace {

Err failure(const std::string& what) {
  return Err{what + ": " + std::strerror(errno)};
}

std::string running_program() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  return std::string(path, static_cast<std::size_t>(length));
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(wrote));
  }
  return true;
}

}  // namespace

std::string package_target() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#else
  return "linux-unknown";
#endif
}

Check install_package(std::span<const std::uint8_t> bytes, const std::string&, const std::string&,
                      const std::string& program_path) {
  const std::string target = program_path.empty() ? running_program() : program_path;
  if (target.empty()) return failure("the running program's path is unknown");
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);

  // The new file is made in the program's own folder so that the rename stays on one file
  // system and is atomic: the program is either the old or the new file, never half of one.
  mode_t mode = 0755;
  struct stat current{};
  if (stat(target.c_str(), &current) == 0) mode = current.st_mode & 07777;
  std::string temp = target + ".update-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return failure("cannot create a file in " + folder);
  bool written = write_all(fd, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  int saved = errno;
  if (close(fd) != 0 && written) {
    written = false;
    saved = errno;
  }
  if (!written) {
    errno = saved;
    const Err error = failure("cannot write " + temp);
    unlink(temp.c_str());
    return error;
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    const Err error = failure("cannot replace " + target);
    unlink(temp.c_str());
    return error;
  }
  // Make the rename itself durable.
  if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return pass();
}

}  // namespace zorvu::platform
