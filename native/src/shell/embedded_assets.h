#pragma once
// The embedded asset table as the build-time generator emits it: brotli-compressed files under
// exact keys ("/index.html"), the script hash list and the page hash map.
#include <span>
#include <string_view>

#include "shell/csp.h"

namespace zorvu::shell {

struct EmbeddedAsset {
  std::string_view key;
  std::string_view compressed;  // brotli
};

struct PageHashes {
  std::string_view page;  // an HTML page's key
  std::span<const CspHash> hashes;
};

struct EmbeddedAssets {
  // One hash, one candidate, one key comparison: nullptr when the key is absent.
  const EmbeddedAsset* (*find)(std::string_view key);
  std::span<const EmbeddedAsset> entries;
  std::span<const std::string_view> script_hashes;  // "'sha256-...'" of every embedded script
  std::span<const PageHashes> page_hashes;

  std::span<const CspHash> hashes_of(std::string_view page) const {
    for (const PageHashes& entry : page_hashes) {
      if (entry.page == page) return entry.hashes;
    }
    return {};
  }
};

// The hash the generator's table uses; the generated code calls it with its seeds.
constexpr unsigned long long asset_key_hash(unsigned long long seed, std::string_view key) {
  unsigned long long h = 0xcbf29ce484222325ULL ^ (seed * 0x9e3779b97f4a7c15ULL);
  for (char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  return h;
}

}  // namespace zorvu::shell
