// zorvu-verify-signature: the updater's signature check as a program of its own, so that the
// Windows build's check can be driven from the Linux side (which makes the keys and signatures
// with minisign). Each input line names three files: the public-key setting (base64), the
// signature file and the package; each answer line is "verified" or the failure.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/standard_streams.h"
#include "shell/updater/minisign.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string verdict(const std::string& key_path, const std::string& signature_path, const std::string& package_path) {
  using namespace zorvu::updater;
  const auto key = parse_public_key_setting(read_file(key_path));
  if (!key) return key.error();
  const auto signature = parse_signature(read_file(signature_path));
  if (!signature) return signature.error();
  const std::string package = read_file(package_path);
  const auto checked = verify_signature(key.value(), signature.value(),
                                        {reinterpret_cast<const std::uint8_t*>(package.data()), package.size()});
  return checked ? "verified" : checked.error();
}

}  // namespace

int main() {
  zorvu::platform::use_binary_standard_streams();
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream paths(line);
    std::string key, signature, package;
    if (!(paths >> key >> signature >> package)) continue;
    std::cout << verdict(key, signature, package) << '\n' << std::flush;
  }
  return 0;
}
