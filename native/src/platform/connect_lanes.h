#pragma once
// Many connection attempts at once on one thread: the addresses are grouped in lanes, and the
// attempts of one lane run one after another (each with its own time-out) while all lanes run
// side by side. Only whether a connection can be made is tested; each is closed at once.
#include <vector>

#include "platform/net.h"

namespace zorvu::platform {

// Per lane, per address in its order: whether it took a connection within the time-out.
std::vector<std::vector<bool>> connect_lanes(const std::vector<std::vector<SocketAddress>>& lanes,
                                             Milliseconds timeout);

}  // namespace zorvu::platform
