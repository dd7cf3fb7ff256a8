#include "shell/updater/updater.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/json_writer.h"
#include "platform/installer.h"
#include "shell/updater/https_get.h"
#include "shell/updater/minisign.h"
#include "shell/updater/semver.h"

namespace zorvu::updater {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A release description is a few hundred bytes; anything near this is not one.
constexpr std::uint64_t kMaxDescriptionBytes = 4u << 20;
// How early, by our clock, the transfer library may end a transfer at its deadline (seen: 1499.x
// ms against 1500 ms).
constexpr milliseconds kDeadlineSlack{50};

Result<std::string> text_member(const Json& object, const char* key, bool required) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) {
    if (required) return Err{std::string("`") + key + "` is missing"};
    return std::string();
  }
  if (!it->is_string()) return Err{std::string("`") + key + "` is not a text"};
  return it->get<std::string>();
}

// The newer release in one description, or none.
Result<std::optional<Update>> read_release(const std::vector<std::uint8_t>& body, const SemanticVersion& current,
                                           const std::string& current_text, const std::string& target) {
  Json release = Json::parse(body.begin(), body.end(), nullptr, false);
  if (release.is_discarded() || !release.is_object()) return Err{"the release description is not a JSON object"};
  auto version_text = text_member(release, "version", true);
  if (!version_text) return Err{"the release description's " + version_text.error()};
  auto version = parse_version(version_text.value());
  if (!version) return Err{"the release description has an " + version.error()};
  if (compare_versions(version.value(), current) != std::strong_ordering::greater) return std::optional<Update>();

  auto platforms = release.find("platforms");
  if (platforms == release.end() || !platforms->is_object() || !platforms->contains(target) ||
      !(*platforms)[target].is_object())
    return Err{"the release " + version_text.value() + " has no package for " + target};
  const Json& package = (*platforms)[target];
  auto url = text_member(package, "url", true);
  if (!url) return Err{"the package for " + target + ": " + url.error()};
  if (!is_https_url(url.value())) return Err{"the package for " + target + " is not on an https address"};
  std::optional<std::uint64_t> size;
  if (auto declared = package.find("size"); declared != package.end() && !declared->is_null()) {
    if (!declared->is_number_unsigned() || declared->get<std::uint64_t>() == 0)
      return Err{"the package for " + target + ": `size` is not a positive whole number"};
    size = declared->get<std::uint64_t>();
  }
  auto signature = text_member(package, "signature", true);
  if (!signature) return Err{"the package for " + target + ": " + signature.error()};
  auto signature_file = decode_base64(signature.value());
  if (!signature_file) return Err{"the package for " + target + ": `signature` is not base64"};
  auto notes = text_member(release, "notes", false);
  auto date = text_member(release, "pub_date", false);
  if (!notes || !date) return Err{"the release description's " + (notes ? date : notes).error()};

  Update update;
  update.current_version = current_text;
  update.version = version_text.value();
  update.date = date.value();
  update.body = notes.value();
  update.raw_json = release.dump();
  update.target = target;
  update.download_url = url.value();
  update.signature = std::move(signature_file).value();
  update.size = size;
  return std::optional<Update>(std::move(update));
}

// The last path segment of the address when it is a plain file name, for the installer file.
std::string file_name_of(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  std::string name = path.substr(path.rfind('/') + 1);
  const bool plain = !name.empty() && name[0] != '.' && name.size() <= 128 &&
                     name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-") ==
                         std::string::npos;
  return plain ? name : "update";
}

// The signed comment must name this very release for this program, so that an older signed
// package cannot be passed off under a newer description.
Check check_release_comment(const std::string& comment, const Update& update) {
  const auto first = comment.find(' ');
  const auto second = first == std::string::npos ? first : comment.find(' ', first + 1);
  if (second == std::string::npos || comment.substr(0, first) != "zorvu-pos" ||
      comment.find(' ', second + 1) != std::string::npos)
    return Err{"the signature's trusted comment does not name a release (\"" + comment + "\")"};
  const std::string version_text = comment.substr(first + 1, second - first - 1);
  const std::string platform = comment.substr(second + 1);
  auto signed_version = parse_version(version_text);
  auto claimed = parse_version(update.version);
  auto running = parse_version(update.current_version);
  if (!signed_version || !claimed || compare_versions(signed_version.value(), claimed.value()) != std::strong_ordering::equal)
    return Err{"the package is signed as version " + version_text + ", not as the release's " + update.version};
  if (!running || compare_versions(signed_version.value(), running.value()) != std::strong_ordering::greater)
    return Err{"the signed version " + version_text + " is not newer than the running " + update.current_version};
  if (platform != current_target())
    return Err{"the package is signed for " + platform + ", not for this program's " + current_target()};
  return pass();
}

