#include "test_support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace zorvu::updater::testing {
namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "zorvu-updater-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

void write_file(const std::string& path, const Bytes& bytes) { write_file(path, std::string(bytes.begin(), bytes.end())); }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> list_dir(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void run(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  if (status != 0) throw std::runtime_error("command failed: " + command);
}

Bytes random_bytes(std::size_t length) {
  std::mt19937 generator(42);
  Bytes bytes(length);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
  return bytes;
}

std::string base64(const std::string& bytes) {
  static constexpr char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += table[(v >> shift) & 63];
  }
  if (const std::size_t rest = bytes.size() - i; rest > 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += table[(v >> 18) & 63];
    out += table[(v >> 12) & 63];
    out += rest == 2 ? table[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string KeyPair::setting() const { return base64(public_key_file); }

KeyPair make_key_pair(const TempDir& dir, const std::string& name) {
  KeyPair key{dir / (name + ".key"), {}};
  const std::string public_path = dir / (name + ".pub");
  run("minisign -G -W -f -p '" + public_path + "' -s '" + key.secret_key_path + "'");
  key.public_key_file = read_file(public_path);
  return key;
}

std::string sign_file(const KeyPair& key, const std::string& file, const std::string& trusted_comment, bool legacy) {
  const std::string signature_path = file + ".minisig";
  run(std::string("minisign -S ") + (legacy ? "-l " : "") + "-s '" + key.secret_key_path + "' -m '" + file + "' -x '" +
      signature_path + "' -t '" + trusted_comment + "'");
  return read_file(signature_path);
}

TestPki make_test_pki(const TempDir& dir) {
  TestPki pki{dir / "ca.pem", dir / "server.pem", dir / "server.key"};
  const std::string ca_key = dir / "ca.key";
  const std::string request = dir / "server.csr";
  const std::string extensions = dir / "server.ext";
  write_file(extensions, "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
  const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes ";
  run("openssl req -x509" + ec + "-keyout '" + ca_key + "' -out '" + pki.ca_file + "' -days 2 -subj /CN=zorvu-test-ca");
  run("openssl req" + ec + "-keyout '" + pki.key_file + "' -out '" + request + "' -subj /CN=127.0.0.1");
  run("openssl x509 -req -in '" + request + "' -CA '" + pki.ca_file + "' -CAkey '" + ca_key +
      "' -CAcreateserial -out '" + pki.cert_file + "' -days 2 -extfile '" + extensions + "'");
  return pki;
}

HttpsServer::HttpsServer(const TestPki& pki, const std::string& root) : root_(root) {
  // The server's output goes to a file beside its root, where it names its port.
  const std::string log = root + ".log";
  pid_ = fork();
  if (pid_ == 0) {
    const int null = open("/dev/null", O_RDONLY);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (null < 0 || out < 0 || chdir(root.c_str()) != 0) _exit(127);
    dup2(null, 0);
    dup2(out, 1);
    dup2(out, 2);
    execlp("openssl", "openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", pki.cert_file.c_str(), "-key",
           pki.key_file.c_str(), "-HTTP", static_cast<char*>(nullptr));
    _exit(127);
  }
  // s_server names its port on a line "ACCEPT 127.0.0.1:<port>".
  for (int wait = 0; wait < 500 && port_ == 0; ++wait) {
    const std::string seen = read_file(log);
    if (auto at = seen.find("ACCEPT 127.0.0.1:"); at != std::string::npos && seen.find('\n', at) != std::string::npos)
      port_ = std::atoi(seen.c_str() + at + 17);
    else if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    } else
      usleep(10'000);
  }
  if (port_ == 0) throw std::runtime_error("openssl s_server did not start: " + read_file(log));
}

HttpsServer::~HttpsServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::string HttpsServer::url(const std::string& name) const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/" + name;
}

void HttpsServer::serve(const std::string& name, const std::string& body, const std::string& type) {
  write_file(root_ + "/" + name, "HTTP/1.0 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " +
                                     std::to_string(body.size()) + "\r\n\r\n" + body);
}

PipedAnswer::PipedAnswer(const std::string& root, const std::string& name, const std::string& head, Body body)
    : path_(root + "/" + name) {
  ::signal(SIGPIPE, SIG_IGN);  // the server closes its end once its client has gone
  if (mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  writer_ = std::thread([this, head, body] {
    // Opened without blocking, so that the object can go even if the server never reads it.
    int fd = -1;
    while (fd < 0 && !stop_) {
      fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) poll(nullptr, 0, 5);
    }
    if (fd < 0) return;
    // Every wait is bounded, so that the object can go whatever the server does.
    auto send = [&](const char* data, std::size_t length) {
      while (length > 0 && !stop_) {
        pollfd ready{fd, POLLOUT, 0};
        if (poll(&ready, 1, 20) < 0 || (ready.revents & (POLLERR | POLLHUP))) return false;
        const ssize_t wrote = ::write(fd, data, length);
        if (wrote < 0 && errno != EAGAIN) return false;
        if (wrote > 0) data += wrote, length -= static_cast<std::size_t>(wrote);
      }
      return true;
    };
    const std::string filler(64 * 1024, 'z');
    bool open_end = send(head.data(), head.size());
    while (open_end && !stop_) {
      if (body == Body::endless) {
        open_end = send(filler.data(), filler.size());
      } else {
        pollfd hang_up{fd, 0, 0};  // POLLERR once the reader has gone
        poll(&hang_up, 1, 20);
        open_end = (hang_up.revents & POLLERR) == 0;
      }
    }
    close(fd);
  });
}

PipedAnswer::~PipedAnswer() {
  stop_ = true;
  writer_.join();
  unlink(path_.c_str());
}

namespace {

int loopback_listener(int backlog, int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, backlog) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot listen on loopback");
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

SilentListener::SilentListener(bool full_backlog) {
  fd_ = loopback_listener(full_backlog ? 0 : 16, port_);
  if (full_backlog) {
    // One connection fills a queue of length 0; the kernel then drops further handshakes.
    queued_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    if (connect(queued_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("cannot fill the listener's queue");
  }
}

SilentListener::~SilentListener() {
  if (queued_ >= 0) close(queued_);
  close(fd_);
}

std::string SilentListener::url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/latest.json"; }

}  // namespace zorvu::updater::testing
