#pragma once
// The three-part prefix of the /24 network to scan ("192.168.1").
#include <string>
#include <string_view>

#include "base/result.h"

namespace zorvu {

// The prefix without surrounding white space, or the sentence saying what is wrong with it.
Result<std::string> validate_subnet_prefix(std::string_view prefix);

}  // namespace zorvu
