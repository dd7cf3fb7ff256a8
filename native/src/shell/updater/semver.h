#pragma once
// Semantic versions (MAJOR.MINOR.PATCH[-PRERELEASE][+BUILD]) and their precedence.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace zorvu::updater {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> prerelease;  // dot-separated identifiers; empty for a release
  std::string build;                    // ignored by the order
};

// Reads a version; a leading "v" is allowed, as release descriptions often write one.
Result<SemanticVersion> parse_version(std::string_view text);

// Precedence: numbers numerically, then a pre-release sorts before its release, pre-release
// identifiers numeric-before-alphanumeric, a shorter list first when all else is equal.
// Build metadata never counts.
std::strong_ordering compare_versions(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace zorvu::updater
