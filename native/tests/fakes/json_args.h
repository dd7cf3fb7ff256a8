#pragma once
// Tests write their arguments as nlohmann trees (initialiser lists read well in tables of
// cases); the bridge reads them from the text the page would send.
#include <nlohmann/json.hpp>

#include "base/json_value.h"

namespace zorvu {

using Json = nlohmann::json;

inline JsonTree as_tree(const Json& value) { return *JsonTree::parse(value.dump()); }
inline JsonTree tree_of_text(std::string_view text) { return *JsonTree::parse(text); }

}  // namespace zorvu
