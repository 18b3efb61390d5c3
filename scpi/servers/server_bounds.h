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
// Messages in a HiSLIP session's queue: each costs its bytes and its bookkeeping against the
// byte bound above, and reading pauses at this count too (a flood of empty messages).
inline constexpr std::size_t kMaxQueuedHislipMessages = 4096;
// Raw-socket lines run in one callback before the loop serves the others.
inline constexpr std::size_t kRawLinesPerSlice = 64;
// At a connection cap the connection idle longest makes room, once it has been idle this
// long (no input, no reply pending, no message running or waiting).
inline constexpr std::chrono::seconds kIdleBeforeEviction{60};
// A buffer grown past this is freed when it empties; a connection that held more than the
// trim size hands the freed memory back to the system when it ends.
inline constexpr std::size_t kKeptBufferBytes = 1024 * 1024;
inline constexpr std::size_t kTrimAfterHeldBytes = 4 * 1024 * 1024;
// The raw-socket server keeps an ended connection's large response memory this long for the
// next large response (scpi/servers/kept_response_memory.h).
inline constexpr std::chrono::seconds kKeepResponseMemoryFor{10};

}  // namespace orbel
