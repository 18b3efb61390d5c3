#pragma once
// The IVI session services: session handles (never reused within a process; an unknown or
// disposed handle gives kIviInvalidSession), one data pointer per handle (a caller holds the
// record alive while it runs, so a dispose from another thread frees nothing under it), a
// recursive session lock with the caller-has-lock flag, and the error information kept per
// session and per calling thread, each with the order in which it was stored.
#include <cstdint>
#include <memory>
#include <string>

namespace orbel::platform::ivi {

using ViStatus = std::int32_t;
using ViSession = std::uint32_t;
using ViBoolean = std::uint16_t;

inline constexpr ViStatus kIviInvalidSession = static_cast<ViStatus>(0xBFFA1190u);
inline constexpr ViStatus kIviLockFailed = static_cast<ViStatus>(0xBFFA1198u);

// A new handle.
ViStatus NewSession(ViSession* session);
// Ends the handle; its record goes once no call holds it any more.
ViStatus DisposeSession(ViSession session);
ViStatus SetDataPtr(ViSession session, std::shared_ptr<void> data);
ViStatus GetDataPtr(ViSession session, std::shared_ptr<void>& data);

// Takes the session lock (recursive for the thread that holds it). With a flag: nothing when it
// is already true, else it becomes true. Unlock likewise: nothing when the flag is false.
ViStatus LockSession(ViSession session, ViBoolean* callerHasLock);
ViStatus UnlockSession(ViSession session, ViBoolean* callerHasLock);

// Stores an error on the session, or for the calling thread when session is 0.
ViStatus SetError(ViSession session, ViStatus code, const std::string& description);
struct StoredError {
  ViStatus code = 0;
  std::string description;
};
// With a session: the later of the session's error and the calling thread's; without one, the
// thread's. Nothing stored: code 0 and an empty text.
ViStatus GetError(ViSession session, StoredError& out);
// Clears the session's error and the calling thread's (the thread's only when session is 0).
ViStatus ClearError(ViSession session);

}  // namespace orbel::platform::ivi
