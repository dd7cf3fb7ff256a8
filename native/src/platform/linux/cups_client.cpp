#include "platform/linux/cups_client.h"

#include <dlfcn.h>

namespace zorvu::platform::cups {
namespace {

template <typename Entry>
bool resolve(void* library, const char* name, Entry& entry) {
  entry = reinterpret_cast<Entry>(::dlsym(library, name));
  return entry != nullptr;
}

const Client* load() {
  // The soname of the ABI that <cups/cups.h> describes.
  void* library = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  static Client entries;
  const bool all = resolve(library, "cupsGetNamedDest", entries.get_named_dest) &&
                   resolve(library, "cupsGetDests2", entries.get_dests) &&
                   resolve(library, "cupsFreeDests", entries.free_dests) &&
                   resolve(library, "cupsGetOption", entries.get_option) &&
                   resolve(library, "cupsLastError", entries.last_error) &&
                   resolve(library, "cupsCreateJob", entries.create_job) &&
                   resolve(library, "cupsCancelJob2", entries.cancel_job) &&
                   resolve(library, "cupsStartDocument", entries.start_document) &&
                   resolve(library, "cupsWriteRequestData", entries.write_request_data) &&
                   resolve(library, "cupsFinishDocument", entries.finish_document);
  return all ? &entries : nullptr;
}

}  // namespace

const Client* client() {
  static const Client* const loaded = load();
  return loaded;
}

}  // namespace zorvu::platform::cups
