// The updater as the page reaches it: `plugin:updater|...` calls through the shell's router,
// its key and permission checks, and the plug-in, answered through a main loop of the test's.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "config/app_context.h"
#include "shell/plugins/plugins.h"
#include "shell/router.h"
#include "tests/fakes/json_args.h"
#include "shell/updater/updater.h"
#include "test_support.h"

namespace zorvu::shell {
namespace {
using namespace updater::testing;

constexpr const char* kKey = "Q8#kz^2V!mN0aB7?cD1e";

// The shell's side: a main loop the test turns, and what reached the page's callbacks.
class LoopHost final : public ShellHost {
 public:
  void page_callback(std::uint64_t id, std::string json) override { messages.emplace_back(id, std::move(json)); }
  void exit_process(int) override { ADD_FAILURE() << "the updater ended the process"; }
  void restart_process() override {}
  ResourceTable& resources() override { return resources_; }
  void run_on_main(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    ready_.notify_one();
  }
  // Runs posted tasks, in order, until `done` holds.
  bool run_until(const std::function<bool()>& done) {
    while (!done()) {
      std::unique_lock lock(mutex_);
      if (!ready_.wait_for(lock, std::chrono::seconds(30), [&] { return !tasks_.empty(); })) return false;
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
    }
    return true;
  }
  std::vector<std::pair<std::uint64_t, std::string>> messages;

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
  ResourceTable resources_;
};

const EmbeddedAssets& no_assets() {
  static const EmbeddedAsset none[] = {{"", ""}};
  static const EmbeddedAssets assets{[](std::string_view) -> const EmbeddedAsset* { return nullptr; },
                                     std::span<const EmbeddedAsset>(none, 0), {}, {}};
  return assets;
}

class UpdaterPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir_ / "www");
    server_.emplace(pki_, dir_ / "www");
    write_file(program_, std::string("old"));

    // The real configuration, with the release server and key of this test.
    AppConfig config = build_app_context(no_assets());
    updater::Settings settings;
    settings.endpoints = {server_->url("latest.json")};
    settings.pubkey = key_.setting();
    config.plugins["updater"] = Json::parse(updater::settings_json(settings));
    plugin_ = make_updater_plugin([this](updater::Settings& s) {
      s.ca_file = pki_.ca_file;
      s.install_path = program_;
    });
    EXPECT_TRUE(plugin_->initialize(config, host_).ok());
    router_.add_set(*plugin_);
  }

  void publish(const Bytes& package, const KeyPair& signer) {
    write_file(dir_ / "package", package);
    const std::string signature = sign_file(signer, dir_ / "package", updater::release_comment("0.2.0", updater::current_target()));
    server_->serve("zorvu-pos", std::string(package.begin(), package.end()));
    server_->serve("latest.json", R"({"version":"0.2.0","notes":"n","platforms":{")" + updater::current_target() +
                                      R"(":{"url":")" + server_->url("zorvu-pos") + R"(","signature":")" +
                                      base64(signature) + R"("}}})");
  }

  // One page call, answered once.
  Reply call(const std::string& command, Json args) {
    std::optional<Reply> answer;
    router_.dispatch(PageCall{"zorvu://pos", "main", kKey, "plugin:updater|" + command, as_tree(args),
                              [&](Reply reply) {
                                EXPECT_FALSE(answer.has_value()) << "answered twice";
                                answer = std::move(reply);
                              }});
    EXPECT_TRUE(host_.run_until([&] { return answer.has_value(); })) << command << " never answered";
    return answer.value_or(Reply::failure("no answer"));
  }

  TempDir dir_;
  TestPki pki_ = make_test_pki(dir_);
  KeyPair key_ = make_key_pair(dir_, "release");
  std::optional<HttpsServer> server_;
  std::string program_ = dir_ / "zorvu-pos";
  LoopHost host_;
  std::ostringstream diagnostics_;
  CommandRouter router_{kKey, "zorvu://pos", Acl(window_grants()), [](CommandCall) { return false; }, diagnostics_};
  std::unique_ptr<Plugin> plugin_;
};

