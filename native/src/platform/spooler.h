#pragma once
// Raw jobs on the system's print spooler. A job goes through four steps; the first one that
// fails is reported, and the caller words it.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zorvu::platform {

enum class RawJobStep {
  open_printer,    // the printer is not known to the spooler, or the spooler is unreachable
  start_document,  // the job could not be created
  start_page,      // the document could not be begun
  write,           // not every byte was written, or the job was not committed
};

// Submits the bytes unchanged as one raw job named job_name on the printer. Success only
// once the spooler has taken the whole stream and committed the job; nothing is left
// pending on a failure.
std::optional<RawJobStep> spooler_print_raw(std::string_view printer_name, std::string_view job_name,
                                            std::span<const std::uint8_t> bytes);

}  // namespace zorvu::platform
