#include <gtest/gtest.h>

#include <sstream>

#include "config/app_context.h"
#include "shell/builtins/builtin_sets.h"
#include "shell/plugins/plugins.h"
#include "shell/router.h"
#include "tests/fakes/json_args.h"

namespace zorvu::shell {
namespace {

constexpr const char* kKey = "Q8#kz^2V!mN0aB7?cD1e";

struct FakeHost final : ShellHost {
  ResourceTable table;
  void run_on_main(std::function<void()> task) override { task(); }
  ResourceTable& resources() override { return table; }
  std::vector<std::pair<std::uint64_t, std::string>> callbacks;
  int exits = 0, restarts = 0;
  void page_callback(std::uint64_t id, std::string json) override { callbacks.emplace_back(id, std::move(json)); }
  void exit_process(int) override { ++exits; }
  void restart_process() override { ++restarts; }
};

struct Answers {
  std::vector<Reply> replies;
  std::function<void(Reply)> sink() {
    return [this](Reply reply) { replies.push_back(std::move(reply)); };
  }
};

class RouterTest : public ::testing::Test {
 protected:
  RouterTest()
      : config(build_app_context(empty_assets())),
        router(kKey, "zorvu://pos", Acl(window_grants()), [this](CommandCall call) { return handle(std::move(call)); },
               diagnostics) {
    sets.push_back(make_event_set(host));
    sets.push_back(make_app_set(config));
    sets.push_back(make_unprovided_set("menu"));
    sets.push_back(make_process_plugin());
    sets.push_back(make_updater_plugin());
    for (auto& set : sets) {
      EXPECT_TRUE(set->initialize(config, host).ok()) << set->name();
      router.add_set(*set);
    }
  }

  static const EmbeddedAssets& empty_assets() {
    static const EmbeddedAsset none[] = {{"", ""}};
    static const EmbeddedAssets assets{[](std::string_view) -> const EmbeddedAsset* { return nullptr; },
                                       std::span<const EmbeddedAsset>(none, 0), {}, {}};
    return assets;
  }

  bool handle(CommandCall call) {
    handled.push_back(call.name);
    if (call.name != "print_receipt") return false;
    call.answer(Reply::success_json("\"Receipt sent\""));
    return true;
  }

  Answers call(const std::string& name, Json args = Json::object(), const std::string& key = kKey,
               const std::string& origin = "zorvu://pos") {
    Answers answers;
    router.dispatch(PageCall{origin, "main", key, name, as_tree(args), answers.sink()});
    return answers;
  }