TEST_F(UpdaterPluginTest, ChecksThenDownloadsAndInstallsWithProgressOnTheChannel) {
  const Bytes package = random_bytes(200'000);
  publish(package, key_);

  const Reply checked = call("check", {{"timeout", 10000}});
  ASSERT_TRUE(checked.ok) << checked.body;
  const Json handle = Json::parse(checked.body);
  EXPECT_EQ(handle["version"], "0.2.0");
  EXPECT_EQ(handle["currentVersion"], "0.1.0");
  EXPECT_EQ(handle["rawJson"]["version"], "0.2.0");

  const Reply installed = call("download_and_install", {{"rid", handle["rid"]}, {"onEvent", "__ZORVU_CHANNEL__:9"}});
  ASSERT_TRUE(installed.ok) << installed.body;
  EXPECT_EQ(installed.body, "null");
  EXPECT_EQ(read_file(program_), std::string(package.begin(), package.end()));

  // Every event reached channel 9 before the answer, Started first and Finished last.
  ASSERT_GE(host_.messages.size(), 3u);
  EXPECT_EQ(host_.messages.front().second, R"({"event":"Started","data":{"contentLength":200000}})");
  EXPECT_EQ(host_.messages.back().second, R"({"event":"Finished"})");
  std::uint64_t received = 0;
  for (const auto& [channel, json] : host_.messages) {
    EXPECT_EQ(channel, 9u);
    const Json event = Json::parse(json);
    if (event["event"] == "Progress") received += event["data"]["chunkLength"].get<std::uint64_t>();
  }
  EXPECT_EQ(received, package.size());
}

TEST_F(UpdaterPluginTest, DownloadThenInstallAsTwoCalls) {
  const Bytes package = random_bytes(5'000);
  publish(package, key_);
  const Json handle = Json::parse(call("check", {{"timeout", 10000}}).body);

  const Reply early = call("install", {{"rid", handle["rid"]}});
  EXPECT_FALSE(early.ok);
  EXPECT_EQ(early.body, "the update has not been downloaded");

  const Reply downloaded = call("download", {{"rid", handle["rid"]}, {"onEvent", "__ZORVU_CHANNEL__:3"}});
  ASSERT_TRUE(downloaded.ok) << downloaded.body;
  EXPECT_EQ(read_file(program_), "old") << "a download alone installs nothing";
  const Reply installed = call("install", {{"rid", handle["rid"]}});
  ASSERT_TRUE(installed.ok) << installed.body;
  EXPECT_EQ(read_file(program_), std::string(package.begin(), package.end()));
}

TEST_F(UpdaterPluginTest, ThePageCannotChooseThePlatform) {
  const Bytes package = random_bytes(5'000);
  publish(package, key_);
  // The description has only this platform's package; a page asking for another gets this one.
  const Reply checked = call("check", {{"timeout", 10000}, {"target", "windows-x86_64"}});
  ASSERT_TRUE(checked.ok) << checked.body;
  const Json handle = Json::parse(checked.body);
  const Reply installed = call("download_and_install", {{"rid", handle["rid"]}, {"onEvent", "__ZORVU_CHANNEL__:5"}});
  ASSERT_TRUE(installed.ok) << installed.body;
  EXPECT_EQ(read_file(program_), std::string(package.begin(), package.end()));
}

TEST_F(UpdaterPluginTest, ABadSignatureFailsTheCallAndLeavesTheProgram) {
  publish(random_bytes(5'000), make_key_pair(dir_, "stranger"));
  const Json handle = Json::parse(call("check", {{"timeout", 10000}}).body);
  const Reply installed = call("download_and_install", {{"rid", handle["rid"]}, {"onEvent", "__ZORVU_CHANNEL__:4"}});
  EXPECT_FALSE(installed.ok);
  EXPECT_EQ(installed.body.rfind("Update rejected: ", 0), 0u) << installed.body;
  EXPECT_EQ(read_file(program_), "old");
}

TEST_F(UpdaterPluginTest, AnswersNullWithoutANewerReleaseAndRefusesBadArguments) {
  server_->serve("latest.json", R"({"version":"0.1.0"})");
  const Reply checked = call("check", {{"timeout", 10000}});
  EXPECT_TRUE(checked.ok) << checked.body;
  EXPECT_EQ(checked.body, "null");
  // A time-out beyond any clock is the longest check, not an overflow.
  const Reply patient = call("check", {{"timeout", 1e300}});
  EXPECT_TRUE(patient.ok) << patient.body;
  EXPECT_EQ(patient.body, "null");

  struct Case {
    const char* command;
    Json args;
    const char* expected;
  };
  const Case cases[] = {
      {"check", {{"timeout", "soon"}}, "invalid args `timeout` for command `check`: expected milliseconds"},
      {"download_and_install", {{"onEvent", "__ZORVU_CHANNEL__:1"}},
       "invalid args `rid` for command `download_and_install`: expected a resource id"},
      {"install", {{"rid", 77}}, "the update is no longer available"},
  };
  for (const Case& c : cases) {
    const Reply reply = call(c.command, c.args);
    EXPECT_FALSE(reply.ok) << c.command;
    EXPECT_EQ(reply.body, c.expected);
  }
}

}  // namespace
}  // namespace zorvu::shell
