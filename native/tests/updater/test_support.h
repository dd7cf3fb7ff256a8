#pragma once
// Fixtures made at test time: a temporary folder, minisign key pairs and signatures, a test
// certificate authority with a server certificate for 127.0.0.1, and a loopback HTTPS server.
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace zorvu::updater::testing {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under TMPDIR, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void write_file(const std::string& path, const std::string& bytes);
void write_file(const std::string& path, const Bytes& bytes);
std::string read_file(const std::string& path);
std::vector<std::string> list_dir(const std::string& path);
// Runs a command line built by the test itself; fails the test on a non-zero status.
void run(const std::string& command);
Bytes random_bytes(std::size_t length);

// A minisign key pair made with `minisign -G -W`.
struct KeyPair {
  std::string secret_key_path;
  std::string public_key_file;  // the public-key file's text
  std::string setting() const;  // its base64, as the updater's setting holds it
};
KeyPair make_key_pair(const TempDir& dir, const std::string& name);
// The text of the signature file for `file`; `legacy` signs the file itself ("Ed").
std::string sign_file(const KeyPair& key, const std::string& file, const std::string& trusted_comment,
                      bool legacy = false);
std::string base64(const std::string& bytes);

// A test certificate authority and a certificate for 127.0.0.1 that it signed.
struct TestPki {
  std::string ca_file;
  std::string cert_file;
  std::string key_file;
};
TestPki make_test_pki(const TempDir& dir);

// `openssl s_server -HTTP` on 127.0.0.1 and an ephemeral port, serving files of `root`, each
// holding a whole HTTP response.
class HttpsServer {
 public:
  HttpsServer(const TestPki& pki, const std::string& root);
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;
  std::string url(const std::string& name) const;
  // Writes `root/name` as a 200 answer with a Content-Length.
  void serve(const std::string& name, const std::string& body, const std::string& type = "application/octet-stream");

 private:
  std::string root_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A hostile answer of the server: `root/name` is a pipe, written as the server reads it: the
// answer's head, then either bytes without end or nothing more, the pipe held open until the
// object goes (a server that stalls after its headers).
class PipedAnswer {
 public:
  enum class Body { endless, stalled };
  PipedAnswer(const std::string& root, const std::string& name, const std::string& head, Body body);
  ~PipedAnswer();
  PipedAnswer(const PipedAnswer&) = delete;
  PipedAnswer& operator=(const PipedAnswer&) = delete;

 private:
  std::string path_;
  std::atomic<bool> stop_{false};
  std::thread writer_;
};

// A loopback listener that never accepts. Its connections complete in the kernel and then
// hear nothing (a slow server); with `full_backlog` its queue is already full, so new
// connects get no answer at all (an unreachable server).
class SilentListener {
 public:
  explicit SilentListener(bool full_backlog);
  ~SilentListener();
  std::string url() const;

 private:
  int fd_ = -1;
  int queued_ = -1;
  int port_ = 0;
};

}  // namespace zorvu::updater::testing
