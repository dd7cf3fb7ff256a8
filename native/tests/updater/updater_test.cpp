#include "shell/updater/updater.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "test_support.h"

namespace zorvu::updater {
namespace {
using namespace testing;
using namespace std::chrono_literals;
using Kind = DownloadEvent::Kind;

// A release server on loopback, a signing key and a stand-in program file, all made here.
class UpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir_ / "www");
    std::filesystem::create_directory(dir_ / "app");
    server_.emplace(pki_, dir_ / "www");
    settings_.endpoints = {server_->url("latest.json")};
    settings_.pubkey = key_.setting();
    settings_.ca_file = pki_.ca_file;
    settings_.install_path = program_;
    write_file(program_, std::string("#!/bin/sh\necho old\n"));
    chmod(program_.c_str(), 0750);
  }

  // Serves `package` as the linux-x86_64 package of `version`, signed with `signer`.
  void publish(const std::string& version, const Bytes& package, const KeyPair& signer, const Bytes* served = nullptr) {
    const std::string file = dir_ / "zorvu-pos-signed";
    write_file(file, package);
    const std::string signature = sign_file(signer, file, "timestamp:1767000000\tfile:zorvu-pos");
    const Bytes& body = served ? *served : package;
    server_->serve("zorvu-pos", std::string(body.begin(), body.end()));
    server_->serve("latest.json",
                   R"({"version":")" + version + R"(","notes":"Faster checkout","pub_date":"2026-12-01T09:00:00Z",)"
                   R"("platforms":{")" + current_target() + R"(":{"url":")" + server_->url("zorvu-pos") +
                       R"(","signature":")" + base64(signature) + R"("}}})",
                   "application/json");
  }

  Update find_update(const std::string& version) {
    auto found = check(settings_, "0.1.0", current_target(), 10'000ms);
    EXPECT_TRUE(found.ok()) << found.error();
    if (!found || !found.value()) {
      ADD_FAILURE() << "no update for " << version;
      return {};
    }
    return *found.value();
  }

  TempDir dir_;
  TestPki pki_ = make_test_pki(dir_);
  KeyPair key_ = make_key_pair(dir_, "release");
  std::optional<HttpsServer> server_;
  Settings settings_;
  std::string program_ = dir_ / "app/zorvu-pos";
  const std::string old_program_ = "#!/bin/sh\necho old\n";
};

