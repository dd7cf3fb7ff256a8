// Win32 COM ports behind platform/serial.h. A port name is "COM3" (or a device path
// "\\.\COM10"); it is opened as a device, set to 8N1 without flow control at the baud rate,
// and each write is bounded by the port's time-out.
#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/serial.h"
#include "platform/windows/wide_text.h"

namespace zorvu::platform {
namespace {

constexpr std::array<std::uint32_t, 9> kBaudRates{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400};

HANDLE handle_of(const SerialDevice& device) { return reinterpret_cast<HANDLE>(device.handle()); }

Err last_error() { return Err{system_message(GetLastError())}; }

DWORD bounded_ms(Milliseconds timeout) {
  const auto ms = timeout.count();
  // MAXDWORD in a total time-out means "no time-out" for some drivers; stay below it.
  if (ms <= 0) return 1;
  return ms >= static_cast<long long>(MAXDWORD) ? MAXDWORD - 1 : static_cast<DWORD>(ms);
}

}  // namespace

SerialDevice::SerialDevice(SerialDevice&& other) noexcept : handle_(other.handle_), timeout_(other.timeout_) {
  other.handle_ = kNoPort;
}

SerialDevice& SerialDevice::operator=(SerialDevice&& other) noexcept {
  if (this != &other) {
    if (is_open()) CloseHandle(handle_of(*this));
    handle_ = other.handle_;
    timeout_ = other.timeout_;
    other.handle_ = kNoPort;
  }
  return *this;
}

SerialDevice::~SerialDevice() {
  if (is_open()) CloseHandle(handle_of(*this));
}

Result<SerialDevice> serial_open(std::string_view port_name, std::uint32_t baud_rate, Milliseconds timeout) {
  if (std::find(kBaudRates.begin(), kBaudRates.end(), baud_rate) == kBaudRates.end()) {
    return Err{"unsupported baud rate " + std::to_string(baud_rate)};
  }
  if (port_name.empty() || port_name.find('\0') != std::string_view::npos) return Err{"not a serial port"};
  // The device namespace reaches every COM port, COM10 and above included. Nothing is created.
  const std::wstring path = port_name.starts_with("\\\\.\\") ? widen(port_name) : L"\\\\.\\" + widen(port_name);
  const HANDLE port = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (port == INVALID_HANDLE_VALUE) return last_error();
  SerialDevice device(reinterpret_cast<NativePort>(port), timeout);

  // Only a communications device has a line state: a file or a pipe never receives printer
  // bytes.
  DCB line{};
  line.DCBlength = sizeof line;
  if (GetFileType(port) != FILE_TYPE_CHAR || !GetCommState(port, &line)) return Err{"not a serial port"};
  line.BaudRate = baud_rate;
  line.ByteSize = 8;
  line.Parity = NOPARITY;
  line.StopBits = ONESTOPBIT;
  line.fBinary = TRUE;
  line.fParity = FALSE;
  line.fOutxCtsFlow = FALSE;
  line.fOutxDsrFlow = FALSE;
  line.fDtrControl = DTR_CONTROL_ENABLE;
  line.fDsrSensitivity = FALSE;
  line.fOutX = FALSE;
  line.fInX = FALSE;
  line.fErrorChar = FALSE;
  line.fNull = FALSE;
  line.fRtsControl = RTS_CONTROL_ENABLE;
  line.fAbortOnError = FALSE;
  if (!SetCommState(port, &line)) return last_error();

  // A write returns once its bytes are taken or the time-out passes; reads never wait.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.WriteTotalTimeoutConstant = bounded_ms(timeout);
  if (!SetCommTimeouts(port, &timeouts)) return last_error();
  return device;
}

Check serial_write_all(SerialDevice& device, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
    DWORD wrote = 0;
    if (!WriteFile(handle_of(device), bytes.data() + written, piece, &wrote, nullptr)) return last_error();
    // A write that took nothing ran out its time-out.
    if (wrote == 0) return Err{"write timed out after " + describe_duration(device.timeout())};
    written += wrote;
  }
  return pass();
}

}  // namespace zorvu::platform
