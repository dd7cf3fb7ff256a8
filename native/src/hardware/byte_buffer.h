#pragma once
// The growable buffer in which a device stream is built before it is handed to a channel.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zorvu {

class ByteBuffer {
 public:
  explicit ByteBuffer(std::size_t reserve) { data_.reserve(reserve); }

  void text(std::string_view text) { data_.append(text); }
  void bytes(std::initializer_list<std::uint8_t> bytes) {
    data_.append(reinterpret_cast<const char*>(bytes.begin()), bytes.size());
  }
  void bytes(std::span<const std::uint8_t> bytes) {
    data_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void repeat(char c, std::size_t count) { data_.append(count, c); }
  void byte(char c) { data_ += c; }

  std::span<const std::uint8_t> view() const {
    return {reinterpret_cast<const std::uint8_t*>(data_.data()), data_.size()};
  }
  const std::string& str() const { return data_; }

 private:
  std::string data_;
};

}  // namespace zorvu
