#include <algorithm>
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

constexpr double kLongestCheckMs = 10 * 60 * 1000;

// A `timeout` in milliseconds, none when absent or null.
bool read_timeout(ArgReader& args, std::optional<std::chrono::milliseconds>& out) {
  const auto timeout = args.present("timeout");
  if (!timeout || timeout->is_null()) return true;
  double ms = 0;
  if (!timeout->is_number() || timeout->get_double().get(ms) || !(ms > 0)) {
    return args.reject("timeout", "expected milliseconds");
  }
  // A longer time-out waits no longer than the longest check: no value overflows the clock.
  out = std::chrono::milliseconds(static_cast<std::int64_t>(std::min(ms, kLongestCheckMs)));
  return true;
}

// The updater's calls block, so each runs on a thread of its own; its answer and its progress
// messages go back through the main thread.
class UpdaterPlugin final : public Plugin {
 public:
  explicit UpdaterPlugin(UpdaterAdjust adjust) : adjust_(std::move(adjust)) {}
  std::string_view name() const override { return "updater"; }

  Check initialize(const AppConfig& config, ShellHost& host) override {
    host_ = &host;
    version_ = config.version;
    const auto section = config.plugins.find("updater");
    if (section == config.plugins.end()) return Err{"the updater plug-in has no settings"};
    auto settings = updater::read_settings(section->dump());
    if (!settings) return Err{"the updater's settings: " + settings.error()};
    if (adjust_) adjust_(settings.value());
    settings_ = std::make_shared<const updater::Settings>(std::move(settings).value());
    return pass();
  }

  // Each command answers later, from its thread; a call it cannot start is answered at once.
  bool handle(PluginCall& call) override {
    const std::string_view c = call.command;
    Check started = pass();
    if (c == "check") started = check(call);
    else if (c == "download") started = download(call, false);
    else if (c == "download_and_install") started = download(call, true);
    else if (c == "install") started = install(call);
    else return false;
    if (!started) call.answer(Reply::failure(started.error()));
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

  Check check(PluginCall& call) {
    std::optional<std::chrono::milliseconds> timeout;
    if (!read_timeout(call.args, timeout)) return call.args.error();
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
    return pass();
  }

  Result<std::shared_ptr<HeldUpdate>> held(const PluginCall& call) const {
    std::uint64_t rid = 0;
    if (!read_id(call.args, "rid", "a resource id", rid)) return call.args.error();
    auto update = host_->resources().get<HeldUpdate>(rid);
    if (!update) return Err{"the update is no longer available"};
    return update;
  }

  Check download(PluginCall& call, bool and_install) {
    ZORVU_TRY(auto update, held(call));
    std::optional<Channel> channel;
    if (const auto on_event = call.args.present("onEvent")) {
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
      return pass();
    }
    in_background([=] { return updater::download(*settings, what, progress); },
                  [update, answer = call.answer](Result<updater::VerifiedPackage> package) {
                    if (!package) return answer(Reply::failure(package.error()));
                    update->package = std::make_shared<const updater::VerifiedPackage>(std::move(package).value());
                    answer(Reply::success_json("null"));
                  });
    return pass();
  }

  Check install(PluginCall& call) {
    ZORVU_TRY(auto update, held(call));
    if (!update->package) return Err{"the update has not been downloaded"};
    auto settings = settings_;
    auto package = update->package;
    in_background([=] { return updater::install(*settings, *package); },
                  [answer = call.answer](Check installed) {
                    answer(installed ? Reply::success_json("null") : Reply::failure(installed.error()));
                  });
    return pass();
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
