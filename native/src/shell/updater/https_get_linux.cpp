// One HTTPS GET with libcurl.
#include "shell/updater/https_get.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace zorvu::updater {
namespace {

struct Transfer {
  const HttpsGet& request;
  CURL* curl;
  std::vector<std::uint8_t> body;
  bool started = false;
  bool too_long = false;

  void start() {
    if (started) return;
    started = true;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    std::optional<std::uint64_t> announced;
    if (length >= 0) announced = static_cast<std::uint64_t>(length);
    if (request.on_start) request.on_start(announced);
  }
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (length > transfer.request.max_bytes - transfer.body.size()) {
    transfer.too_long = true;
    return 0;  // ends the transfer with a write error
  }
  transfer.start();
  transfer.body.insert(transfer.body.end(), data, data + length);
  if (transfer.request.on_chunk && length > 0) transfer.request.on_chunk(length);
  return length;
}

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

Result<std::vector<std::uint8_t>> https_get(const HttpsGet& request) {
  if (!is_https_url(request.url)) return Err{"refusing " + request.url + ": only https addresses are allowed"};
  global_init();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return Err{"unable to start an HTTPS request"};

  Transfer transfer{request, curl.get(), {}};
  char error[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, request.ca_file.c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // called off the main thread; no SIGALRM
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "zorvu-pos-updater");
  auto milliseconds = [](std::chrono::milliseconds value) {
    return static_cast<long>(std::max<std::int64_t>(1, value.count()));
  };
  if (request.timeout) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, milliseconds(*request.timeout));
  if (request.connect_timeout) curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(*request.connect_timeout));
  if (request.max_bytes != UINT64_MAX)  // an announced length over the cap fails before any byte
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_bytes));
  if (request.low_speed_bytes > 0 && request.low_speed_window.count() > 0) {
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(request.low_speed_bytes));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.low_speed_window.count()));
  }

  const CURLcode code = curl_easy_perform(c);
  if (transfer.too_long || code == CURLE_FILESIZE_EXCEEDED)
    return Err{request.url + " answered more than " + std::to_string(request.max_bytes) + " bytes"};
  if (code != CURLE_OK) {
    std::string why = error[0] ? error : curl_easy_strerror(code);
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r')) why.pop_back();
    return Err{"unable to fetch " + request.url + ": " + why};
  }
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status > 299) return Err{request.url + " answered HTTP " + std::to_string(status)};
  transfer.start();
  return std::move(transfer.body);
}

}  // namespace zorvu::updater
