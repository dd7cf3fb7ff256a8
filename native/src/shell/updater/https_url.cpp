#include <algorithm>
#include <cctype>
#include <string_view>

#include "shell/updater/https_get.h"

namespace zorvu::updater {

bool is_https_url(const std::string& url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  return std::equal(scheme.begin(), scheme.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace zorvu::updater
