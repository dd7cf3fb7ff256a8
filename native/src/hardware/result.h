#pragma once
// Outcome of a check, a decoder or a command body: a value or one English error sentence.
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace zorvu {

struct Err {
  std::string message;
};

struct Pass {};

template <class T>
class [[nodiscard]] Result {
 public:
  template <class U,
            std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                 !std::is_same_v<std::decay_t<U>, Err> &&
                                 !std::is_same_v<std::decay_t<U>, Result>,
                             int> = 0>
  Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value)) {}
  Result(Err error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const std::string& error() const { return std::get<1>(state_).message; }

 private:
  std::variant<T, Err> state_;
};

// A check that passes or names what is wrong.
using Check = Result<Pass>;
inline Check pass() { return Pass{}; }

}  // namespace zorvu
