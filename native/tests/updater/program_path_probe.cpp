// Stands in for the program in one run: resolves its own file at start-up, then installs each
// argument over itself in turn and names the file it resolved.
#include <cstdio>
#include <string>

#include "platform/installer.h"

int main(int argc, char** argv) {
  using namespace zorvu;
  platform::program_path();
  for (int i = 1; i < argc; ++i) {
    const std::string bytes = argv[i];
    const Check installed = platform::install_package(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "", "", "");
    if (!installed) {
      std::fprintf(stderr, "%s\n", installed.error().c_str());
      return 1;
    }
  }
  std::printf("%s\n", platform::program_path().c_str());
  return 0;
}
