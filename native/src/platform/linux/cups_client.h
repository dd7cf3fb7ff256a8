#pragma once
// The CUPS client library, loaded on the first spooler call rather than at start-up: it pulls
// in some thirty libraries (TLS, Kerberos, D-Bus, ...) whose loading would otherwise delay
// every start of the bridge driver, most of which never touch the spooler.
#include <cups/cups.h>

namespace zorvu::platform::cups {

struct Client {
  decltype(&::cupsGetNamedDest) get_named_dest;
  decltype(&::cupsGetDests2) get_dests;
  decltype(&::cupsFreeDests) free_dests;
  decltype(&::cupsGetOption) get_option;
  decltype(&::cupsLastError) last_error;
  decltype(&::cupsCreateJob) create_job;
  decltype(&::cupsCancelJob2) cancel_job;
  decltype(&::cupsStartDocument) start_document;
  decltype(&::cupsWriteRequestData) write_request_data;
  decltype(&::cupsFinishDocument) finish_document;
};

// The library's entry points, loaded once; nullptr when it cannot be loaded, which callers
// treat as a spooler that cannot be reached.
const Client* client();

}  // namespace zorvu::platform::cups
