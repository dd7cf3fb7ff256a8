#include "shell/builtins/builtin_sets.h"

namespace zorvu::shell {
namespace {

// Resources the page holds by id. Nothing in this shell hands out a resource yet, so closing
// any id is a no-op that succeeds.
class ResourcesSet final : public Plugin {
 public:
  std::string_view name() const override { return "resources"; }
  bool handle(PluginCall& call) override {
    if (call.command != "close") return false;
    call.answer(ok_json(nullptr));
    return true;
  }
};

class UnprovidedSet final : public Plugin {
 public:
  explicit UnprovidedSet(std::string name) : name_(std::move(name)) {}
  std::string_view name() const override { return name_; }
  bool handle(PluginCall& call) override {
    call.answer(Reply::failure("Command " + std::string(call.name) + " is not available in this shell"));
    return true;
  }

 private:
  std::string name_;
};

}  // namespace

std::unique_ptr<Plugin> make_resources_set() { return std::make_unique<ResourcesSet>(); }
std::unique_ptr<Plugin> make_unprovided_set(std::string name) { return std::make_unique<UnprovidedSet>(std::move(name)); }

}  // namespace zorvu::shell
