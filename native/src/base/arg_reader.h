#pragma once
// Picks a command's arguments out of the call by key and decodes them in order; the first
// argument that fails becomes the invalid-arguments text, which names the key and the command:
// "invalid args `{key}` for command `{command}`: {message}".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/command_call.h"
#include "base/json_decode.h"

namespace zorvu {

class ArgReader {
 public:
  ArgReader(std::string_view command, const CommandPayload& payload) : command_(command), payload_(payload) {}

  bool text(std::string_view key, std::string& out) { return take(key, decode_text, out); }
  bool u8(std::string_view key, std::uint8_t& out) { return take(key, decode_uint<std::uint8_t>, out); }
  bool u16(std::string_view key, std::uint16_t& out) { return take(key, decode_uint<std::uint16_t>, out); }
  bool u32(std::string_view key, std::uint32_t& out) { return take(key, decode_uint<std::uint32_t>, out); }
  bool u64(std::string_view key, std::uint64_t& out) { return take(key, decode_uint<std::uint64_t>, out); }
  template <class T>
  bool record(std::string_view key, Result<T> (*reader)(JsonValue), T& out) {
    return take(key, reader, out);
  }

  // The value under key when the call carries one; a missing key is no failure. A command
  // that reads its arguments in its own words does so through this and `reject`.
  std::optional<JsonValue> present(std::string_view key) const;
  // Records that the argument under key is not what the command takes; always false.
  bool reject(std::string_view key, std::string_view message) {
    fail(key, message);
    return false;
  }

  // The invalid-arguments text for the argument that failed, as a reply or as an error.
  Reply failure() const { return Reply::failure(failure_); }
  Err error() const { return Err{failure_}; }

 private:
  // The value under key, or null after recording why there is none.
  std::optional<JsonValue> find(std::string_view key);
  void fail(std::string_view key, std::string_view message);

  template <class T, class Decode>
  bool take(std::string_view key, Decode decode, T& out) {
    const std::optional<JsonValue> value = find(key);
    if (!value) return false;
    auto decoded = decode(*value);
    if (!decoded) {
      fail(key, decoded.error());
      return false;
    }
    out = std::move(decoded).value();
    return true;
  }

  std::string_view command_;
  const CommandPayload& payload_;
  std::string failure_;
};

}  // namespace zorvu
