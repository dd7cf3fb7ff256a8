// Decodes, validates and renders one receipt over and over; prints nanoseconds per receipt.
//   zorvu-receipt-bench FILE.json SECONDS
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "hardware/receipt/receipt_checks.h"
#include "hardware/receipt/receipt_layout.h"
#include "hardware/records/record_readers.h"

namespace {

std::size_t print_once(const std::string& text) {
  const auto json = zorvu::JsonTree::parse(text);
  if (!json) {
    std::fprintf(stderr, "parse: not JSON\n");
    std::exit(1);
  }
  auto receipt = zorvu::read_receipt_data_arg(*json);
  if (!receipt) {
    std::fprintf(stderr, "decode: %s\n", receipt.error().c_str());
    std::exit(1);
  }
  if (auto checked = zorvu::validate_receipt(receipt.value()); !checked) {
    std::fprintf(stderr, "check: %s\n", checked.error().c_str());
    std::exit(1);
  }
  return zorvu::render_receipt(receipt.value(), 1741975512).str().size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE.json SECONDS\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  const double budget = std::atof(argv[2]);

  using clock = std::chrono::steady_clock;
  std::size_t bytes = print_once(text);  // warm-up
  std::size_t runs = 0;
  const auto start = clock::now();
  double elapsed = 0;
  do {
    bytes += print_once(text);
    ++runs;
    elapsed = std::chrono::duration<double>(clock::now() - start).count();
  } while (elapsed < budget);
  std::printf("{\"ns_per_receipt\": %.1f, \"runs\": %zu, \"stream_bytes\": %zu}\n", elapsed * 1e9 / runs, runs,
              bytes / (runs + 1));
  return 0;
}
