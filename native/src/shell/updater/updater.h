#pragma once
// The updater behind the shell's "updater" plug-in: finds a newer release in the configured
// release description, downloads its package over HTTPS, verifies the package's minisign
// signature against the configured public key and installs it.
//
// Every call blocks until it is done; the plug-in runs them off the main thread. Failures come
// back as one English sentence, never as an exception.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"

namespace zorvu::updater {

// The plug-in's settings: the compiled-in ones come from `compiled_settings()`.
struct Settings {
  // HTTPS addresses of the release description, tried in order until one answers.
  std::vector<std::string> endpoints;
  // Base64 text of a minisign public-key file (the key that signs release packages).
  std::string pubkey;
  // How the Windows installer runs: "passive", "basicUi" or "quiet".
  std::string windows_install_mode = "passive";
  // Certificate authorities (a PEM file) trusted instead of the system's. Only tests set it;
  // certificates are verified either way.
  std::string ca_file;
  // The program file a Linux install replaces; empty: the running program. Only tests set it.
  std::string install_path;
  // Bounds of a package download: its size (a package's declared size, when its release
  // description gives one, is the bound below this), the slowest it may go and for how long,
  // and the whole transfer.
  std::uint64_t max_package_bytes = 256u << 20;
  std::uint64_t min_bytes_per_second = 1024;
  std::chrono::seconds slow_window{30};
  std::chrono::milliseconds download_deadline{10 * 60 * 1000};
};

// The build settings ZORVU_UPDATER_ENDPOINT and ZORVU_UPDATER_PUBKEY.
Settings compiled_settings();

// The plug-in's section of the configuration, {"endpoints":[..],"pubkey":"..",
// "windows":{"installMode":".."}}, and back.
std::string settings_json(const Settings& settings);
Result<Settings> read_settings(const std::string& json_text);

// This platform's key in the release description's `platforms`, e.g. "linux-x86_64".
std::string current_target();

// A newer release found by `check`.
struct Update {
  std::string current_version;  // the running program's version
  std::string version;          // the release's version
  std::string date;             // `pub_date`, empty when absent
  std::string body;             // `notes`, empty when absent
  std::string raw_json;         // the release description as received (a JSON object)
  std::string target;           // the platform key whose package was chosen
  std::string download_url;     // HTTPS address of the package
  std::string signature;        // text of the package's minisign signature file
  std::optional<std::uint64_t> size;  // the package's length in bytes, when the description declares it
  // The check's time-out; the download's connect is bounded by it, not the whole transfer.
  std::optional<std::chrono::milliseconds> timeout;
};

// Fetches the release description and answers std::nullopt unless its version is newer than
// `current_version` by semantic-version order. `timeout` bounds the whole check (connect and
// transfer); without one only the connect is bounded.
//
// Release description (JSON):
//   {"version": "0.2.0", "notes": "...", "pub_date": "2026-01-05T10:00:00Z",
//    "platforms": {"linux-x86_64": {"url": "https://...", "signature": "<base64 .minisig>",
//                                   "size": 1234567}}}
// (`size` optional.) `target` is this program's own platform (`current_target()`) outside tests.
Result<std::optional<Update>> check(const Settings& settings, const std::string& current_version,
                                    const std::string& target,
                                    std::optional<std::chrono::milliseconds> timeout);

// The progress events of a download, in order: one Started, Progress for each piece received,
// one Finished once every byte is in (before the signature is checked).
struct DownloadEvent {
  enum class Kind { Started, Progress, Finished };
  Kind kind = Kind::Started;
  std::optional<std::uint64_t> content_length{};  // Started: total bytes when the server says
  std::uint64_t chunk_length = 0;               // Progress: bytes of this piece
};
using DownloadProgress = std::function<void(const DownloadEvent&)>;

// A downloaded package whose signature verified. Only `download` makes one, so nothing else
// can reach `install`.
class VerifiedPackage {
 public:
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  const std::string& version() const { return version_; }
  // The last segment of the download address (the installer's file name on Windows).
  const std::string& file_name() const { return file_name_; }

 private:
  friend Result<VerifiedPackage> download(const Settings&, const Update&, const DownloadProgress&);
  VerifiedPackage(std::vector<std::uint8_t> bytes, std::string version, std::string file_name)
      : bytes_(std::move(bytes)), version_(std::move(version)), file_name_(std::move(file_name)) {}
  std::vector<std::uint8_t> bytes_;
  std::string version_;
  std::string file_name_;
};

// The trusted comment the release tooling signs each package with: "zorvu-pos <version> <platform>".
std::string release_comment(const std::string& version, const std::string& platform);

// Downloads the update's package, reporting progress to `on_event` (called on the calling
// thread; may be empty), within the settings' bounds, and verifies its signature against
// `settings.pubkey`. The signed trusted comment must name the release's version, newer than
// the running one, and this program's own platform. A package that fails any of this is
// dropped and the call fails.
Result<VerifiedPackage> download(const Settings& settings, const Update& update,
                                 const DownloadProgress& on_event);

// Linux: the package is the new program; it is written beside the program file and renamed
// over it in one step (the page then calls restart). Windows: starts the installer in the
// configured mode and ends the process with exit code 0, so it returns only on failure.
Check install(const Settings& settings, const VerifiedPackage& package);

// download, then install.
Check download_and_install(const Settings& settings, const Update& update, const DownloadProgress& on_event);

// The update handle the page reads:
// {"rid":R,"currentVersion":"..","version":"..","date":".."|null,"body":".."|null,"rawJson":{..}}
// (an empty date or body is written as null).
std::string update_handle_json(const Update& update, std::uint64_t rid);

// The event object posted to the page's progress channel:
// {"event":"Started","data":{"contentLength":N|null}}, {"event":"Progress","data":{"chunkLength":N}},
// {"event":"Finished"}.
std::string download_event_json(const DownloadEvent& event);

}  // namespace zorvu::updater
