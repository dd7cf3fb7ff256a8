#include "shell/updater/updater.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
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

  // How a release is published; by default as the release tooling does it.
  struct Release {
    const KeyPair* signer = nullptr;          // the release key
    const Bytes* served = nullptr;            // the package itself
    std::string comment{};                    // release_comment(version, this platform)
    std::string package_name = "zorvu-pos";   // the file the description points at
    std::optional<std::uint64_t> declared{};  // no `size`
  };

  // Serves `package` as this platform's package of `version`.
  void publish(const std::string& version, const Bytes& package, const KeyPair& signer, const Bytes* served = nullptr) {
    publish(version, package, Release{.signer = &signer, .served = served});
  }
  void publish(const std::string& version, const Bytes& package, const Release& release) {
    const std::string file = dir_ / "zorvu-pos-signed";
    write_file(file, package);
    const std::string comment = release.comment.empty() ? release_comment(version, current_target()) : release.comment;
    const std::string signature = sign_file(release.signer ? *release.signer : key_, file, comment);
    const Bytes& body = release.served ? *release.served : package;
    if (release.package_name == "zorvu-pos") server_->serve("zorvu-pos", std::string(body.begin(), body.end()));
    const std::string size = release.declared ? R"(,"size":)" + std::to_string(*release.declared) : "";
    server_->serve("latest.json",
                   R"({"version":")" + version + R"(","notes":"Faster checkout","pub_date":"2026-12-01T09:00:00Z",)"
                   R"("platforms":{")" + current_target() + R"(":{"url":")" + server_->url(release.package_name) +
                       R"(","signature":")" + base64(signature) + R"(")" + size + "}}}",
                   "application/json");
  }

  // Nothing of a refused update reaches the program's folder.
  void expect_untouched(const std::string& what) {
    EXPECT_EQ(read_file(program_), old_program_) << what;
    EXPECT_EQ(list_dir(dir_ / "app"), std::vector<std::string>{"zorvu-pos"}) << what;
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
    expect_untouched(c.name);
  }
}

