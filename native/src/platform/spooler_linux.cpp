// CUPS stands in for the print spooler: the printer name is a CUPS destination, and a raw
// job is created, given one document of format application/vnd.cups-raw, and finished.
#include <string>

#include "platform/linux/cups_client.h"
#include "platform/spooler.h"

namespace zorvu::platform {
namespace {

// The job, once created, is either committed or cancelled: a job left open would sit in the
// queue holding up the ones behind it.
class OpenJob {
 public:
  OpenJob(const cups::Client& cups, const std::string& printer, int id) : cups_(cups), printer_(printer), id_(id) {}
  OpenJob(const OpenJob&) = delete;
  OpenJob& operator=(const OpenJob&) = delete;
  ~OpenJob() {
    if (!committed_) cups_.cancel_job(CUPS_HTTP_DEFAULT, printer_.c_str(), id_, 0);
  }
  void committed() { committed_ = true; }

 private:
  const cups::Client& cups_;
  const std::string& printer_;
  int id_;
  bool committed_ = false;
};

}  // namespace

std::optional<RawJobStep> spooler_print_raw(std::string_view printer_name, std::string_view job_name,
                                            std::span<const std::uint8_t> bytes) {
  const std::string printer(printer_name);
  const std::string job(job_name);
  // An empty name would ask CUPS for its default destination.
  if (printer.empty() || printer.find('\0') != std::string::npos) return RawJobStep::open_printer;
  const cups::Client* cups = cups::client();
  if (cups == nullptr) return RawJobStep::open_printer;

  cups_dest_t* dest = cups->get_named_dest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
  if (dest == nullptr) return RawJobStep::open_printer;
  cups->free_dests(1, dest);

  const int job_id = cups->create_job(CUPS_HTTP_DEFAULT, printer.c_str(), job.c_str(), 0, nullptr);
  if (job_id <= 0) return RawJobStep::start_document;
  OpenJob open_job(*cups, printer, job_id);

  if (cups->start_document(CUPS_HTTP_DEFAULT, printer.c_str(), job_id, job.c_str(), CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    return RawJobStep::start_page;
  }
  const bool written = cups->write_request_data(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(bytes.data()),
                                            bytes.size()) == HTTP_STATUS_CONTINUE;
  // Finishing reads the scheduler's answer to the whole document: only an accepted document
  // makes a committed job.
  const ipp_status_t finished = cups->finish_document(CUPS_HTTP_DEFAULT, printer.c_str());
  if (!written || finished > IPP_STATUS_OK_CONFLICTING) return RawJobStep::write;
  open_job.committed();
  return std::nullopt;
}

}  // namespace zorvu::platform
