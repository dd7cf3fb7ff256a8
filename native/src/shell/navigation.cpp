#include "shell/navigation.h"

#include "shell/origin.h"

namespace zorvu::shell {

NavigationFilter::NavigationFilter(std::string app_origin, std::string sign_in_origin)
    : app_origin_(origin_of(app_origin + "/")), sign_in_origin_(origin_of(sign_in_origin + "/")) {}

bool NavigationFilter::allows(std::string_view target, NavigationKind) const {
  const std::string origin = origin_of(target);
  if (origin.empty()) return false;
  if (origin == app_origin_ || origin == sign_in_origin_) return true;
  if (announced_origin_.empty() || origin != announced_origin_) return false;
  // No credentials in the address: what it names is what it opens.
  const auto authority_end = target.find_first_of("/?#", target.find("://") + 3);
  return target.substr(0, authority_end).find('@') == std::string_view::npos;
}

bool NavigationFilter::is_app(std::string_view target) const {
  return !app_origin_.empty() && origin_of(target) == app_origin_;
}

}  // namespace zorvu::shell