std::string seconds_text(std::chrono::milliseconds value) {
  const auto tenths = (value.count() + 50) / 100;
  return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " s";
}

}  // namespace

std::string release_comment(const std::string& version, const std::string& platform) {
  return "zorvu-pos " + version + " " + platform;
}

std::string current_target() { return platform::package_target(); }

Result<std::optional<Update>> check(const Settings& settings, const std::string& current_version,
                                    const std::string& target, std::optional<milliseconds> timeout) {
  auto current = parse_version(current_version);
  if (!current) return Err{"Update check failed: the program's " + current.error()};
  if (settings.endpoints.empty()) return Err{"Update check failed: no update endpoint is configured"};

  const auto deadline = timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;
  std::string last_error;
  // Endpoints are tried in order; the first that answers with a description decides.
  for (const std::string& endpoint : settings.endpoints) {
    HttpsGet request{.url = endpoint, .ca_file = settings.ca_file, .max_bytes = kMaxDescriptionBytes};
    if (deadline) {
      const auto left = std::chrono::duration_cast<milliseconds>(*deadline - Clock::now());
      if (left.count() <= 0) {
        last_error = "timed out after " + std::to_string(timeout->count()) + " ms";
        break;
      }
      request.timeout = left;
    }
    auto body = https_get(request);
    if (!body) {
      last_error = body.error();
      continue;
    }
    auto found = read_release(body.value(), current.value(), current_version, target);
    if (found) {
      if (found.value()) found.value()->timeout = timeout;
      return found;
    }
    last_error = found.error() + " (" + endpoint + ")";
  }
  return Err{"Update check failed: " + last_error};
}

Result<VerifiedPackage> download(const Settings& settings, const Update& update, const DownloadProgress& on_event) {
  auto key = parse_public_key_setting(settings.pubkey);
  if (!key) return Err{"Update rejected: the configured public key is not a minisign public key"};
  auto signature = parse_signature(update.signature);
  if (!signature) return Err{"Update rejected: " + signature.error()};

  auto emit = [&](DownloadEvent event) {
    if (on_event) on_event(event);
  };
  const std::uint64_t cap = std::min(update.size.value_or(settings.max_package_bytes), settings.max_package_bytes);
  if (update.size && *update.size > settings.max_package_bytes)
    return Err{"Update rejected: the package declares " + std::to_string(*update.size) + " bytes, more than the " +
               std::to_string(settings.max_package_bytes) + " an update may have"};
  HttpsGet request{.url = update.download_url,
                   .ca_file = settings.ca_file,
                   .timeout = settings.download_deadline,
                   .connect_timeout = update.timeout,
                   .max_bytes = cap,
                   .low_speed_bytes = settings.min_bytes_per_second,
                   .low_speed_window = settings.slow_window};
  request.on_start = [&](std::optional<std::uint64_t> length) {
    emit({.kind = DownloadEvent::Kind::Started, .content_length = length});
  };
  request.on_chunk = [&](std::uint64_t length) {
    emit({.kind = DownloadEvent::Kind::Progress, .chunk_length = length});
  };
  const auto started = Clock::now();
  auto bytes = https_get(request);
  if (!bytes) {
    const auto took = std::chrono::duration_cast<milliseconds>(Clock::now() - started);
    std::string why = bytes.error();
    if (why.find("too slow") != std::string::npos)
      why = "the package came slower than " + std::to_string(settings.min_bytes_per_second) + " bytes/s for " +
            std::to_string(settings.slow_window.count()) + " s (" + why + ")";
    else if (update.size && why.find("answered more than") != std::string::npos)
      why += ", the size its release declares";
    else if (took + kDeadlineSlack >= settings.download_deadline)
      why = "the package did not arrive within " + seconds_text(settings.download_deadline) + " (" + why + ")";
    return Err{"Update download failed: " + why};
  }
  if (update.size && bytes.value().size() != *update.size)
    return Err{"Update download failed: the package has " + std::to_string(bytes.value().size()) +
               " bytes, not the " + std::to_string(*update.size) + " its release declares"};
  emit({.kind = DownloadEvent::Kind::Finished});

  if (Check verified = verify_signature(key.value(), signature.value(), bytes.value()); !verified)
    return Err{"Update rejected: the package's signature does not verify against the configured public key (" +
               verified.error() + ")"};
  if (Check named = check_release_comment(signature.value().trusted_comment, update); !named)
    return Err{"Update rejected: " + named.error()};
  return VerifiedPackage(std::move(bytes).value(), update.version, file_name_of(update.download_url));
}

