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

const std::string& program_path() {
  static const std::string path = [] {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
  }();
  return path;
}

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
  const std::string target = program_path.empty() ? platform::program_path() : program_path;
  if (target.empty()) return Err{"the running program's file is unknown"};
  // Only the program file itself is replaced: never a name that merely points at it, and never
  // a file the install would be the first to create.
  struct stat current{};
  if (lstat(target.c_str(), &current) != 0) return failure("the program file " + target + " cannot be read");
  if (!S_ISREG(current.st_mode)) return Err{target + " is not the program file (not a regular file)"};
  const mode_t mode = current.st_mode & 07777;
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);

  // The new file is made in the program's own folder so that the rename stays on one file
  // system and is atomic: the program is either the old or the new file, never half of one.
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
