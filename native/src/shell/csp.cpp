#include "shell/csp.h"

#include <algorithm>

namespace zorvu::shell {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_blank(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

// Replaces every placeholder occurrence by a fresh number and returns the nonce sources.
std::vector<std::string> fill_nonces(std::string& page, std::string_view placeholder,
                                     const std::function<std::uint64_t()>& next_nonce) {
  std::vector<std::string> sources;
  std::size_t at = 0;
  while ((at = page.find(placeholder, at)) != std::string::npos) {
    const std::string number = std::to_string(next_nonce());
    page.replace(at, placeholder.size(), number);
    at += number.size();
    sources.push_back("'nonce-" + number + "'");
  }
  return sources;
}

void add_sources(std::vector<Directive>& directives, std::string_view name, const std::vector<std::string>& nonces,
                 const std::vector<std::string_view>& hashes) {
  if (nonces.empty() && hashes.empty()) return;
  auto found = std::find_if(directives.begin(), directives.end(), [&](const Directive& d) { return d.first == name; });
  if (found == directives.end()) {
    directives.emplace_back(std::string(name), std::vector<std::string>{});
    found = directives.end() - 1;
  }
  std::vector<std::string>& sources = found->second;
  if (std::find(sources.begin(), sources.end(), "'self'") == sources.end()) sources.emplace_back("'self'");
  sources.insert(sources.end(), nonces.begin(), nonces.end());
  sources.insert(sources.end(), hashes.begin(), hashes.end());
}

}  // namespace

std::vector<Directive> parse_policy(std::string_view policy) {
  std::vector<Directive> directives;
  std::size_t start = 0;
  while (start <= policy.size()) {
    std::size_t end = policy.find(';', start);
    if (end == std::string_view::npos) end = policy.size();
    std::vector<std::string> words = split_words(policy.substr(start, end - start));
    if (!words.empty()) {
      std::string name = std::move(words.front());
      words.erase(words.begin());
      directives.emplace_back(std::move(name), std::move(words));
    }
    start = end + 1;
  }
  return directives;
}

std::string write_policy(const std::vector<Directive>& directives) {
  std::string text;
  for (const Directive& directive : directives) {
    if (!text.empty()) text += "; ";
    text += directive.first;
    for (const std::string& source : directive.second) {
      text += ' ';
      text += source;
    }
  }
  return text;
}

PagePolicy page_policy(std::string_view configured, std::string page, std::span<const CspHash> page_hashes,
                       std::span<const std::string_view> script_hashes,
                       const std::function<std::uint64_t()>& next_nonce) {
  std::vector<Directive> directives = parse_policy(configured);

  std::vector<std::string_view> script_sources;
  std::vector<std::string_view> style_sources;
  for (const CspHash& hash : page_hashes) {
    (hash.kind == HashKind::script ? script_sources : style_sources).push_back(hash.source);
  }
  script_sources.insert(script_sources.end(), script_hashes.begin(), script_hashes.end());

  const std::vector<std::string> script_nonces = fill_nonces(page, kScriptNoncePlaceholder, next_nonce);
  const std::vector<std::string> style_nonces = fill_nonces(page, kStyleNoncePlaceholder, next_nonce);
  add_sources(directives, "script-src", script_nonces, script_sources);
  add_sources(directives, "style-src", style_nonces, style_sources);
  return {std::move(page), write_policy(directives)};
}

}  // namespace zorvu::shell
