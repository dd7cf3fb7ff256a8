#include "base/format.h"
#include "hardware/channels/channels.h"
#include "platform/spooler.h"

namespace zorvu {

Check spooler_write_raw(std::string_view printer_name, ByteView bytes, std::string_view job_name) {
  const auto failed = platform::spooler_print_raw(printer_name, job_name, bytes);
  if (!failed) return pass();
  switch (*failed) {
    case platform::RawJobStep::open_printer: return Err{fill("Cannot open printer '{}'", {printer_name})};
    case platform::RawJobStep::start_document: return Err{"StartDocPrinter failed"};
    case platform::RawJobStep::start_page: return Err{"StartPagePrinter failed"};
    case platform::RawJobStep::write: break;
  }
  return Err{"WritePrinter failed"};
}

}  // namespace zorvu