Check install(const Settings& settings, const VerifiedPackage& package) {
  Check installed = platform::install_package(package.bytes(), package.file_name(), settings.windows_install_mode,
                                              settings.install_path);
  if (!installed) return Err{"Update install failed: " + installed.error()};
  return pass();
}

Check download_and_install(const Settings& settings, const Update& update, const DownloadProgress& on_event) {
  ZORVU_TRY(const VerifiedPackage package, download(settings, update, on_event));
  return install(settings, package);
}

std::string update_handle_json(const Update& update, std::uint64_t rid) {
  auto or_null = [](const std::string& text) { return text.empty() ? std::nullopt : std::optional(text); };
  std::string out;
  JsonObjectWriter object(out);
  object.field("rid", rid)
      .field("currentVersion", update.current_version)
      .field("version", update.version)
      .field("date", or_null(update.date))
      .field("body", or_null(update.body));
  object.raw_field("rawJson") += update.raw_json.empty() ? "null" : update.raw_json;
  object.close();
  return out;
}

std::string download_event_json(const DownloadEvent& event) {
  std::string out;
  JsonObjectWriter object(out);
  switch (event.kind) {
    case DownloadEvent::Kind::Started: {
      object.field("event", "Started");
      std::string& data = object.raw_field("data");
      JsonObjectWriter inner(data);
      if (event.content_length) inner.field("contentLength", *event.content_length);
      else inner.raw_field("contentLength") += "null";
      inner.close();
      break;
    }
    case DownloadEvent::Kind::Progress: {
      object.field("event", "Progress");
      JsonObjectWriter inner(object.raw_field("data"));
      inner.field("chunkLength", event.chunk_length);
      inner.close();
      break;
    }
    case DownloadEvent::Kind::Finished:
      object.field("event", "Finished");
      break;
  }
  object.close();
  return out;
}

std::string settings_json(const Settings& settings) {
  std::string out;
  JsonObjectWriter object(out);
  write_json_array(object.raw_field("endpoints"), settings.endpoints,
                   [](std::string& o, const std::string& e) { write_json_string(o, e); });
  object.field("pubkey", settings.pubkey);
  JsonObjectWriter windows(object.raw_field("windows"));
  windows.field("installMode", settings.windows_install_mode);
  windows.close();
  object.close();
  return out;
}

Result<Settings> read_settings(const std::string& json_text) {
  const Json json = Json::parse(json_text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return Err{"the updater settings are not a JSON object"};
  Settings settings;
  auto endpoints = json.find("endpoints");
  if (endpoints == json.end() || !endpoints->is_array()) return Err{"the updater settings have no `endpoints` list"};
  for (const Json& endpoint : *endpoints) {
    if (!endpoint.is_string() || !is_https_url(endpoint.get<std::string>()))
      return Err{"every updater endpoint must be an https address"};
    settings.endpoints.push_back(endpoint.get<std::string>());
  }
  auto pubkey = text_member(json, "pubkey", true);
  if (!pubkey) return Err{"the updater settings' " + pubkey.error()};
  settings.pubkey = pubkey.value();
  if (!parse_public_key_setting(settings.pubkey)) return Err{"the updater's `pubkey` is not a minisign public key"};
  if (auto windows = json.find("windows"); windows != json.end() && windows->is_object()) {
    auto mode = text_member(*windows, "installMode", false);
    if (!mode) return Err{"the updater settings' " + mode.error()};
    if (!mode.value().empty()) settings.windows_install_mode = mode.value();
  }
  const std::string& mode = settings.windows_install_mode;
  if (mode != "passive" && mode != "basicUi" && mode != "quiet")
    return Err{"the updater's install mode must be \"passive\", \"basicUi\" or \"quiet\""};
  return settings;
}

}  // namespace zorvu::updater
