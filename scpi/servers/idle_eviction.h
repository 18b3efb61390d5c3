#pragma once
// At a connection cap the connection idle longest makes room for a new client, so idle peers
// cannot lock everyone out. A connection tells when it became idle, or nothing while busy.
#include <memory>
#include <optional>
#include <vector>

#include "platform/event_loop.h"
#include "scpi/servers/server_bounds.h"

namespace orbel {

// The connection idle longest among those idle for kIdleBeforeEviction at now, or nullptr.
template <class T>
T* IdleLongest(const std::vector<std::unique_ptr<T>>& connections, platform::TimePoint now) {
  T* longest = nullptr;
  platform::TimePoint longestSince{};
  for (const auto& c : connections) {
    const std::optional<platform::TimePoint> since = c->IdleSince();
    if (!since || now - *since < kIdleBeforeEviction) continue;
    if (!longest || *since < longestSince) {
      longest = c.get();
      longestSince = *since;
    }
  }
  return longest;
}

}  // namespace orbel
