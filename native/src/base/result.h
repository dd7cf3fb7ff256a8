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
  // The failure, to hand on as the caller's own.
  Err failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Err> state_;
};

// A check that passes or names what is wrong.
using Check = Result<Pass>;
inline Check pass() { return Pass{}; }

}  // namespace zorvu

// ZORVU_TRY(declaration, expression): declares the value of a Result, or returns its failure
// from the enclosing function (which answers a Result of its own).
//   ZORVU_TRY(const std::string name, check_printer_name(text));
#define ZORVU_TRY(declaration, expression) ZORVU_TRY_AS(ZORVU_TRY_JOIN(zorvu_try_, __LINE__), declaration, expression)
// ZORVU_CHECK(expression): returns the failure of a Check (or any Result), else goes on.
#define ZORVU_CHECK(expression)                                       \
  do {                                                                \
    if (auto zorvu_checked = (expression); !zorvu_checked) {          \
      return zorvu_checked.failure();                                 \
    }                                                                 \
  } while (false)

#define ZORVU_TRY_AS(held, declaration, expression) \
  auto held = (expression);                         \
  if (!held) return held.failure();                 \
  declaration = std::move(held).value()
#define ZORVU_TRY_JOIN(a, b) ZORVU_TRY_JOIN_(a, b)
#define ZORVU_TRY_JOIN_(a, b) a##b
