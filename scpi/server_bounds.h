#pragma once
// Bounds of the remote servers: what one peer can make the program hold.
#include <chrono>
#include <cstddef>

namespace orbel {

// A program message as received, a response, and a HiSLIP session's queue of messages.
inline constexpr std::size_t kMaxProgramMessageBytes = 20'000'000;
inline constexpr std::size_t kMaxRawConnections = 32;  // of the raw-socket server
inline constexpr std::size_t kMaxHislipSessions = 32;
// HiSLIP connections: both channels of every session and as many not yet in one.
inline constexpr std::size_t kMaxHislipConnections = 2 * kMaxHislipSessions + kMaxRawConnections;
// A HiSLIP connection that has not become a paired session by then is ended.
inline constexpr std::chrono::seconds kUnpairedConnectionTimeout{10};
// Asynchronous HiSLIP output waiting for a slow reader; whole messages beyond it are dropped.
inline constexpr std::size_t kMaxAsyncOutputBytes = 64 * 1024;

}  // namespace orbel
