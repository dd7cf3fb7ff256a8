#pragma once
// A private CUPS scheduler for one test: its own configuration, spool and state under a
// temporary folder, listening only on its own local socket, with a capture backend that keeps
// each job's bytes, title and format. While it runs, CUPS_SERVER points this process (and the
// programs it starts) at it; it is stopped and removed when the object goes.
//
// Never run cupsctl against it: that would rewrite its configuration to the system's socket.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zorvu::testing {

struct CapturedJob {
  int id = 0;
  std::string title;   // the job name
  std::string format;  // the document format, application/vnd.cups-raw for a raw job
  std::vector<std::uint8_t> bytes;
};

class CupsScheduler {
 public:
  // Whether cupsd and lpadmin are installed; tests skip when they are not.
  static bool available();

  struct Options {
    // Largest request the scheduler takes (LimitRequestBody); 0 for no limit.
    std::uint64_t request_limit = 0;
  };

  CupsScheduler() : CupsScheduler(Options{}) {}
  explicit CupsScheduler(Options options);
  ~CupsScheduler();
  CupsScheduler(const CupsScheduler&) = delete;
  CupsScheduler& operator=(const CupsScheduler&) = delete;

  const std::string& socket_path() const { return socket_; }

  // A raw queue. Its device URI is capture://<name> unless another is given; any scheme is
  // served by the capture backend, so a queue can carry a device URI such as
  // usb://Maker/Model or socket://127.0.0.1:9100 and still only capture.
  void add_raw_queue(const std::string& name, const std::string& device_uri = "");
  void set_default(const std::string& name);
  // The queue stays but refuses new jobs.
  void reject_jobs(const std::string& name);

  // Waits until `count` jobs of the queue have been captured whole, or the time-out passes.
  std::vector<CapturedJob> wait_for_jobs(const std::string& queue, std::size_t count = 1,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
  // The jobs captured before a marker job sent now: a queue prints its jobs one after another in
  // the order they came, so once the marker is captured, every job sent before it is too. For
  // checking that nothing was printed without waiting for a while and hoping.
  std::vector<CapturedJob> jobs_before_marker(const std::string& queue,
                                              std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
  // Jobs the scheduler still holds as not yet finished (pending, held or processing).
  int active_jobs(const std::string& queue) const;

 private:
  void run_admin(const std::vector<std::string>& argv) const;
  std::vector<CapturedJob> captured(const std::string& queue) const;
  void ensure_backend(const std::string& scheme);

  TempDir dir_;
  std::string socket_;
  std::filesystem::path backends_;
  std::filesystem::path capture_;
  std::optional<std::string> saved_server_;
  pid_t pid_ = -1;
};

}  // namespace zorvu::testing
