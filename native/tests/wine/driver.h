#pragma once
// What every wine test driver starts from: the bridge programs over their standard streams,
// the real peers they meet, calls as the bridges read them and what the devices should receive.
// The drivers live in zorvu::wine, where these names are at hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fakes/json_args.h"
#include "hardware/receipt/receipt_layout.h"
#include "hardware/records/record_readers.h"
#include "support/pseudo_terminal.h"
#include "support/tcp_peer.h"
#include "wine/bridge_process.h"

namespace zorvu::testing {

inline std::string call_text(const std::string& command, const Json& args) {
  return Json{{"cmd", command}, {"args", args}}.dump();
}

inline std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The receipt as rendered at some second of [from, to]: its time stamp shows minutes only.
inline bool is_receipt_rendered_between(const std::string& bytes, const Json& receipt, std::int64_t from,
                                        std::int64_t to) {
  const ReceiptData data = read_receipt_data_arg(as_tree(receipt)).value();
  for (std::int64_t at = from - from % 60; at <= to; at += 60) {
    if (render_receipt(data, at).str() == bytes) return true;
  }
  return false;
}

}  // namespace zorvu::testing

namespace zorvu::wine {

using testing::BridgeProcess;
using testing::call_text;
using testing::ClosedPort;
using testing::is_receipt_rendered_between;
using testing::PeerBehaviour;
using testing::PseudoTerminal;
using testing::TcpPeer;
using testing::text_of;
namespace fs = std::filesystem;

}  // namespace zorvu::wine
