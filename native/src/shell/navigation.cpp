#include "shell/navigation.h"

#include "shell/origin.h"

namespace zorvu::shell {

NavigationFilter::NavigationFilter(std::string app_origin, std::string sign_in_origin)
    : app_origin_(origin_of(app_origin + "/")), sign_in_origin_(origin_of(sign_in_origin + "/")) {}

bool NavigationFilter::allows(std::string_view target, NavigationKind kind) {
  const std::string origin = origin_of(target);
  if (origin.empty()) return false;
  if (origin == app_origin_) {
    handed_off_.clear();
    return true;
  }
  if (origin == sign_in_origin_) return true;
  // Only the app's own scripted hand-off opens another origin: never a link or a form.
  if (kind == NavigationKind::other && is_sign_in_hand_off(target)) {
    handed_off_ = origin;
    return true;
  }
  return !handed_off_.empty() && origin == handed_off_;
}

bool is_sign_in_hand_off(std::string_view target) {
  const std::string origin = origin_of(target);
  if (!origin.starts_with("http://") && !origin.starts_with("https://")) return false;
  const auto authority_end = target.find_first_of("/?#", target.find("://") + 3);
  if (authority_end == std::string_view::npos) return false;
  // No credentials in the address: what it names is what it opens.
  if (target.substr(0, authority_end).find('@') != std::string_view::npos) return false;
  const auto query = target.find('?', authority_end);
  return query != std::string_view::npos && target.substr(query) == "?redirect=pos";
}

}  // namespace zorvu::shell
