#pragma once
// The content security policy of a served HTML page: the configured policy plus the page's
// nonces and the embedded script hashes.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvu::shell {

enum class HashKind { script, style };

// A policy source such as "'sha256-...'" and whether it admits a script or a style.
struct CspHash {
  HashKind kind;
  std::string_view source;
};

inline constexpr std::string_view kScriptNoncePlaceholder = "__ZORVU_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__ZORVU_STYLE_NONCE__";

using Directive = std::pair<std::string, std::vector<std::string>>;

std::vector<Directive> parse_policy(std::string_view policy);
std::string write_policy(const std::vector<Directive>& directives);

struct PagePolicy {
  std::string page;    // the page text with its nonce placeholders filled in
  std::string header;  // the Content-Security-Policy value
};

// `next_nonce` draws one random 64-bit number per placeholder occurrence.
PagePolicy page_policy(std::string_view configured, std::string page, std::span<const CspHash> page_hashes,
                       std::span<const std::string_view> script_hashes,
                       const std::function<std::uint64_t()>& next_nonce);

}  // namespace zorvu::shell
