// Hands over to the Windows installer. Compiled only for Windows.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/installer.h"
#include "platform/windows/wide_text.h"

namespace zorvu::platform {
namespace {

Err failure(const std::string& what) {
  return Err{what + ": " + system_message(GetLastError())};
}

bool ends_with(const std::string& text, const char* suffix) {
  const std::string s(suffix);
  if (text.size() < s.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - s.size() + i])) != s[i]) return false;
  return true;
}

// The installer's switches for each mode; both kinds start the program again when done.
std::wstring msi_switches(const std::string& mode) {
  const wchar_t* ui = mode == "quiet" ? L"/quiet" : mode == "basicUi" ? L"/qb" : L"/passive";
  return std::wstring(ui) + L" AUTOLAUNCHAPP=True";
}

std::wstring exe_switches(const std::string& mode) {
  const wchar_t* ui = mode == "quiet" ? L"/S " : mode == "basicUi" ? L"" : L"/P ";
  return std::wstring(ui) + L"/UPDATE";
}

}  // namespace

const std::string& program_path() {
  static const std::string path = [] {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
      if (length == 0) return std::string();
      if (length < buffer.size()) {
        buffer.resize(length);
        break;
      }
      buffer.resize(buffer.size() * 2);
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, buffer.data(), static_cast<int>(buffer.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, buffer.data(), static_cast<int>(buffer.size()), out.data(), size, nullptr, nullptr);
    return out;
  }();
  return path;
}

std::string package_target() {
#if defined(_M_ARM64)
  return "windows-aarch64";
#else
  return "windows-x86_64";
#endif
}

Check install_package(std::span<const std::uint8_t> bytes, const std::string& file_name,
                      const std::string& install_mode, const std::string&) {
  const bool msi = ends_with(file_name, ".msi");
  if (!msi && !ends_with(file_name, ".exe"))
    return Err{file_name + " is neither an .msi nor an .exe installer"};

  wchar_t temp[MAX_PATH + 1];
  const DWORD temp_length = GetTempPathW(MAX_PATH + 1, temp);
  if (temp_length == 0 || temp_length > MAX_PATH) return failure("no temporary folder");
  const std::wstring path = std::wstring(temp, temp_length) + widen(file_name);

  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failure("cannot create " + file_name);
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD wrote = 0;
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!WriteFile(file, bytes.data() + done, piece, &wrote, nullptr) || wrote == 0) {
      CloseHandle(file);
      return failure("cannot write " + file_name);
    }
    done += wrote;
  }
  if (!CloseHandle(file)) return failure("cannot write " + file_name);

  // Windows forbids quotes in file names, so quoting the path is enough.
  std::wstring command = msi ? L"msiexec.exe /i \"" + path + L"\" " + msi_switches(install_mode)
                             : L"\"" + path + L"\" " + exe_switches(install_mode);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return failure("cannot start the installer");
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // The installer replaces this program's files, so the program gets out of its way.
  std::exit(0);
}

}  // namespace zorvu::platform
