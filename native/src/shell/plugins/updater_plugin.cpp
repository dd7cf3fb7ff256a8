#include <thread>

#include "shell/plugins/plugins.h"
#include "shell/updater/updater.h"

namespace zorvu::shell {
namespace {

// One update the page holds: what `check` found and, once downloaded, the verified package.
struct HeldUpdate {
  updater::Update update;
  std::shared_ptr<const updater::VerifiedPackage> package;
};

std::uint64_t resource_id(const Json& args, std::string_view command) {
  const auto rid = args.find("rid");
  if (rid == args.end() || !rid->is_number_integer() || rid->get<std::int64_t>() < 0) {
    throw std::runtime_error("invalid args `rid` for command `" + std::string(command) + "`: expected a resource id");
  }
  return rid->get<std::uint64_t>();
}

std::optional<std::chrono::milliseconds> timeout_of(const Json& args) {
  const auto timeout = args.find("timeout");
  if (timeout == args.end() || timeout->is_null()) return std::nullopt;
  if (!timeout->is_number() || timeout->get<double>() <= 0) {
    throw std::runtime_error("invalid args `timeout` for command `check`: expected milliseconds");
  }
  return std::chrono::milliseconds(static_cast<std::int64_t>(timeout->get<double>()));
}

// The updater's calls block, so each runs on a thread of its own; its answer and its progress
// messages go back through the main thread.
class UpdaterPlugin final : public Plugin {
 public:
  explicit UpdaterPlugin(UpdaterAdjust adjust) : adjust_(std::move(adjust)) {}
  std::string_view name() const override { return "updater"; }

  void initialize(const AppConfig& config, ShellHost& host) override {
    host_ = &host;
    version_ = config.version;
    const auto section = config.plugins.find("updater");
    if (section == config.plugins.end()) throw std::runtime_error("the updater plug-in has no settings");
    auto settings = updater::read_settings(section->dump());
    if (!settings) throw std::runtime_error("the updater's settings: " + settings.error());
    if (adjust_) adjust_(settings.value());
    settings_ = std::make_shared<const updater::Settings>(std::move(settings).value());
  }

  bool handle(PluginCall& call) override {
    const std::string_view c = call.command;
    if (c == "check") check(call);
    else if (c == "download") download(call, false);
    else if (c == "download_and_install") download(call, true);
    else if (c == "install") install(call);
    else return false;
    return true;
  }

 private:
  template <class Work, class Done>
  void in_background(Work work, Done done) {
    ShellHost* host = host_;
    std::thread([host, work = std::move(work), done = std::move(done)]() mutable {
      auto outcome = std::make_shared<decltype(work())>(work());
      host->run_on_main([outcome, done = std::move(done)]() mutable { done(std::move(*outcome)); });
    }).detach();
  }

  void check(PluginCall& call) {
    const auto timeout = timeout_of(call.args);
    // The program's own platform: a page never picks which platform's package is written over it.
    const std::string target = updater::current_target();
    auto settings = settings_;
    const std::string version = version_;
    ShellHost* host = host_;
    in_background([=] { return updater::check(*settings, version, target, timeout); },
                  [host, answer = call.answer](Result<std::optional<updater::Update>> found) {
                    if (!found) return answer(Reply::failure(found.error()));
                    if (!found.value()) return answer(Reply::success_json("null"));
                    auto held = std::make_shared<HeldUpdate>(HeldUpdate{std::move(*found.value()), nullptr});
                    const std::uint64_t rid = host->resources().add(held);
                    answer(Reply::success_json(updater::update_handle_json(held->update, rid)));
                  });
  }

  std::shared_ptr<HeldUpdate> held(const PluginCall& call) const {
    auto update = host_->resources().get<HeldUpdate>(resource_id(call.args, call.command));
    if (!update) throw std::runtime_error("the update is no longer available");
    return update;
  }

  void download(PluginCall& call, bool and_install) {
    auto update = held(call);
    std::optional<Channel> channel;
    if (const auto on_event = call.args.find("onEvent"); on_event != call.args.end()) {
      if (const auto id = channel_id(*on_event)) channel.emplace(*host_, *id);
    }
    ShellHost* host = host_;
    auto progress = [host, channel](const updater::DownloadEvent& event) {
      if (!channel) return;
      std::string message = updater::download_event_json(event);
      host->run_on_main([channel, message = std::move(message)]() mutable { channel->send(std::move(message)); });
    };
    auto settings = settings_;
    const updater::Update what = update->update;
    if (and_install) {
      in_background([=] { return updater::download_and_install(*settings, what, progress); },
                    [answer = call.answer](Check installed) {
                      answer(installed ? Reply::success_json("null") : Reply::failure(installed.error()));
                    });
      return;
    }
    in_background([=] { return updater::download(*settings, what, progress); },
                  [update, answer = call.answer](Result<updater::VerifiedPackage> package) {
                    if (!package) return answer(Reply::failure(package.error()));
                    update->package = std::make_shared<const updater::VerifiedPackage>(std::move(package).value());
                    answer(Reply::success_json("null"));
                  });
  }

  void install(PluginCall& call) {
    auto update = held(call);
    if (!update->package) throw std::runtime_error("the update has not been downloaded");
    auto settings = settings_;
    auto package = update->package;
    in_background([=] { return updater::install(*settings, *package); },
                  [answer = call.answer](Check installed) {
                    answer(installed ? Reply::success_json("null") : Reply::failure(installed.error()));
                  });
  }

  UpdaterAdjust adjust_;
  ShellHost* host_ = nullptr;
  std::string version_;
  std::shared_ptr<const updater::Settings> settings_;
};

}  // namespace

std::unique_ptr<Plugin> make_updater_plugin(UpdaterAdjust adjust) {
  return std::make_unique<UpdaterPlugin>(std::move(adjust));
}

}  // namespace zorvu::shell
