#include <gtest/gtest.h>
#include <termios.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "hardware/channels/channels.h"
#include "support/process.h"
#include "support/pseudo_terminal.h"
#include "support/tcp_peer.h"
#include "support/temp_dir.h"

namespace zorvu {
namespace {

using testing::PseudoTerminal;
using testing::TempDir;
using testing::pattern_bytes;

std::string outcome(const Check& check) { return check.ok() ? "" : check.error(); }

TEST(SerialWrite, BytesArriveUnchanged) {
  PseudoTerminal pty;
  // Line feeds, carriage returns, XON/XOFF and interrupt characters all pass as data.
  auto bytes = pattern_bytes(8000);
  const std::vector<std::uint8_t> line{'T', 'o', 't', 'a', 'l', 0x0A, 0x0D, 0x0A, 0x11, 0x13, 0x03, 0x1B, 0x64, 0x03};
  bytes.insert(bytes.begin(), line.begin(), line.end());
  EXPECT_EQ(outcome(system_channels().serial_write(pty.port_name(), 9600, 5000, bytes)), "");
  const auto received = pty.read(bytes.size());
  EXPECT_EQ(received, bytes);
  EXPECT_TRUE(pty.read_available().empty()) << "more bytes than were sent";
}

TEST(SerialPort, OpensRaw8N1WithoutFlowControlAtTheBaudRate) {
  const std::pair<std::uint32_t, speed_t> rates[] = {{1200, B1200}, {9600, B9600}, {115200, B115200}, {230400, B230400}};
  for (const auto& [baud, speed] : rates) {
    PseudoTerminal pty;
    auto port = open_serial_port(pty.port_name(), baud, 2000);
    ASSERT_TRUE(port.ok()) << port.error();
    const termios line = pty.settings();
    EXPECT_EQ(cfgetospeed(&line), speed) << baud;
    EXPECT_EQ(cfgetispeed(&line), speed) << baud;
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(line.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  }
}

TEST(SerialPort, IsClosedOnEveryPathOut) {
  PseudoTerminal pty;
  TempDir dir;
  const auto before = testing::count_open_descriptors();
  {
    auto port = open_serial_port(pty.port_name(), 9600, 2000);
    ASSERT_TRUE(port.ok());
    EXPECT_EQ(testing::count_open_descriptors(), before + 1);
  }
  EXPECT_EQ(testing::count_open_descriptors(), before);
  // The longest time-out a caller can pass is no trouble either.
  EXPECT_EQ(outcome(serial_write(pty.port_name(), 9600, std::numeric_limits<std::uint64_t>::max(),
                                 std::vector<std::uint8_t>{'o', 'k'})),
            "");
  EXPECT_EQ(pty.read(2), (std::vector<std::uint8_t>{'o', 'k'}));
  EXPECT_FALSE(serial_write(pty.port_name(), 9600, 100, pattern_bytes(256 * 1024)).ok());
  EXPECT_FALSE(serial_write("/dev/null", 9600, 100, pattern_bytes(1)).ok());
  EXPECT_FALSE(serial_write(pty.port_name(), 14400, 100, pattern_bytes(1)).ok());
  EXPECT_EQ(testing::count_open_descriptors(), before);
}

TEST(SerialWrite, ADeviceThatStopsTakingBytesFailsAtTheTimeOut) {
  PseudoTerminal pty;  // its master is never read, so the line fills up
  EXPECT_EQ(outcome(serial_write(pty.port_name(), 9600, 200, pattern_bytes(256 * 1024))),
            "Serial write to '" + pty.port_name() + "' failed: write timed out after 200 ms");
}

TEST(SerialPort, RefusesWhatIsNotATerminalAndCreatesNothing) {
  TempDir dir;
  const auto file = (dir / "printer.txt").string();
  std::ofstream(file) << "keep";
  const auto missing = (dir / "ttyUSB9").string();
  struct Case {
    std::string name;
    std::string description;
  };
  const Case cases[] = {
      {file, "not a terminal device"},
      {dir.path().string(), "not a terminal device"},
      {"/dev/null", "not a terminal device"},
      {missing, "No such file or directory"},
      {"COM3", "No such file or directory"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcome(serial_write(c.name, 9600, 2000, pattern_bytes(64))),
              "Cannot open serial port '" + c.name + "': " + c.description);
    const auto port = open_serial_port(c.name, 9600, 2000);
    ASSERT_FALSE(port.ok()) << c.name;
    EXPECT_EQ(port.error(), "Cannot open " + c.name + ": " + c.description);
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(std::filesystem::exists("COM3"));
  std::ifstream kept(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
}

}  // namespace
}  // namespace zorvu
