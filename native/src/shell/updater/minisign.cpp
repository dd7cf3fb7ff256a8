#include "shell/updater/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zorvu::updater {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Lines without their line ending; a last line feed ends the last line, it does not add one.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

template <std::size_t N>
void copy_into(std::array<std::uint8_t, N>& out, const std::string& bytes, std::size_t at) {
  std::memcpy(out.data(), bytes.data() + at, N);
}

}  // namespace

Result<std::string> decode_base64(std::string_view text) {
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                        nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return Err{"not valid base64"};
  out.resize(length);
  return out;
}

std::string key_id_text(const KeyId& id) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  // minisign prints the id as a little-endian 64-bit number.
  for (auto it = id.rbegin(); it != id.rend(); ++it) {
    out += hex[*it >> 4];
    out += hex[*it & 15];
  }
  // ... in hexadecimal without leading zeros.
  const std::size_t first = out.find_first_not_of('0');
  return first == std::string::npos ? "0" : out.substr(first);
}

Result<PublicKey> parse_public_key(std::string_view file_text) {
  std::vector<std::string_view> lines = lines_of(file_text);
  if (lines.size() == 2 && lines[0].starts_with(kUntrusted)) lines.erase(lines.begin());
  if (lines.size() != 1) return Err{"the public key is not a minisign public key"};
  auto decoded = decode_base64(lines[0]);
  if (!decoded || decoded.value().size() != 42 || decoded.value().compare(0, 2, "Ed") != 0)
    return Err{"the public key is not a minisign public key"};
  PublicKey key;
  copy_into(key.key_id, decoded.value(), 2);
  copy_into(key.key, decoded.value(), 10);
  return key;
}

Result<PublicKey> parse_public_key_setting(std::string_view base64_text) {
  auto file = decode_base64(base64_text);
  if (!file) return Err{"the public key is not a minisign public key"};
  return parse_public_key(file.value());
}

Result<Signature> parse_signature(std::string_view file_text) {
  const std::vector<std::string_view> lines = lines_of(file_text);
  if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted))
    return Err{"the signature is not a minisign signature file"};
  auto signature_bytes = decode_base64(lines[1]);
  if (!signature_bytes || signature_bytes.value().size() != 74)
    return Err{"the signature is not a minisign signature file"};
  const std::string& bytes = signature_bytes.value();
  Signature signature;
  if (bytes.compare(0, 2, "ED") == 0) {
    signature.prehashed = true;
  } else if (bytes.compare(0, 2, "Ed") != 0) {
    return Err{"the signature uses an algorithm other than Ed25519"};
  }
  copy_into(signature.key_id, bytes, 2);
  copy_into(signature.signature, bytes, 10);
  signature.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  auto global = decode_base64(lines[3]);
  if (!global || global.value().size() != 64) return Err{"the signature is not a minisign signature file"};
  copy_into(signature.global_signature, global.value(), 0);
  return signature;
}

Check verify_signature(const PublicKey& key, const Signature& signature, std::span<const std::uint8_t> data) {
  if (!sodium_ready()) return Err{"the signature cannot be checked: the cryptography library did not start"};
  if (signature.key_id != key.key_id)
    return Err{"the signature was made with key " + key_id_text(signature.key_id) + ", not with the trusted key " +
               key_id_text(key.key_id)};

  std::array<std::uint8_t, crypto_generichash_BYTES_MAX> hash{};
  const std::uint8_t* message = data.data();
  std::size_t message_length = data.size();
  if (signature.prehashed) {
    crypto_generichash(hash.data(), hash.size(), data.data(), data.size(), nullptr, 0);
    message = hash.data();
    message_length = hash.size();
  }
  if (crypto_sign_verify_detached(signature.signature.data(), message, message_length, key.key.data()) != 0)
    return Err{"the signature does not match the file"};

  std::vector<std::uint8_t> global(signature.signature.begin(), signature.signature.end());
  global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), global.data(), global.size(), key.key.data()) != 0)
    return Err{"the signature's trusted comment does not verify"};
  return pass();
}

}  // namespace zorvu::updater
