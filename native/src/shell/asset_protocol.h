#pragma once
// Answers a page resource request on the app's origin from the embedded asset table.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shell/embedded_assets.h"

namespace zorvu::shell {

struct AssetResponse {
  std::string key;           // the table key that answered
  std::string body;          // uncompressed bytes
  std::string content_type;
  std::optional<std::string> policy;  // Content-Security-Policy, HTML pages only
};

// Percent-decodes a path; bytes that are not UTF-8 become U+FFFD.
std::string percent_decode(std::string_view path);

// The table key of a request path: one leading "/" dropped, components joined by "/", with
// "." and ".." kept as they are; the empty path is "index.html".
std::string asset_key(std::string_view decoded_path);

// The key that answers a path after the fallbacks: the key, key + ".html",
// key + "/index.html", then "/index.html"; nullptr when none exists.
const EmbeddedAsset* resolve_asset(const EmbeddedAssets& assets, std::string_view request_path);

std::string content_type_of(std::string_view key, std::string_view body);

class AssetProtocol {
 public:
  AssetProtocol(const EmbeddedAssets& assets, std::string policy, std::function<std::uint64_t()> next_nonce)
      : assets_(assets), policy_(std::move(policy)), next_nonce_(std::move(next_nonce)) {}

  // `request_path` is the path of the request's address, with or without its query.
  std::optional<AssetResponse> answer(std::string_view request_path) const;

 private:
  const EmbeddedAssets& assets_;
  std::string policy_;
  std::function<std::uint64_t()> next_nonce_;
};

// Decompresses a brotli entry; throws std::runtime_error on damaged data.
std::string brotli_decompress(std::string_view compressed);

}  // namespace zorvu::shell
