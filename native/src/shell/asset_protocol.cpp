#include "shell/asset_protocol.h"

#include <brotli/decode.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "base/utf8.h"
#include "shell/csp.h"

namespace zorvu::shell {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ends_with(std::string_view text, std::string_view tail) { return text.ends_with(tail); }

bool starts_with_bytes(std::string_view body, std::string_view magic) { return body.starts_with(magic); }

// Content typed by its leading bytes: images, fonts, video, icons.
std::optional<std::string_view> sniffed_type(std::string_view body) {
  struct Magic {
    std::string_view bytes;
    std::string_view type;
  };
  static constexpr std::array<Magic, 11> kMagic{{
      {"\x89PNG\r\n\x1a\n", "image/png"},
      {"\xff\xd8\xff", "image/jpeg"},
      {"GIF87a", "image/gif"},
      {"GIF89a", "image/gif"},
      {std::string_view("\x00\x00\x01\x00", 4), "image/x-icon"},
      {"wOFF", "font/woff"},
      {"wOF2", "font/woff2"},
      {std::string_view("\x00\x01\x00\x00", 4), "font/ttf"},
      {"OTTO", "font/otf"},
      {"true", "font/ttf"},
      {"%PDF-", "application/pdf"},
  }};
  for (const Magic& magic : kMagic) {
    if (starts_with_bytes(body, magic.bytes)) return magic.type;
  }
  if (body.size() >= 12 && body.substr(0, 4) == "RIFF" && body.substr(8, 4) == "WEBP") return "image/webp";
  if (body.size() >= 12 && body.substr(4, 4) == "ftyp") return "video/mp4";
  if (starts_with_bytes(body, "\x1a\x45\xdf\xa3")) return "video/webm";
  return std::nullopt;
}

}  // namespace

std::string percent_decode(std::string_view path) {
  std::string bytes;
  bytes.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size()) {
      const int high = hex_value(path[i + 1]);
      const int low = hex_value(path[i + 2]);
      if (high >= 0 && low >= 0) {
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    bytes += path[i];
  }
  return to_valid_utf8(bytes);
}

namespace {

// The request path with one leading "/" dropped, or "index.html" for the empty path.
std::string_view relative_path(std::string_view path) {
  if (path.empty()) return "index.html";
  if (path.front() == '/') path.remove_prefix(1);
  return path;
}

std::string join_components(std::string_view path) {
  std::string key;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    if (!component.empty()) {
      key += '/';
      key += component;
    }
    start = end + 1;
  }
  return key.empty() ? "/" : key;
}

}  // namespace

std::string asset_key(std::string_view decoded_path) { return join_components(relative_path(decoded_path)); }

const EmbeddedAsset* resolve_asset(const EmbeddedAssets& assets, std::string_view request_path) {
  const std::string decoded = percent_decode(request_path.substr(0, request_path.find_first_of("?#")));
  const std::string path(relative_path(decoded));
  for (const std::string& key : {join_components(path), join_components(path + ".html"),
                                 join_components(path + "/index.html"), std::string("/index.html")}) {
    if (const EmbeddedAsset* hit = assets.find(key)) return hit;
  }
  return nullptr;
}

std::string content_type_of(std::string_view key, std::string_view body) {
  if (ends_with(key, ".svg")) return "image/svg+xml";
  if (auto sniffed = sniffed_type(body)) return std::string(*sniffed);
  struct Extension {
    std::string_view tail;
    std::string_view type;
  };
  static constexpr std::array<Extension, 11> kText{{
      {".html", "text/html"},
      {".htm", "text/html"},
      {".css", "text/css"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".txt", "text/plain"},
      {".wasm", "application/wasm"},
      {".xml", "application/xml"},
      {".webmanifest", "application/manifest+json"},
  }};
  for (const Extension& extension : kText) {
    if (ends_with(key, extension.tail)) return std::string(extension.type);
  }
  return "application/octet-stream";
}

std::optional<AssetResponse> AssetProtocol::answer(std::string_view request_path) const {
  const EmbeddedAsset* asset = resolve_asset(assets_, request_path);
  if (!asset) return std::nullopt;
  AssetResponse response;
  response.key = std::string(asset->key);
  response.body = brotli_decompress(asset->compressed);
  response.content_type = content_type_of(response.key, response.body);
  if (ends_with(response.key, ".html")) {
    PagePolicy page = page_policy(policy_, std::move(response.body), assets_.hashes_of(response.key),
                                  assets_.script_hashes, next_nonce_);
    response.body = std::move(page.page);
    response.policy = std::move(page.header);
  }
  return response;
}

std::string brotli_decompress(std::string_view compressed) {
  BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!state) throw std::runtime_error("brotli: out of memory");
  std::string out;
  std::vector<std::uint8_t> buffer(1 << 16);
  const auto* next_in = reinterpret_cast<const std::uint8_t*>(compressed.data());
  std::size_t available_in = compressed.size();
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::uint8_t* next_out = buffer.data();
    std::size_t available_out = buffer.size();
    result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
    out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
  }
  BrotliDecoderDestroyInstance(state);
  if (result != BROTLI_DECODER_RESULT_SUCCESS) throw std::runtime_error("brotli: damaged asset");
  return out;
}

}  // namespace zorvu::shell