TEST_F(UpdaterTest, OnlyAPackageSignedAsThisReleaseForThisPlatformIsInstalled) {
  const Bytes older = random_bytes(20'000);
  struct Case {
    const char* name;
    std::string claimed;  // the description's version
    std::string comment;  // the signed trusted comment
    std::string expected;
  };
  const Case cases[] = {
      {"an older signed package under a newer description", "9.9.9", release_comment("0.0.9", current_target()),
       "the package is signed as version 0.0.9, not as the release's 9.9.9"},
      {"another platform's package", "0.2.0", release_comment("0.2.0", "windows-x86_64"),
       "the package is signed for windows-x86_64, not for this program's " + current_target()},
      {"a comment naming no release", "0.2.0", "timestamp:1767000000\tfile:zorvu-pos",
       "the signature's trusted comment does not name a release"},
      {"another program's release", "0.2.0", "zorvu-kds 0.2.0 " + current_target(),
       "the signature's trusted comment does not name a release"},
      {"extra words", "0.2.0", release_comment("0.2.0", current_target()) + " beta",
       "the signature's trusted comment does not name a release"},
  };
  for (const Case& c : cases) {
    publish(c.claimed, older, Release{.comment = c.comment});
    Check installed = download_and_install(settings_, find_update(c.claimed), {});
    ASSERT_FALSE(installed.ok()) << c.name;
    EXPECT_EQ(installed.error().rfind("Update rejected: " + c.expected, 0), 0u) << c.name << ": " << installed.error();
    expect_untouched(c.name);
  }

  // A description that claims the running version's successor cannot lift an equal signed one.
  publish("0.2.0", older, key_);
  Update update = find_update("0.2.0");
  update.current_version = "0.2.0";
  Check installed = download_and_install(settings_, update, {});
  ASSERT_FALSE(installed.ok());
  EXPECT_EQ(installed.error(), "Update rejected: the signed version 0.2.0 is not newer than the running 0.2.0");
  expect_untouched("the running version");
}

TEST_F(UpdaterTest, DownloadsAreBoundedInSizeSpeedAndTime) {
  const Bytes package = random_bytes(2'000);
  const std::string endless_head = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n";
  const std::string stalled_head = "HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n";
  settings_.max_package_bytes = 1u << 20;
  settings_.slow_window = 1s;
  struct Case {
    const char* name;
    Release release;
    std::optional<PipedAnswer::Body> piped;
    std::uint64_t min_bytes_per_second;
    std::string expected;
  };
  const std::string hostile = server_->url("hostile");
  const Case cases[] = {
      {"an endless body", {.package_name = "hostile"}, PipedAnswer::Body::endless, 1024,
       hostile + " answered more than 1048576 bytes"},
      {"a stall after the headers", {.package_name = "hostile"}, PipedAnswer::Body::stalled, 1024,
       "the package came slower than 1024 bytes/s for 1 s"},
      {"a stall with no speed limit", {.package_name = "hostile"}, PipedAnswer::Body::stalled, 0,
       "the package did not arrive within 1.5 s"},
      {"a body larger than declared", {.declared = 1'000}, std::nullopt, 1024,
       server_->url("zorvu-pos") + " answered more than 1000 bytes, the size its release declares"},
      {"a body shorter than declared", {.declared = 3'000}, std::nullopt, 1024,
       "the package has 2000 bytes, not the 3000 its release declares"},
  };
  for (const Case& c : cases) {
    publish("0.2.0", package, c.release);
    const Update update = find_update("0.2.0");  // before the server is held by the hostile answer
    std::optional<PipedAnswer> answer;
    if (c.piped) answer.emplace(dir_ / "www", "hostile", *c.piped == PipedAnswer::Body::endless ? endless_head
                                                                                                  : stalled_head, *c.piped);
    Settings bounded = settings_;
    bounded.min_bytes_per_second = c.min_bytes_per_second;
    if (c.min_bytes_per_second == 0) bounded.download_deadline = 1'500ms;
    Check installed = download_and_install(bounded, update, {});
    ASSERT_FALSE(installed.ok()) << c.name;
    EXPECT_EQ(installed.error().rfind("Update download failed: " + c.expected, 0), 0u) << c.name << ": "
                                                                                        << installed.error();
    expect_untouched(c.name);
  }

  // A declared size over the hard cap is refused before any download.
  settings_.max_package_bytes = 1'000;
  publish("0.2.0", package, Release{.declared = 2'000});
  Check installed = download_and_install(settings_, find_update("0.2.0"), {});
  ASSERT_FALSE(installed.ok());
  EXPECT_EQ(installed.error(), "Update rejected: the package declares 2000 bytes, more than the 1000 an update may have");
  expect_untouched("a declared size over the cap");
}

TEST_F(UpdaterTest, ASecondInstallReplacesTheProgramFileAgain) {
  for (const char* version : {"0.2.0", "0.3.0"}) {
    const Bytes package = random_bytes(10'000);
    publish(version, package, key_);
    Check installed = download_and_install(settings_, find_update(version), {});
    ASSERT_TRUE(installed.ok()) << version << ": " << installed.error();
    EXPECT_EQ(read_file(program_), std::string(package.begin(), package.end())) << version;
    EXPECT_EQ(list_dir(dir_ / "app"), std::vector<std::string>{"zorvu-pos"}) << version;
  }
}

TEST_F(UpdaterTest, AnInstallThatCannotWriteSaysWhy) {
  publish("0.2.0", random_bytes(1'000), key_);
  const Update update = find_update("0.2.0");
  struct Case {
    std::string target;
    std::string expected;
  };
  std::filesystem::create_symlink(program_, dir_ / "app/link");
  const Case cases[] = {
      {dir_ / "gone/zorvu-pos", "the program file " + dir_ / "gone/zorvu-pos" + " cannot be read: No such file or directory"},
      {dir_ / "app", dir_ / "app" + " is not the program file (not a regular file)"},
      {dir_ / "app/link", dir_ / "app/link" + " is not the program file (not a regular file)"},
  };
  for (const Case& c : cases) {
    settings_.install_path = c.target;
    Check installed = download_and_install(settings_, update, {});
    ASSERT_FALSE(installed.ok()) << c.target;
    EXPECT_EQ(installed.error(), "Update install failed: " + c.expected);
  }
  EXPECT_EQ(read_file(program_), old_program_);
  std::filesystem::remove(dir_ / "app/link");
  expect_untouched("refused targets");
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
    // that ignored it would hang, and the suite's time-out names it.) The transfer library's
    // timer may fire a fraction of a millisecond early.
    EXPECT_GE(took, 750ms) << found.error();
  }
}

// The program replaces its own file, twice in one run: each install and the name a restart
// runs are the file as named at start-up, never the kernel's link to the replaced one.
TEST(ProgramFile, EveryInstallInOneRunReplacesTheProgramFile) {
  TempDir dir;
  std::filesystem::create_directory(dir / "app");
  const std::string program = dir / "app/zorvu-pos";
  std::filesystem::copy_file(ZORVU_PROGRAM_PATH_PROBE, program);
  std::string output;
  FILE* run = popen(("'" + program + "' first second 2>&1").c_str(), "r");
  ASSERT_NE(run, nullptr);
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, run)) output += buffer;
  ASSERT_EQ(pclose(run), 0) << output;
  EXPECT_EQ(output, program + "\n");
  EXPECT_EQ(read_file(program), "second");
  EXPECT_EQ(list_dir(dir / "app"), std::vector<std::string>{"zorvu-pos"});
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
