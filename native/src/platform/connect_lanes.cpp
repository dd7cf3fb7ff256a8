// The lanes' schedule, the same on every system: each lane keeps one attempt in flight, all
// in-flight attempts share one wait, and a lane moves on when its attempt is decided or its
// time-out passes. Only starting, waiting and closing are the system's (internal/connect_attempt.h).
#include "platform/connect_lanes.h"

#include <algorithm>
#include <chrono>

#include "platform/internal/connect_attempt.h"

namespace zorvu::platform {
namespace {

using clock = std::chrono::steady_clock;

struct Lane {
  std::size_t next = 0;  // the address of the attempt in flight, or of the next one
  NativeSocket socket = kNoSocket;
  clock::time_point deadline;
};

class Schedule {
 public:
  Schedule(const std::vector<std::vector<SocketAddress>>& lanes, Milliseconds timeout)
      : lanes_(lanes), timeout_(timeout), state_(lanes.size()), taken_(lanes.size()) {
    for (std::size_t i = 0; i < lanes.size(); ++i) taken_[i].assign(lanes[i].size(), false);
  }

  std::vector<std::vector<bool>> run() {
    for (std::size_t i = 0; i < lanes_.size(); ++i) {
      if (!start(i)) waiting_.push_back(i);
    }
    std::vector<NativeSocket> sockets;
    std::vector<std::size_t> owners;
    std::vector<attempt::Outcome> outcomes;
    for (;;) {
      sockets.clear();
      owners.clear();
      auto soonest = clock::time_point::max();
      for (std::size_t i = 0; i < state_.size(); ++i) {
        if (state_[i].socket == kNoSocket) continue;
        sockets.push_back(state_[i].socket);
        owners.push_back(i);
        soonest = std::min(soonest, state_[i].deadline);
      }
      // Nothing in flight: either all is answered, or the lanes still waiting for a socket
      // will never get one, and their addresses count as not taken.
      if (sockets.empty()) break;
      const auto left = std::chrono::ceil<std::chrono::microseconds>(soonest - clock::now()).count();
      outcomes.assign(sockets.size(), attempt::Outcome::pending);
      if (!attempt::wait_connects(sockets, std::chrono::microseconds(std::clamp<std::int64_t>(left, 0, 60'000'000)),
                                  outcomes)) {
        break;  // what the failed wait left undecided counts as not taken
      }
      const auto now = clock::now();
      bool freed = false;
      for (std::size_t k = 0; k < owners.size(); ++k) {
        const std::size_t i = owners[k];
        if (outcomes[k] != attempt::Outcome::pending) {
          finish(i, outcomes[k] == attempt::Outcome::connected);
        } else if (now >= state_[i].deadline) {
          finish(i, false);
        } else {
          continue;
        }
        freed = true;
        if (!start(i)) waiting_.push_back(i);
      }
      if (freed && !waiting_.empty()) {
        std::vector<std::size_t> still;
        for (const std::size_t i : waiting_) {
          if (!start(i)) still.push_back(i);
        }
        waiting_.swap(still);
      }
    }
    for (Lane& lane : state_) {
      if (lane.socket != kNoSocket) close(lane);
    }
    return std::move(taken_);
  }

 private:
  void close(Lane& lane) {
    attempt::close_socket(lane.socket);
    lane.socket = kNoSocket;
    --in_flight_;
  }

  void finish(std::size_t i, bool connected) {
    Lane& lane = state_[i];
    if (lane.socket != kNoSocket) close(lane);
    taken_[i][lane.next++] = connected;
  }

  // Starts the lane's next attempt; an attempt decided at once moves on to the one after.
  // False when no socket is to spare (the system's or the wait's limit), so the lane waits
  // for another to close.
  bool start(std::size_t i) {
    Lane& lane = state_[i];
    while (lane.next < lanes_[i].size()) {
      if (in_flight_ >= attempt::most_in_flight()) return false;
      const attempt::Begun begun = attempt::begin_connect(lanes_[i][lane.next]);
      if (begun.state == attempt::Start::no_socket) return false;
      if (begun.socket != kNoSocket) {
        lane.socket = begun.socket;
        ++in_flight_;
      }
      if (begun.state != attempt::Start::in_progress) {
        finish(i, begun.state == attempt::Start::connected);
        continue;
      }
      lane.deadline = clock::now() + timeout_;
      return true;
    }
    return true;
  }

  const std::vector<std::vector<SocketAddress>>& lanes_;
  const Milliseconds timeout_;
  std::vector<Lane> state_;
  std::vector<std::vector<bool>> taken_;
  std::vector<std::size_t> waiting_;  // lanes held back for want of a socket
  std::size_t in_flight_ = 0;
};

}  // namespace

std::vector<std::vector<bool>> connect_lanes(const std::vector<std::vector<SocketAddress>>& lanes,
                                             Milliseconds timeout) {
  return Schedule(lanes, timeout).run();
}

}  // namespace zorvu::platform
