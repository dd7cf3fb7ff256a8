#pragma once
#include <string>
#include <string_view>

namespace zorvu::shell {

// The origin of an absolute address: "scheme://host[:port]" with scheme and host lower-cased;
// empty for an address without a host.
std::string origin_of(std::string_view uri);

}  // namespace zorvu::shell
