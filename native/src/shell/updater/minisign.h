#pragma once
// minisign public keys and signatures, verified with Ed25519. A signature file is four lines:
// an untrusted comment, the signature (algorithm, key id, 64 bytes over the file, or over its
// BLAKE2b-512 hash for the "ED" algorithm), the trusted comment, and the global signature over
// the signature bytes followed by the trusted comment.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace zorvu::updater {

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
  KeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct Signature {
  bool prehashed = false;  // "ED": signed the BLAKE2b-512 hash; "Ed": signed the file itself
  KeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

// The text of a public-key file (comment line optional), or the base64 of that text as the
// updater's setting holds it.
Result<PublicKey> parse_public_key(std::string_view file_text);
Result<PublicKey> parse_public_key_setting(std::string_view base64_text);

Result<Signature> parse_signature(std::string_view file_text);

// The key id as minisign prints it (a 64-bit number in hexadecimal).
std::string key_id_text(const KeyId& id);

Check verify_signature(const PublicKey& key, const Signature& signature,
                       std::span<const std::uint8_t> data);

// Strict standard base64 (padding required, no spaces).
Result<std::string> decode_base64(std::string_view text);

}  // namespace zorvu::updater
