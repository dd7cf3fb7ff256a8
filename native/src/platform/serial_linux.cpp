// termios behind platform/serial.h. A port name is a device path (/dev/ttyUSB0, /dev/pts/3);
// libserialport is not used for opening because it cannot open a pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>

#include "platform/linux/posix_wait.h"
#include "platform/serial.h"

namespace zorvu::platform {
namespace {

std::optional<speed_t> speed_of(std::uint32_t baud_rate) {
  switch (baud_rate) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return std::nullopt;
  }
}

// Whether the device number belongs to a terminal driver the kernel lists. Checked before the
// open, because opening some other character devices acts on its own (a watchdog arms).
// Without the list, the isatty check after the open still decides.
bool listed_as_terminal(dev_t device) {
  std::ifstream drivers("/proc/tty/drivers");
  if (!drivers) return true;
  std::string line;
  while (std::getline(drivers, line)) {
    std::istringstream fields(line);
    std::string name, path, range;
    unsigned major_number = 0;
    if (!(fields >> name >> path >> major_number >> range) || major_number != major(device)) continue;
    unsigned first = 0, last = 0;
    const auto dash = range.find('-');
    try {
      first = static_cast<unsigned>(std::stoul(range.substr(0, dash)));
      last = dash == std::string::npos ? first : static_cast<unsigned>(std::stoul(range.substr(dash + 1)));
    } catch (const std::exception&) {
      continue;
    }
    if (minor(device) >= first && minor(device) <= last) return true;
  }
  return false;
}

int fd(const SerialDevice& device) { return static_cast<int>(device.handle()); }

}  // namespace

SerialDevice::SerialDevice(SerialDevice&& other) noexcept : handle_(other.handle_), timeout_(other.timeout_) {
  other.handle_ = kNoPort;
}

SerialDevice& SerialDevice::operator=(SerialDevice&& other) noexcept {
  if (this != &other) {
    if (is_open()) ::close(static_cast<int>(handle_));
    handle_ = other.handle_;
    timeout_ = other.timeout_;
    other.handle_ = kNoPort;
  }
  return *this;
}

SerialDevice::~SerialDevice() {
  if (is_open()) ::close(static_cast<int>(handle_));
}

Result<SerialDevice> serial_open(std::string_view port_name, std::uint32_t baud_rate, Milliseconds timeout) {
  const auto speed = speed_of(baud_rate);
  if (!speed) return Err{"unsupported baud rate " + std::to_string(baud_rate)};
  const std::string path(port_name);
  if (path.find('\0') != std::string::npos) return Err{"not a terminal device"};

  // Refuse anything that is not a character device before opening it: a regular file or a
  // FIFO must never receive printer bytes, and nothing is ever created.
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return Err{system_error_text(errno)};
  if (!S_ISCHR(info.st_mode) || !listed_as_terminal(info.st_rdev)) return Err{"not a terminal device"};

  // Non-blocking, so that neither the open nor a write waits on modem lines or a stalled
  // device beyond the time-out.
  const int descriptor = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return Err{system_error_text(errno)};
  SerialDevice device(descriptor, timeout);
  if (!::isatty(descriptor)) return Err{"not a terminal device"};

  termios settings;
  if (::tcgetattr(descriptor, &settings) != 0) return Err{system_error_text(errno)};
  // Raw bytes: without this a line feed would leave as CR LF and a 0x11 could pause output.
  ::cfmakeraw(&settings);
  settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  settings.c_cflag |= CS8 | CLOCAL | CREAD;
  settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  if (::cfsetispeed(&settings, *speed) != 0 || ::cfsetospeed(&settings, *speed) != 0) {
    return Err{system_error_text(errno)};
  }
  if (::tcsetattr(descriptor, TCSANOW, &settings) != 0) return Err{system_error_text(errno)};
  return device;
}

Check serial_write_all(SerialDevice& device, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd(device), bytes.data() + written, bytes.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return Err{"failed to write whole buffer"};
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return Err{system_error_text(errno)};
    const auto ready = wait_for(fd(device), POLLOUT, Deadline(device.timeout()));
    if (ready == Readiness::timed_out) return Err{"write timed out after " + describe_duration(device.timeout())};
    if (ready == Readiness::failed) return Err{system_error_text(errno)};
  }
  return pass();
}

}  // namespace zorvu::platform
