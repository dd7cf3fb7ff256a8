#include "shell/builtins/builtin_sets.h"

namespace zorvu::shell {
namespace {

// Releases a resource the page holds by id; an id that is already gone is no error.
class ResourcesSet final : public Plugin {
 public:
  explicit ResourcesSet(ShellHost& host) : host_(host) {}
  std::string_view name() const override { return "resources"; }
  bool handle(PluginCall& call) override {
    if (call.command != "close") return false;
    std::uint64_t rid = 0;
    if (!read_id(call.args, "rid", "a resource id", rid)) {
      call.answer(call.args.failure());
      return true;
    }
    host_.resources().close(rid);
    call.answer(ok_json(nullptr));
    return true;
  }

 private:
  ShellHost& host_;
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

std::unique_ptr<Plugin> make_resources_set(ShellHost& host) { return std::make_unique<ResourcesSet>(host); }
std::unique_ptr<Plugin> make_unprovided_set(std::string name) { return std::make_unique<UnprovidedSet>(std::move(name)); }

}  // namespace zorvu::shell
