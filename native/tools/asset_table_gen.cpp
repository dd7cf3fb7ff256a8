// Build-time generator of the embedded asset table.
//
//   asset_table_gen assets <folder> <out.cpp> <out.bin> <function>
//     compresses every file of <folder> with brotli into <out.bin> and writes <out.cpp>: an
//     exact-key lookup (hash and displace: one hash picks a bucket's seed, a second hash with
//     that seed picks the one candidate), the SHA-256 list of the scripts and the inline-script
//     and inline-style hashes of each HTML page, behind `const EmbeddedAssets& <function>()`.
//   asset_table_gen sources <out.cpp> <namespace> <name>=<file>...
//     writes each file as `extern const std::string_view <name>` in <namespace>.
#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "shell/embedded_assets.h"

namespace fs = std::filesystem;
using zorvu::shell::asset_key_hash;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const fs::path& path, const std::string& text) {
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
  fs::rename(temporary, path);
}

std::string brotli(const std::string& bytes) {
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (size == 0) size = bytes.size() + 1024;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data()))) {
    throw std::runtime_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

std::string sha256_source(std::string_view bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(base64) + "'";
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

struct InlineHash {
  bool script;
  std::string source;
};

// Hashes of the inline <script> (without src) and <style> blocks of an HTML page.
std::vector<InlineHash> inline_hashes(const std::string& html) {
  std::vector<InlineHash> hashes;
  const std::string folded = lower(html);
  for (const std::string tag : {"script", "style"}) {
    std::size_t at = 0;
    while ((at = folded.find("<" + tag, at)) != std::string::npos) {
      const std::size_t open_end = folded.find('>', at);
      if (open_end == std::string::npos) break;
      const std::size_t close = folded.find("</" + tag, open_end);
      if (close == std::string::npos) break;
      const std::string attributes = folded.substr(at, open_end - at);
      const bool external = tag == "script" && attributes.find(" src") != std::string::npos;
      if (!external) {
        hashes.push_back({tag == "script", sha256_source(std::string_view(html).substr(open_end + 1, close - open_end - 1))});
      }
      at = close;
    }
  }
  return hashes;
}

std::string cpp_string(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f && c != '?') {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", c);
      out += escaped;
    }
  }
  return out + "\"";
}

struct Entry {
  std::string key;
  std::size_t offset = 0;
  std::size_t size = 0;
};

struct PerfectHash {
  std::vector<std::uint64_t> seeds;
  std::vector<std::uint32_t> slots;
};

constexpr std::uint32_t kEmpty = 0xffffffffu;

PerfectHash build_perfect_hash(const std::vector<Entry>& entries) {
  const std::size_t n = entries.size();
  PerfectHash table;
  table.seeds.assign(std::max<std::size_t>(n, 1), 0);
  table.slots.assign(std::max<std::size_t>(n + n / 4, 1), kEmpty);
  std::vector<std::vector<std::uint32_t>> buckets(table.seeds.size());
  for (std::uint32_t i = 0; i < n; ++i) buckets[asset_key_hash(0, entries[i].key) % buckets.size()].push_back(i);
  std::vector<std::size_t> order(buckets.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return buckets[a].size() > buckets[b].size(); });
  for (std::size_t b : order) {
    if (buckets[b].empty()) continue;
    for (std::uint64_t seed = 1;; ++seed) {
      if (seed > 10'000'000) throw std::runtime_error("no perfect hash found");
      std::vector<std::size_t> chosen;
      bool fits = true;
      for (std::uint32_t i : buckets[b]) {
        const std::size_t slot = asset_key_hash(seed, entries[i].key) % table.slots.size();
        if (table.slots[slot] != kEmpty || std::find(chosen.begin(), chosen.end(), slot) != chosen.end()) {
          fits = false;
          break;
        }
        chosen.push_back(slot);
      }
      if (!fits) continue;
      for (std::size_t k = 0; k < chosen.size(); ++k) table.slots[chosen[k]] = buckets[b][k];
      table.seeds[b] = seed;
      break;
    }
  }
  return table;
}

bool is_script(const std::string& key) { return key.ends_with(".js") || key.ends_with(".mjs"); }