  FakeHost host;
  std::ostringstream diagnostics;
  AppConfig config;
  CommandRouter router;
  std::vector<std::unique_ptr<Plugin>> sets;
  std::vector<std::string> handled;
};

void expect_reply(const Answers& answers, bool ok, const std::string& body) {
  ASSERT_EQ(answers.replies.size(), 1u);
  EXPECT_EQ(answers.replies[0].ok, ok);
  EXPECT_EQ(answers.replies[0].body, body);
}

}  // namespace

TEST_F(RouterTest, AnswersTheAppSetFromTheConfiguration) {
  expect_reply(call("plugin:app|version"), true, "\"0.1.0\"");
  expect_reply(call("plugin:app|name"), true, "\"Zorvu POS\"");
  expect_reply(call("plugin:app|identifier"), true, "\"com.zorvu.pos\"");
}

TEST_F(RouterTest, RefusesCommandsOutsideTheGrants) {
  expect_reply(call("plugin:process|exit", {{"code", 3}}), false, "Command plugin:process|exit not allowed by ACL");
  expect_reply(call("plugin:shell|open"), false, "Command plugin:shell|open not allowed by ACL");
  EXPECT_EQ(host.exits, 0);
}

TEST_F(RouterTest, CarriesOutRestart) {
  expect_reply(call("plugin:process|restart"), true, "null");
  EXPECT_EQ(host.restarts, 1);
}

TEST_F(RouterTest, HandsOtherNamesToTheCommandHandler) {
  expect_reply(call("print_receipt"), true, "\"Receipt sent\"");
  expect_reply(call("reboot_terminal"), false, "Command reboot_terminal not found");
  EXPECT_EQ(handled, (std::vector<std::string>{"print_receipt", "reboot_terminal"}));
}

TEST_F(RouterTest, SaysSoForGrantedCommandsThisShellDoesNotProvideAndForBadArguments) {
  expect_reply(call("plugin:menu|new"), false, "Command plugin:menu|new is not available in this shell");
  expect_reply(call("plugin:updater|install", {{"rid", 5}}), false, "the update is no longer available");
  expect_reply(call("plugin:updater|download"), false,
               "invalid args `rid` for command `download`: expected a resource id");
}

TEST_F(RouterTest, ABadArgumentOfAnySetIsTheInvalidArgumentsTextNamingItsCommand) {
  const struct {
    const char* name;
    Json args;
    const char* reply;
  } cases[] = {
      {"plugin:event|emit", Json::object(), "invalid args `event` for command `emit`: expected a non-empty event name"},
      {"plugin:event|emit", {{"event", 5}}, "invalid args `event` for command `emit`: expected a non-empty event name"},
      {"plugin:event|listen", {{"event", "sync"}, {"handler", -1}},
       "invalid args `handler` for command `listen`: expected a callback id"},
      {"plugin:event|unlisten", {{"eventId", "1"}}, "invalid args `eventId` for command `unlisten`: expected an event id"},
      {"plugin:updater|install", {{"rid", 1.5}}, "invalid args `rid` for command `install`: expected a resource id"},
      {"plugin:updater|check", {{"timeout", 0}}, "invalid args `timeout` for command `check`: expected milliseconds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.args.dump());
    expect_reply(call(c.name, c.args), false, c.reply);
  }
  EXPECT_TRUE(host.callbacks.empty());
}

TEST_F(RouterTest, DropsACallWithAWrongKeyWithoutAnswerOrKeyInTheLine) {
  for (const std::string& key : {std::string("wrong"), std::string(), std::string(kKey).substr(0, 19) + "X"}) {
    const Answers answers = call("print_receipt", Json::object(), key);
    EXPECT_TRUE(answers.replies.empty()) << key;
  }
  EXPECT_TRUE(handled.empty());
  const std::string lines = diagnostics.str();
  EXPECT_NE(lines.find("`print_receipt`"), std::string::npos);
  EXPECT_EQ(lines.find(kKey), std::string::npos);
  EXPECT_EQ(lines.find(std::string(kKey).substr(0, 8)), std::string::npos);
}

TEST_F(RouterTest, DropsACallFromAnotherOriginEvenWithTheRightKey) {
  for (const char* origin : {"https://signin.zorvu.app", "http://127.0.0.1:8080", "zorvu://evil", ""}) {
    EXPECT_TRUE(call("plugin:app|version", Json::object(), kKey, origin).replies.empty()) << origin;
    EXPECT_TRUE(call("print_receipt", Json::object(), kKey, origin).replies.empty()) << origin;
  }
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(diagnostics.str().find(kKey), std::string::npos);
}

TEST_F(RouterTest, AnUnreadableCallIsAnsweredWhenItsKeyAndOriginCheckOutOrCannotBeRead) {
  const auto refuse = [&](const std::string& name, const std::string& key, const std::string& origin) {
    Answers answers;
    router.refuse_unreadable(PageCall{origin, "main", key, name, JsonTree::empty_object(), answers.sink()});
    return answers;
  };
  expect_reply(refuse("print_receipt", kKey, "zorvu://pos"), false,
               "invalid call of command `print_receipt`: the shell could not read it");
  expect_reply(refuse("", kKey, "zorvu://pos"), false, "invalid command call: the shell could not read it");
  expect_reply(refuse("", "", "zorvu://pos"), false, "invalid command call: the shell could not read it");
  EXPECT_TRUE(refuse("print_receipt", "wrong", "zorvu://pos").replies.empty());
  EXPECT_TRUE(refuse("print_receipt", kKey, "http://127.0.0.1:8080").replies.empty());
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(diagnostics.str().find(kKey), std::string::npos);
}

TEST_F(RouterTest, DeliversEmittedEventsToListenersUntilUnlisten) {
  const Answers listened = call("plugin:event|listen", {{"event", "sync"}, {"handler", 9}});
  ASSERT_EQ(listened.replies.size(), 1u);
  const std::string event_id = listened.replies[0].body;
  expect_reply(call("plugin:event|emit", {{"event", "sync"}, {"payload", {{"n", 1}}}}), true, "null");
  call("plugin:event|emit", {{"event", "other"}});
  ASSERT_EQ(host.callbacks.size(), 1u);
  EXPECT_EQ(host.callbacks[0].first, 9u);
  EXPECT_EQ(Json::parse(host.callbacks[0].second),
            Json::parse(R"({"event":"sync","id":)" + event_id + R"(,"payload":{"n":1}})"));
  call("plugin:event|unlisten", {{"event", "sync"}, {"eventId", std::stoull(event_id)}});
  call("plugin:event|emit", {{"event", "sync"}});
  EXPECT_EQ(host.callbacks.size(), 1u);
  expect_reply(call("plugin:event|listen", {{"event", ""}, {"handler", 1}}), false,
               "invalid args `event` for command `listen`: expected a non-empty event name");
}

TEST(ChannelArgument, ReadsTheChannelForm) {
  EXPECT_EQ(channel_id(as_tree(Json("__ZORVU_CHANNEL__:12"))), 12u);
  for (const Json& bad : {Json("__ZORVU_CHANNEL__:"), Json("__ZORVU_CHANNEL__:1x"), Json(12), Json("12")}) {
    EXPECT_FALSE(channel_id(as_tree(bad))) << bad.dump();
  }
}

// The window set on a backend with one window, "main", and one monitor.
struct OneMonitor final : WindowBackend {
  std::vector<std::string> window_labels() const override { return {"main"}; }
  std::optional<WindowFacts> facts(std::string_view label) const override {
    if (label != "main") return std::nullopt;
    WindowFacts facts;
    facts.label = "main";
    facts.title = "Zorvu POS";
    return facts;
  }
  std::vector<MonitorFacts> monitors() const override { return {{"HDMI-1", {1920, 1080}, {0, 0}, 1}}; }
  std::optional<MonitorFacts> current_monitor(std::string_view) const override { return monitors().front(); }
  Position cursor_position() const override { return {}; }
  void toggle_maximize(std::string_view) override {}
  void announce_sign_in_origin(std::string_view label, std::string origin) override {
    announced.emplace_back(std::string(label) + " " + origin);
  }
  std::vector<std::string> announced;
};

TEST(WindowSet, ReadsLabelsAndPointsAndNamesTheCommandOfABadOne) {
  const struct {
    const char* command;
    Json args;
    bool ok;
    const char* body;
  } cases[] = {
      {"monitor_from_point", {{"x", 10}, {"y", 20.5}}, true,
       R"({"name":"HDMI-1","position":{"x":0,"y":0},"scaleFactor":1.0,"size":{"height":1080,"width":1920}})"},
      {"monitor_from_point", {{"x", 5000}, {"y", 0}}, true, "null"},
      {"monitor_from_point", {{"x", 10}}, false,
       "invalid args `y` for command `monitor_from_point`: expected numbers `x` and `y`"},
      {"monitor_from_point", {{"x", "10"}, {"y", 0}}, false,
       "invalid args `x` for command `monitor_from_point`: expected numbers `x` and `y`"},
      {"title", Json::object(), true, "\"Zorvu POS\""},
      {"title", {{"label", 3}}, true, "\"Zorvu POS\""},  // not a label: the calling window
      {"title", {{"label", "other"}}, false, "window not found"},
      {"announce_sign_in_origin", {{"address", "http://10.0.0.5:4780/signin"}}, true, "null"},
      {"announce_sign_in_origin", {{"address", nullptr}}, true, "null"},
      {"announce_sign_in_origin", {{"address", "file:///etc/passwd"}}, false,
       "invalid args `address` for command `announce_sign_in_origin`: expected an http or https address or null"},
      {"announce_sign_in_origin", {{"address", 7}}, false,
       "invalid args `address` for command `announce_sign_in_origin`: expected an http or https address or null"},
  };
  OneMonitor backend;
  const auto set = make_window_set(backend);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.args.dump());
    const CommandPayload payload = as_tree(c.args);
    ArgReader args(c.command, payload);
    const std::string name = "plugin:window|" + std::string(c.command);
    Answers answers;
    PluginCall call{name, c.command, "main", args, answers.sink()};
    ASSERT_TRUE(set->handle(call));
    expect_reply(answers, c.ok, c.body);
  }
  // The origin alone, of the calling window; null closes it again.
  EXPECT_EQ(backend.announced, (std::vector<std::string>{"main http://10.0.0.5:4780", "main "}));
}

}  // namespace zorvu::shell
