#include "support/cups_scheduler.h"

#include <cups/cups.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "support/process.h"

namespace fs = std::filesystem;

namespace zorvu::testing {
namespace {

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool accepts_connections(const std::string& socket_path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socket_path.copy(address.sun_path, sizeof address.sun_path - 1);
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

// The backend: keeps the job (its sixth argument, else standard input) as <job id>.bin in the
// queue's folder, after its title and format, so that a .bin file is always a finished job.
std::string capture_backend(const fs::path& capture) {
  return "#!/bin/sh\n"
         "[ $# -eq 0 ] && exit 0\n"
         "dir='" + capture.string() + "'/\"$PRINTER\"\n"
         "mkdir -p \"$dir\" || exit 1\n"
         "if [ -n \"$6\" ]; then cat \"$6\" > \"$dir/$1.part\"; else cat > \"$dir/$1.part\"; fi || exit 1\n"
         "printf '%s' \"$3\" > \"$dir/$1.title\"\n"
         "printf '%s' \"$CONTENT_TYPE\" > \"$dir/$1.format\"\n"
         "mv \"$dir/$1.part\" \"$dir/$1.bin\"\n";
}

}  // namespace

bool CupsScheduler::available() {
  return ::access("/usr/sbin/cupsd", X_OK) == 0 && ::access("/usr/sbin/lpadmin", X_OK) == 0;
}

CupsScheduler::CupsScheduler(Options options) : dir_("zorvu-cups") {
  const fs::path root = dir_.path();
  socket_ = (root / "cups.sock").string();
  backends_ = root / "lib" / "backend";
  capture_ = root / "capture";
  for (const char* sub : {"spool", "cache", "state", "tmp", "log", "lib/backend", "capture"}) {
    fs::create_directories(root / sub);
  }
  // Without the scheduler's helpers (cups-exec among them) no backend could run.
  fs::create_directory_symlink("/usr/lib/cups/daemon", root / "lib" / "daemon");
  fs::create_directory_symlink("/usr/lib/cups/notifier", root / "lib" / "notifier");
  // Backends run as lp: they must reach the backend folder and write the captures.
  fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(capture_, fs::perms::all);
  ensure_backend("capture");

  const bool as_root = ::geteuid() == 0;
  write_file(root / "cups-files.conf",
             "ServerRoot " + root.string() + "\nRequestRoot " + (root / "spool").string() + "\nCacheDir " +
                 (root / "cache").string() + "\nStateDir " + (root / "state").string() + "\nTempDir " +
                 (root / "tmp").string() + "\nServerBin " + (root / "lib").string() + "\nAccessLog " +
                 (root / "log/access_log").string() + "\nErrorLog " + (root / "log/error_log").string() +
                 "\nPageLog " + (root / "log/page_log").string() + "\n" + (as_root ? "User lp\nGroup lp\n" : "") +
                 "FileDevice Yes\n");
  write_file(root / "cupsd.conf",
             "Listen " + socket_ +
                 "\nBrowsing Off\nDefaultAuthType None\nWebInterface No\nLogLevel warn\n"
                 "LimitRequestBody " + std::to_string(options.request_limit) +
                 "\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                 "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                 "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                 "  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n");

  pid_ = start_program({"/usr/sbin/cupsd", "-f", "-c", (root / "cupsd.conf").string(), "-s",
                        (root / "cups-files.conf").string()});
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!accepts_connections(socket_)) {
    if (std::chrono::steady_clock::now() > end) {
      stop_program(pid_);
      throw std::runtime_error("cupsd did not start: " + read_text(root / "log/error_log"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

  if (const char* previous = std::getenv("CUPS_SERVER")) saved_server_ = previous;
  ::setenv("CUPS_SERVER", socket_.c_str(), 1);
  cupsSetServer(socket_.c_str());  // also drops a connection CUPS may hold to another one
}

CupsScheduler::~CupsScheduler() {
  if (saved_server_) {
    ::setenv("CUPS_SERVER", saved_server_->c_str(), 1);
  } else {
    ::unsetenv("CUPS_SERVER");
  }
  cupsSetServer(nullptr);
  stop_program(pid_);
}

void CupsScheduler::ensure_backend(const std::string& scheme) {
  const fs::path backend = backends_ / scheme;
  if (fs::exists(backend)) return;
  write_file(backend, capture_backend(capture_));
  fs::permissions(backend, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}

void CupsScheduler::run_admin(const std::vector<std::string>& argv) const {
  if (run_program(argv, {{"CUPS_SERVER", socket_}}) != 0) throw std::runtime_error(argv[0] + " failed");
}

void CupsScheduler::add_raw_queue(const std::string& name, const std::string& device_uri) {
  const std::string uri = device_uri.empty() ? "capture://" + name : device_uri;
  ensure_backend(uri.substr(0, uri.find(':')));
  fs::create_directories(capture_ / name);
  fs::permissions(capture_ / name, fs::perms::all);
  run_admin({"/usr/sbin/lpadmin", "-p", name, "-E", "-v", uri, "-m", "raw"});
}

void CupsScheduler::set_default(const std::string& name) { run_admin({"/usr/sbin/lpadmin", "-d", name}); }

void CupsScheduler::reject_jobs(const std::string& name) { run_admin({"/usr/sbin/cupsreject", name}); }

std::vector<CapturedJob> CupsScheduler::captured(const std::string& queue) const {
  std::vector<CapturedJob> jobs;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(capture_ / queue, error)) {
    if (entry.path().extension() != ".bin") continue;
    const fs::path stem = entry.path().parent_path() / entry.path().stem();
    CapturedJob job;
    job.id = std::stoi(entry.path().stem().string());
    job.title = read_text(stem.string() + ".title");
    job.format = read_text(stem.string() + ".format");
    const std::string bytes = read_text(entry.path());
    job.bytes.assign(bytes.begin(), bytes.end());
    jobs.push_back(std::move(job));
  }
  std::sort(jobs.begin(), jobs.end(), [](const CapturedJob& a, const CapturedJob& b) { return a.id < b.id; });
  return jobs;
}

std::vector<CapturedJob> CupsScheduler::wait_for_jobs(const std::string& queue, std::size_t count,
                                                      std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::vector<CapturedJob> jobs = captured(queue);
    if (jobs.size() >= count || std::chrono::steady_clock::now() > end) return jobs;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::vector<CapturedJob> CupsScheduler::jobs_before_marker(const std::string& queue,
                                                           std::chrono::milliseconds timeout) const {
  const fs::path marker = dir_.path() / "marker.bin";
  write_file(marker, "marker");
  cups_option_t* options = nullptr;
  const int count = cupsAddOption("raw", "true", 0, &options);
  const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.c_str(), marker.c_str(), "zorvu-marker", count, options);
  cupsFreeOptions(count, options);
  if (id <= 0) throw std::runtime_error("the marker job was refused: " + std::string(cupsLastErrorString()));
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::vector<CapturedJob> jobs = captured(queue);
    const auto at = std::find_if(jobs.begin(), jobs.end(), [&](const CapturedJob& job) { return job.id == id; });
    if (at != jobs.end()) return {jobs.begin(), at};
    if (std::chrono::steady_clock::now() > end) throw std::runtime_error("the marker job was not printed");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int CupsScheduler::active_jobs(const std::string& queue) const {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
  cupsFreeJobs(count < 0 ? 0 : count, jobs);
  return count < 0 ? 0 : count;
}

}  // namespace zorvu::testing
