// The Windows print spooler behind platform/spooler.h: one RAW document of one page, written
// until the spooler has taken every byte.
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <string>

#include "platform/spooler.h"
#include "platform/windows/wide_text.h"

namespace zorvu::platform {
namespace {

// The printer handle is closed on every path out.
class PrinterHandle {
 public:
  explicit PrinterHandle(const std::wstring& name) {
    if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &handle_, nullptr)) handle_ = nullptr;
  }
  PrinterHandle(const PrinterHandle&) = delete;
  PrinterHandle& operator=(const PrinterHandle&) = delete;
  ~PrinterHandle() {
    if (handle_ != nullptr) ClosePrinter(handle_);
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

bool write_all(HANDLE printer, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WritePrinter(printer, const_cast<std::uint8_t*>(bytes.data()), piece, &written) || written == 0) return false;
    bytes = bytes.subspan(std::min<std::size_t>(written, bytes.size()));
  }
  return true;
}

}  // namespace

std::optional<RawJobStep> spooler_print_raw(std::string_view printer_name, std::string_view job_name,
                                            std::span<const std::uint8_t> bytes) {
  // An empty name would open the print server itself.
  if (printer_name.empty() || printer_name.find('\0') != std::string_view::npos) return RawJobStep::open_printer;
  const std::wstring printer_text = widen(printer_name);
  std::wstring job_text = widen(job_name);
  std::wstring datatype = L"RAW";

  const PrinterHandle printer(printer_text);
  if (printer.get() == nullptr) return RawJobStep::open_printer;

  DOC_INFO_1W document{};
  document.pDocName = job_text.data();
  document.pOutputFile = nullptr;
  document.pDatatype = datatype.data();
  if (StartDocPrinterW(printer.get(), 1, reinterpret_cast<LPBYTE>(&document)) == 0) return RawJobStep::start_document;

  if (!StartPagePrinter(printer.get())) {
    AbortPrinter(printer.get());
    return RawJobStep::start_page;
  }
  const bool written = write_all(printer.get(), bytes);
  EndPagePrinter(printer.get());
  // A job that did not take the whole stream is deleted rather than printed in part; only a
  // finished document makes a committed job.
  if (!written) {
    AbortPrinter(printer.get());
    return RawJobStep::write;
  }
  if (!EndDocPrinter(printer.get())) return RawJobStep::write;
  return std::nullopt;
}

}  // namespace zorvu::platform
