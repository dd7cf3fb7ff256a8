// The updater's signature check of the Windows build (libsodium made from its sources with
// mingw), under wine: keys and signatures are made here with minisign, and every verdict must
// be the Linux build's.

#include <string>
#include <vector>

#include "shell/updater/minisign.h"
#include "updater/test_support.h"
#include "wine/driver.h"

namespace zorvu::wine {
namespace {

namespace u = updater::testing;

std::string linux_verdict(const std::string& key_setting, const std::string& signature_text, const std::string& package) {
  const auto key = updater::parse_public_key_setting(key_setting);
  if (!key) return key.error();
  const auto signature = updater::parse_signature(signature_text);
  if (!signature) return signature.error();
  const auto checked = updater::verify_signature(
      key.value(), signature.value(), {reinterpret_cast<const std::uint8_t*>(package.data()), package.size()});
  return checked ? "verified" : checked.error();
}

// Wine reaches the Linux file system as drive Z:.
std::string windows_path(const std::string& path) { return "Z:" + path; }

TEST(WindowsUpdater, VerifiesSignaturesAsTheLinuxBuildDoes) {
  const u::TempDir dir;
  const u::KeyPair release = u::make_key_pair(dir, "release");
  const u::KeyPair other = u::make_key_pair(dir, "other");
  // Bytes that a text-mode read would change or cut short.
  std::string package = "the new program\x1a\r\n";
  package += '\0';
  package += " bytes";
  u::write_file(dir / "package", package);
  const std::string trusted = "timestamp:1767000000\tfile:zorvu-pos";
  const std::string good = u::sign_file(release, dir / "package", trusted);
  const std::string legacy = u::sign_file(release, dir / "package", trusted, true);
  const std::string foreign = u::sign_file(other, dir / "package", trusted);
  std::string altered_comment = good;
  altered_comment.replace(altered_comment.find("timestamp:1767000000"), 20, "timestamp:1767000001");

  const struct {
    const char* what;
    std::string signature;
    std::string package;
  } cases[] = {
      {"a good signature", good, package},
      {"a legacy signature of the file itself", legacy, package},
      {"a changed package", good, package + "!"},
      {"another key's signature", foreign, package},
      {"a changed trusted comment", altered_comment, package},
      {"not a signature file", "nonsense\n", package},
  };
  u::write_file(dir / "key", release.setting());
  BridgeProcess checker(testing::windows_command("zorvu-verify-signature.exe"));
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string signature_file = dir / ("case" + std::to_string(n) + ".minisig");
    const std::string package_file = dir / ("case" + std::to_string(n) + ".bin");
    ++n;
    u::write_file(signature_file, c.signature);
    u::write_file(package_file, c.package);
    const std::string expected = linux_verdict(release.setting(), c.signature, c.package);
    EXPECT_EQ(checker.call(windows_path(dir / "key") + " " + windows_path(signature_file) + " " + windows_path(package_file)),
              expected);
  }
  EXPECT_EQ(linux_verdict(release.setting(), good, package), "verified");
}

}  // namespace
}  // namespace zorvu::wine
