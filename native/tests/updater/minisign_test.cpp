#include "shell/updater/minisign.h"

#include <gtest/gtest.h>

#include <functional>

#include "test_support.h"

namespace zorvu::updater {
namespace {
using namespace testing;

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

class MinisignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    release_ = make_key_pair(dir_, "release");
    other_ = make_key_pair(dir_, "other");
    write_file(package_path_, package_);
    signature_ = sign_file(release_, package_path_, "timestamp:1767000000\tfile:zorvu-pos");
    legacy_signature_ = sign_file(release_, package_path_, "legacy", true);
  }

  // Empty when the signature verifies, else the error.
  std::string verify(const std::string& signature_text, const KeyPair& key, const Bytes& data) {
    auto parsed_key = parse_public_key_setting(key.setting());
    if (!parsed_key) return "key: " + parsed_key.error();
    auto parsed = parse_signature(signature_text);
    if (!parsed) return parsed.error();
    Check verified = verify_signature(parsed_key.value(), parsed.value(), data);
    return verified ? "" : verified.error();
  }

  TempDir dir_;
  KeyPair release_, other_;
  Bytes package_ = random_bytes(70'000);
  std::string package_path_ = dir_ / "zorvu-pos";
  std::string signature_, legacy_signature_;
};

TEST_F(MinisignTest, ReadsTheKeyThatMinisignMade) {
  auto key = parse_public_key_setting(release_.setting());
  ASSERT_TRUE(key.ok()) << key.error();
  // The file's comment names the key id as minisign prints it.
  EXPECT_NE(release_.public_key_file.find("minisign public key " + key_id_text(key.value().key_id)), std::string::npos)
      << release_.public_key_file;
  // The setting is the whole file in base64; the key line is 42 bytes (algorithm, id, key). The
  // file's length varies: minisign writes the id in the comment without leading zeros.
  auto file = decode_base64(release_.setting());
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_EQ(file.value(), release_.public_key_file);
  EXPECT_EQ(split_lines(release_.public_key_file).at(1).size(), 56u);
  // The file text itself reads too, with or without its comment line.
  EXPECT_TRUE(parse_public_key(release_.public_key_file).ok());
  EXPECT_TRUE(parse_public_key(split_lines(release_.public_key_file)[1]).ok());
}

TEST_F(MinisignTest, RefusesWhatIsNotAPublicKey) {
  const std::string key_line = split_lines(release_.public_key_file)[1];
  for (const std::string& setting : {std::string(), std::string("not base64!"), base64("hello"),
                                     base64("untrusted comment: x\n" + key_line.substr(0, 40) + "\n"),
                                     base64("untrusted comment: x\n" + key_line + "\nextra\n")}) {
    auto key = parse_public_key_setting(setting);
    EXPECT_FALSE(key.ok()) << setting;
    if (!key) {
      EXPECT_EQ(key.error(), "the public key is not a minisign public key");
    }
  }
}

TEST_F(MinisignTest, ChecksEverySignatureAgainstKeyFileAndComment) {
  const std::vector<std::string> lines = split_lines(signature_);
  auto with_line = [&](std::size_t index, const std::string& text) {
    std::vector<std::string> changed = lines;
    changed[index] = text;
    return join_lines(changed);
  };
  auto with_algorithm = [&](const char* algorithm) {
    std::string bytes = decode_base64(lines[1]).value();
    bytes.replace(0, 2, algorithm);
    return with_line(1, base64(bytes));
  };
  Bytes tampered = package_;
  tampered[12'345] ^= 0x01;
  const std::string not_a_signature = "the signature is not a minisign signature file";

  struct Case {
    const char* name;
    std::string signature;
    const KeyPair* key;
    Bytes data;
    std::string expected;  // empty: verifies
  };
  const Case cases[] = {
      {"good, pre-hashed", signature_, &release_, package_, ""},
      {"good, legacy", legacy_signature_, &release_, package_, ""},
      {"good, CRLF line ends", [&] {
         std::string crlf;
         for (const auto& line : lines) crlf += line + "\r\n";
         return crlf;
       }(), &release_, package_, ""},
      {"wrong key", signature_, &other_, package_, "the signature was made with key "},
      {"tampered package", signature_, &release_, tampered, "the signature does not match the file"},
      {"tampered package, legacy", legacy_signature_, &release_, tampered, "the signature does not match the file"},
      {"truncated package", signature_, &release_, Bytes(package_.begin(), package_.end() - 1),
       "the signature does not match the file"},
      {"tampered trusted comment", with_line(2, "trusted comment: timestamp:1767000001\tfile:zorvu-pos"), &release_,
       package_, "the signature's trusted comment does not verify"},
      {"pre-hashed claimed as legacy", with_algorithm("Ed"), &release_, package_,
       "the signature does not match the file"},
      {"unknown algorithm", with_algorithm("Xy"), &release_, package_,
       "the signature uses an algorithm other than Ed25519"},
      {"empty file", "", &release_, package_, not_a_signature},
      {"three lines", join_lines({lines[0], lines[1], lines[2]}), &release_, package_, not_a_signature},
      {"five lines", signature_ + "more\n", &release_, package_, not_a_signature},
      {"no untrusted comment", with_line(0, "comment: x"), &release_, package_, not_a_signature},
      {"no trusted comment", with_line(2, "timestamp:1767000000"), &release_, package_, not_a_signature},
      {"signature not base64", with_line(1, "RUQ*" + lines[1].substr(4)), &release_, package_, not_a_signature},
      {"signature cut short", with_line(1, lines[1].substr(0, lines[1].size() - 4)), &release_, package_,
       not_a_signature},
      {"global signature cut short", with_line(3, lines[3].substr(0, 84)), &release_, package_, not_a_signature},
  };
  for (const Case& c : cases) {
    const std::string error = verify(c.signature, *c.key, c.data);
    if (c.expected.empty())
      EXPECT_EQ(error, "") << c.name;
    else
      EXPECT_EQ(error.substr(0, c.expected.size()), c.expected) << c.name << ": " << error;
  }
}

TEST_F(MinisignTest, AgreesWithMinisignItself) {
  // What the command-line tool accepts, we accept, and the other way round for a tampered file.
  run("minisign -Vq -p '" + dir_ / "release.pub" + "' -m '" + package_path_ + "'");
  EXPECT_EQ(verify(signature_, release_, package_), "");
  Bytes tampered = package_;
  tampered.back() ^= 0x80;
  write_file(package_path_, tampered);
  EXPECT_THROW(run("minisign -Vq -p '" + dir_ / "release.pub" + "' -m '" + package_path_ + "'"), std::runtime_error);
  EXPECT_NE(verify(signature_, release_, tampered), "");
}

}  // namespace
}  // namespace zorvu::updater