TEST_F(UpdaterTest, NoUpdateUnlessTheReleaseIsNewer) {
  for (const char* version : {"0.1.0", "0.0.9", "0.1.0-rc.2", "v0.1.0", "0.1.0+build.5"}) {
    publish(version, random_bytes(100), key_);
    auto found = check(settings_, "0.1.0", current_target(), 10'000ms);
    ASSERT_TRUE(found.ok()) << version << ": " << found.error();
    EXPECT_FALSE(found.value().has_value()) << version;
  }
}

TEST_F(UpdaterTest, FindsDownloadsVerifiesAndInstallsANewerRelease) {
  const Bytes package = random_bytes(600'000);
  publish("0.2.0", package, key_);

  const Update update = find_update("0.2.0");
  EXPECT_EQ(update.current_version, "0.1.0");
  EXPECT_EQ(update.version, "0.2.0");
  EXPECT_EQ(update.date, "2026-12-01T09:00:00Z");
  EXPECT_EQ(update.body, "Faster checkout");
  EXPECT_EQ(update.download_url, server_->url("zorvu-pos"));
  const std::string handle = update_handle_json(update, 7);
  const std::string head = R"({"rid":7,"currentVersion":"0.1.0","version":"0.2.0","date":"2026-12-01T09:00:00Z",)"
                           R"("body":"Faster checkout","rawJson":{)";
  EXPECT_EQ(handle.substr(0, head.size()), head);
  const auto parsed = nlohmann::json::parse(handle);
  EXPECT_EQ(parsed["rawJson"]["platforms"][current_target()]["url"], server_->url("zorvu-pos"));

  std::vector<DownloadEvent> events;
  Check installed = download_and_install(settings_, update, [&](const DownloadEvent& e) { events.push_back(e); });
  ASSERT_TRUE(installed.ok()) << installed.error();

  // Started with the whole length, the pieces adding up to it, then Finished.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().kind, Kind::Started);
  EXPECT_EQ(events.front().content_length, std::optional<std::uint64_t>(package.size()));
  EXPECT_EQ(events.back().kind, Kind::Finished);
  std::uint64_t received = 0;
  for (std::size_t i = 1; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, Kind::Progress);
    EXPECT_GT(events[i].chunk_length, 0u);
    received += events[i].chunk_length;
  }
  EXPECT_EQ(received, package.size());
  EXPECT_GT(events.size(), 3u) << "a 600 kB package arrives in more than one piece";

  EXPECT_EQ(read_file(program_), std::string(package.begin(), package.end()));
  struct stat info{};
  ASSERT_EQ(stat(program_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0750u) << "the new program keeps the old one's mode";
  EXPECT_EQ(list_dir(dir_ / "app"), std::vector<std::string>{"zorvu-pos"}) << "nothing is left beside it";
}

TEST_F(UpdaterTest, APackageThatDoesNotVerifyIsNeverInstalled) {
  const KeyPair stranger = make_key_pair(dir_, "stranger");
  const Bytes package = random_bytes(50'000);
  Bytes tampered = package;
  tampered[4'000] ^= 0x20;
  struct Case {
    const char* name;
    const KeyPair* signer;
    const Bytes* served;
    const char* expected;
  };
  const Case cases[] = {
      {"tampered package", &key_, &tampered, "does not verify against the configured public key"},
      {"signed by another key", &stranger, nullptr, "does not verify against the configured public key"},
  };
  for (const Case& c : cases) {
    publish("0.2.0", package, *c.signer, c.served);
    const Update update = find_update("0.2.0");
    Check installed = download_and_install(settings_, update, {});
    ASSERT_FALSE(installed.ok()) << c.name;
    EXPECT_EQ(installed.error().rfind("Update rejected: ", 0), 0u) << installed.error();
    EXPECT_NE(installed.error().find(c.expected), std::string::npos) << c.name << ": " << installed.error();
    EXPECT_EQ(read_file(program_), old_program_) << c.name;
    EXPECT_EQ(list_dir(dir_ / "app"), std::vector<std::string>{"zorvu-pos"}) << c.name;
  }
}

TEST_F(UpdaterTest, AnInstallThatCannotWriteSaysWhy) {
  publish("0.2.0", random_bytes(1'000), key_);
  const Update update = find_update("0.2.0");
  settings_.install_path = dir_ / "gone/zorvu-pos";
  Check installed = download_and_install(settings_, update, {});
  ASSERT_FALSE(installed.ok());
  EXPECT_EQ(installed.error(), "Update install failed: cannot create a file in " + dir_ / "gone/" +
                                   ": No such file or directory");
}

TEST_F(UpdaterTest, AMalformedSignatureOrKeyFailsTheDownload) {
  publish("0.2.0", random_bytes(1'000), key_);
  Update update = find_update("0.2.0");
  {
    Update broken = update;
    broken.signature = "untrusted comment: x\nnot a signature\n";
    auto package = download(settings_, broken, {});
    ASSERT_FALSE(package.ok());
    EXPECT_EQ(package.error(), "Update rejected: the signature is not a minisign signature file");
  }
  {
    Settings no_key = settings_;
    no_key.pubkey = "";
    auto package = download(no_key, update, {});
    ASSERT_FALSE(package.ok());
    EXPECT_EQ(package.error(), "Update rejected: the configured public key is not a minisign public key");
  }
  EXPECT_EQ(read_file(program_), old_program_);
}

TEST_F(UpdaterTest, RefusesReleaseDescriptionsItCannotUse) {
  const std::string target = current_target();
  struct Case {
    const char* name;
    std::string body;
    std::string expected;
  };
  const Case cases[] = {
      {"not JSON", "<html>", "the release description is not a JSON object"},
      {"no version", R"({"platforms":{}})", "the release description's `version` is missing"},
      {"bad version", R"({"version":"0.2"})", "the release description has an invalid version \"0.2\""},
      {"no package for this platform", R"({"version":"0.2.0","platforms":{"other-arch":{}}})",
       "the release 0.2.0 has no package for " + target},
      {"package over http", R"({"version":"0.2.0","platforms":{")" + target +
                                R"(":{"url":"http://127.0.0.1/p","signature":"AA=="}}})",
       "the package for " + target + " is not on an https address"},
      {"signature not base64", R"({"version":"0.2.0","platforms":{")" + target +
                                   R"(":{"url":"https://127.0.0.1/p","signature":"%%%"}}})",
       "the package for " + target + ": `signature` is not base64"},
  };
  for (const Case& c : cases) {
    server_->serve("latest.json", c.body, "application/json");
    auto found = check(settings_, "0.1.0", target, 10'000ms);
    ASSERT_FALSE(found.ok()) << c.name;
    EXPECT_EQ(found.error().rfind("Update check failed: " + c.expected, 0), 0u) << c.name << ": " << found.error();
  }
}

TEST_F(UpdaterTest, TalksOnlyHttpsToACertificateItTrusts) {
  publish("0.2.0", random_bytes(100), key_);
  Settings untrusted = settings_;
  untrusted.ca_file.clear();  // the system's authorities do not know the test CA
  auto found = check(untrusted, "0.1.0", current_target(), 10'000ms);
  ASSERT_FALSE(found.ok());
  EXPECT_NE(found.error().find("certificate"), std::string::npos) << found.error();

  Settings plain = settings_;
  plain.endpoints = {"http://127.0.0.1:9/latest.json"};
  found = check(plain, "0.1.0", current_target(), 10'000ms);
  ASSERT_FALSE(found.ok());
  EXPECT_NE(found.error().find("only https addresses are allowed"), std::string::npos) << found.error();
}

TEST_F(UpdaterTest, TriesTheNextEndpointWhenOneFails) {
  publish("0.2.0", random_bytes(100), key_);
  settings_.endpoints.insert(settings_.endpoints.begin(), server_->url("missing.json"));
  const Update update = find_update("0.2.0");
  EXPECT_EQ(update.version, "0.2.0");
}

TEST_F(UpdaterTest, AnUnreachableOrSlowEndpointFailsWithinTheTimeOut) {
  for (bool unreachable : {false, true}) {
    SilentListener listener(unreachable);
    settings_.endpoints = {listener.url()};
    const auto started = std::chrono::steady_clock::now();
    auto found = check(settings_, "0.1.0", current_target(), 800ms);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(found.ok()) << (unreachable ? "unreachable" : "slow");
    EXPECT_NE(found.error().find("timed out"), std::string::npos) << found.error();
    // The server never answers: the time-out, not another failure, ended the check. (A check
    // that ignored it would hang, and the suite's time-out names it.)
    EXPECT_GE(took, 800ms) << found.error();
  }
}

TEST(UpdaterEvents, WritesTheEventsThePageReads) {
  EXPECT_EQ(download_event_json({.kind = Kind::Started, .content_length = 1000}),
            R"({"event":"Started","data":{"contentLength":1000}})");
  EXPECT_EQ(download_event_json({.kind = Kind::Started}), R"({"event":"Started","data":{"contentLength":null}})");
  EXPECT_EQ(download_event_json({.kind = Kind::Progress, .chunk_length = 995}),
            R"({"event":"Progress","data":{"chunkLength":995}})");
  EXPECT_EQ(download_event_json({.kind = Kind::Finished}), R"({"event":"Finished"})");
}

TEST(UpdaterSettings, ReadBackWhatTheConfigurationHolds) {
  const Settings compiled = compiled_settings();
  ASSERT_EQ(compiled.endpoints.size(), 1u);
  EXPECT_EQ(compiled.endpoints[0].rfind("https://", 0), 0u);
  EXPECT_EQ(compiled.endpoints[0].substr(compiled.endpoints[0].size() - 12), "/latest.json");
  EXPECT_EQ(compiled.pubkey.size(), 152u);
  EXPECT_EQ(compiled.windows_install_mode, "passive");

  auto read = read_settings(settings_json(compiled));
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read.value().endpoints, compiled.endpoints);
  EXPECT_EQ(read.value().pubkey, compiled.pubkey);
  EXPECT_EQ(read.value().windows_install_mode, "passive");

  const std::string key = compiled.pubkey;
  for (const std::string& bad : std::vector<std::string>{R"({"endpoints":["http://x/latest.json"],"pubkey":")" + key + R"("})",
                                 R"({"endpoints":["https://x/latest.json"],"pubkey":"k"})",
                                 R"({"endpoints":["https://x/latest.json"]})",
                                 R"({"endpoints":[],"pubkey":")" + key + R"(","windows":{"installMode":"loud"}})",
                                 std::string("[]")})
    EXPECT_FALSE(read_settings(bad).ok()) << bad;
}

}  // namespace
}  // namespace zorvu::updater