int generate_assets(const fs::path& folder, const fs::path& out_cpp, const fs::path& out_bin,
                    const std::string& function) {
  std::vector<fs::path> files;
  if (fs::is_directory(folder)) {
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
      if (item.is_regular_file()) files.push_back(item.path());
    }
  }
  std::sort(files.begin(), files.end());

  std::string blob;
  std::vector<Entry> entries;
  std::vector<std::string> script_hashes;
  std::vector<std::pair<std::string, std::vector<InlineHash>>> pages;
  for (const fs::path& file : files) {
    const std::string bytes = read_file(file);
    Entry entry;
    entry.key = "/" + fs::relative(file, folder).generic_string();
    const std::string compressed = brotli(bytes);
    entry.offset = blob.size();
    entry.size = compressed.size();
    blob += compressed;
    if (is_script(entry.key)) script_hashes.push_back(sha256_source(bytes));
    if (entry.key.ends_with(".html")) pages.emplace_back(entry.key, inline_hashes(bytes));
    entries.push_back(std::move(entry));
  }
  const PerfectHash table = build_perfect_hash(entries);
  write_file(out_bin, blob);

  const std::string symbol = "zorvu_asset_blob_" + function;
  std::ostringstream cpp;
  cpp << "// Generated by asset_table_gen from " << folder.generic_string() << "; do not edit.\n"
      << "#include \"shell/embedded_assets.h\"\n\n"
      << "asm(\".pushsection .rodata\\n.balign 16\\n.global " << symbol << "\\n.type " << symbol << ", @object\\n"
      << symbol << ":\\n.incbin \\\"" << fs::absolute(out_bin).generic_string() << "\\\"\\n.byte 0\\n.popsection\");\n"
      << "extern \"C\" const char " << symbol << "[];\n\n"
      << "namespace zorvu::shell {\nnamespace {\n\n"
      << "const EmbeddedAsset kEntries[] = {\n";
  for (const Entry& entry : entries) {
    cpp << "    {" << cpp_string(entry.key) << ", {" << symbol << " + " << entry.offset << ", " << entry.size << "}},\n";
  }
  if (entries.empty()) cpp << "    {\"\", {}},\n";
  cpp << "};\n\nconstexpr unsigned long long kSeeds[] = {";
  for (auto seed : table.seeds) cpp << seed << "ULL, ";
  cpp << "};\nconstexpr unsigned kSlots[] = {";
  for (auto slot : table.slots) cpp << slot << "u, ";
  cpp << "};\n\nconst std::string_view kScriptHashes[] = {";
  for (const auto& hash : script_hashes) cpp << "\n    " << cpp_string(hash) << ",";
  if (script_hashes.empty()) cpp << "\"\"";
  cpp << "};\n\n";
  for (std::size_t p = 0; p < pages.size(); ++p) {
    cpp << "const CspHash kPage" << p << "[] = {";
    for (const auto& hash : pages[p].second) {
      cpp << "{HashKind::" << (hash.script ? "script" : "style") << ", " << cpp_string(hash.source) << "}, ";
    }
    if (pages[p].second.empty()) cpp << "{HashKind::script, \"\"}";
    cpp << "};\n";
  }
  cpp << "const PageHashes kPages[] = {";
  for (std::size_t p = 0; p < pages.size(); ++p) {
    cpp << "\n    {" << cpp_string(pages[p].first) << ", std::span<const CspHash>(kPage" << p << ", "
        << pages[p].second.size() << ")},";
  }
  if (pages.empty()) cpp << "{\"\", {}}";
  cpp << "};\n\n"
      << "const EmbeddedAsset* find(std::string_view key) {\n"
      << "  constexpr std::size_t kCount = " << entries.size() << ";\n"
      << "  if (kCount == 0) return nullptr;\n"
      << "  const unsigned long long seed = kSeeds[asset_key_hash(0, key) % std::size(kSeeds)];\n"
      << "  const unsigned slot = kSlots[asset_key_hash(seed, key) % std::size(kSlots)];\n"
      << "  if (slot >= kCount || kEntries[slot].key != key) return nullptr;\n"
      << "  return &kEntries[slot];\n}\n\n"
      << "}  // namespace\n\n"
      << "const EmbeddedAssets& " << function << "() {\n"
      << "  static const EmbeddedAssets assets{find, std::span<const EmbeddedAsset>(kEntries, " << entries.size()
      << "), std::span<const std::string_view>(kScriptHashes, " << script_hashes.size()
      << "), std::span<const PageHashes>(kPages, " << pages.size() << ")};\n"
      << "  return assets;\n}\n\n}  // namespace zorvu::shell\n";
  write_file(out_cpp, cpp.str());
  return 0;
}

int generate_sources(const fs::path& out_cpp, const std::string& ns, int count, char** items) {
  std::ostringstream cpp;
  cpp << "// Generated by asset_table_gen; do not edit.\n#include <string_view>\n\nnamespace " << ns << " {\n";
  for (int i = 0; i < count; ++i) {
    const std::string item = items[i];
    const auto eq = item.find('=');
    if (eq == std::string::npos) throw std::runtime_error("expected name=file: " + item);
    cpp << "extern const std::string_view " << item.substr(0, eq) << ";\nconst std::string_view "
        << item.substr(0, eq) << " = " << cpp_string(read_file(item.substr(eq + 1))) << ";\n";
  }
  cpp << "}  // namespace " << ns << "\n";
  write_file(out_cpp, cpp.str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "assets" && argc == 6) return generate_assets(argv[2], argv[3], argv[4], argv[5]);
    if (mode == "sources" && argc >= 4) return generate_sources(argv[2], argv[3], argc - 4, argv + 4);
    std::cerr << "usage: asset_table_gen assets <folder> <out.cpp> <out.bin> <function>\n"
                 "       asset_table_gen sources <out.cpp> <namespace> <name>=<file>...\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "asset_table_gen: " << error.what() << "\n";
    return 1;
  }
}
