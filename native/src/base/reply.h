#pragma once
// What goes back to the page for one call: a success value as JSON text, or an error text.
#include <string>
#include <utility>

#include "base/result.h"

namespace zorvu {

struct Reply {
  bool ok = false;
  std::string body;

  static Reply success_json(std::string json) { return {true, std::move(json)}; }
  static Reply failure(std::string text) { return {false, std::move(text)}; }
};

// The shared text reply: a success sentence leaves as a JSON string.
Reply respond_text(const Result<std::string>& outcome);

}  // namespace zorvu
