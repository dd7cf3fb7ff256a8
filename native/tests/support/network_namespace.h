#pragma once
// A network of this process's own: a fresh network namespace with only its loopback up. A test
// inside it can bind a device's fixed port (9100, 515, ...) on any 127.0.0.N and scan
// 127.0.0.0/24 without meeting anything else on the machine, and nothing else meets it.
#include <string>

namespace zorvu::testing {

// Call before any thread starts: the namespace is the calling thread's. Gives false and the
// reason when the system does not allow it (it needs CAP_SYS_ADMIN).
bool enter_private_network(std::string& reason);

}  // namespace zorvu::testing
