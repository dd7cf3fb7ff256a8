#include "base/reply.h"

#include "base/json_writer.h"

namespace zorvu {

Reply respond_text(const Result<std::string>& outcome) {
  if (!outcome) return Reply::failure(outcome.error());
  std::string json;
  write_json_string(json, outcome.value());
  return Reply::success_json(std::move(json));
}

}  // namespace zorvu
