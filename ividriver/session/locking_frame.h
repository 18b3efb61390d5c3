#pragma once
// The frame of the inherent functions that take the session lock: the record, the lock, the
// body (which stores its own failures), the unlock, and the clear after a VISA time-out.
#include "ividriver/session/session.h"

namespace orbel::zelna {

template <typename Body>
Status LockingFrame(ViSession vi, Body&& body) {
  std::shared_ptr<SessionData> s;
  if (const Status st = FetchSession(vi, s); st != kSuccess) return st;
  if (const Status st = platform::ivi::LockSession(vi, nullptr); st != 0) return StoreError(vi, st);
  const Status status = body(*s);
  platform::ivi::UnlockSession(vi, nullptr);
  return ClearAfterTimeout(*s, status);
}

}  // namespace orbel::zelna
