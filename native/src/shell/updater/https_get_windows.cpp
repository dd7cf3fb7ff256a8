// One HTTPS GET with WinHTTP: a secure request only, redirects never down to http, the
// server's certificate always verified by the system (WinHTTP's default; no check is ever
// switched off).
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "platform/deadline.h"
#include "platform/windows/wide_text.h"
#include "shell/updater/https_get.h"

namespace zorvu::updater {
namespace {

using platform::system_message;
using platform::widen;

struct CloseHandle {
  void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, CloseHandle>;

int bounded_ms(std::chrono::milliseconds value) {
  return static_cast<int>(std::clamp<std::int64_t>(value.count(), 1, 0x7fffffff));
}

std::optional<std::uint64_t> announced_length(HINTERNET request) {
  wchar_t text[32] = {};
  DWORD size = sizeof text;
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, text, &size,
                           WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  const std::string digits = platform::narrow(text);
  std::uint64_t length = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return length;
}

}  // namespace

Result<std::vector<std::uint8_t>> https_get(const HttpsGet& request) {
  if (!is_https_url(request.url)) return Err{"refusing " + request.url + ": only https addresses are allowed"};
  // The system's certificate store decides; a file of other authorities has no place in it.
  if (!request.ca_file.empty()) return Err{"unable to fetch " + request.url + ": a certificate file is not used on Windows"};
  const auto failed = [&](DWORD code) { return Err{"unable to fetch " + request.url + ": " + system_message(code)}; };
  const platform::Deadline whole(request.timeout.value_or(std::chrono::milliseconds::max()));
  const auto transfer_timed_out = [&] { return request.timeout && whole.remaining_ms() == 0; };

  std::wstring url = widen(request.url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts) || parts.nScheme != INTERNET_SCHEME_HTTPS) {
    return Err{"refusing " + request.url + ": only https addresses are allowed"};
  }
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
  path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);

  const Handle session(WinHttpOpen(L"zorvu-pos-updater", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                   WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return failed(GetLastError());
  const int connect_ms = request.connect_timeout ? bounded_ms(*request.connect_timeout) : 0;
  // A read that gets nothing for the low-speed window has been slower than any limit.
  const int receive_ms = request.low_speed_bytes > 0 && request.low_speed_window.count() > 0
                             ? bounded_ms(request.low_speed_window)
                             : (request.timeout ? bounded_ms(*request.timeout) : 0);
  WinHttpSetTimeouts(session.get(), connect_ms, connect_ms, receive_ms, receive_ms);

  const Handle connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
  if (!connection) return failed(GetLastError());
  const Handle get(WinHttpOpenRequest(connection.get(), L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE));
  if (!get) return failed(GetLastError());
  DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
  WinHttpSetOption(get.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
  DWORD redirects = 5;
  WinHttpSetOption(get.get(), WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects, sizeof redirects);

  if (!WinHttpSendRequest(get.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
      !WinHttpReceiveResponse(get.get(), nullptr)) {
    return failed(GetLastError());
  }
  DWORD status = 0;
  DWORD status_size = sizeof status;
  if (!WinHttpQueryHeaders(get.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                           &status, &status_size, WINHTTP_NO_HEADER_INDEX)) {
    return failed(GetLastError());
  }
  if (status < 200 || status > 299) return Err{request.url + " answered HTTP " + std::to_string(status)};

  const auto too_long = [&] { return Err{request.url + " answered more than " + std::to_string(request.max_bytes) + " bytes"}; };
  const auto announced = announced_length(get.get());
  // An announced length over the cap fails before any byte.
  if (announced && *announced > request.max_bytes) return too_long();
  if (request.on_start) request.on_start(announced);

  std::vector<std::uint8_t> body;
  std::vector<std::uint8_t> piece(64 * 1024);
  auto window_start = std::chrono::steady_clock::now();
  std::uint64_t window_bytes = 0;
  for (;;) {
    DWORD read = 0;
    if (!WinHttpReadData(get.get(), piece.data(), static_cast<DWORD>(piece.size()), &read)) {
      if (transfer_timed_out()) return Err{"unable to fetch " + request.url + ": the transfer timed out"};
      return failed(GetLastError());
    }
    if (read == 0) break;
    if (read > request.max_bytes - body.size()) return too_long();
    body.insert(body.end(), piece.begin(), piece.begin() + read);
    if (request.on_chunk) request.on_chunk(read);
    if (transfer_timed_out()) return Err{"unable to fetch " + request.url + ": the transfer timed out"};
    if (request.low_speed_bytes > 0 && request.low_speed_window.count() > 0) {
      window_bytes += read;
      const auto now = std::chrono::steady_clock::now();
      if (now - window_start >= request.low_speed_window) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - window_start).count();
        if (window_bytes < request.low_speed_bytes * static_cast<std::uint64_t>(std::max<std::int64_t>(1, seconds))) {
          return Err{"unable to fetch " + request.url + ": the transfer was slower than " +
                     std::to_string(request.low_speed_bytes) + " bytes per second"};
        }
        window_start = now;
        window_bytes = 0;
      }
    }
  }
  return body;
}

}  // namespace zorvu::updater
