#pragma once
// One driver session's record and the steps every function shares: fetching the record,
// storing failures (on the session, or for the calling thread), the instrument status check,
// the time-out override and the clear after a VISA time-out.
#include <memory>
#include <string>

#include "ividriver/session/options.h"
#include "ividriver/tables/status_codes.h"
#include "ividriver/frame/transfer_buffer.h"
#include "platform/ivi/ivi_sessions.h"
#include "platform/visa/visa_session.h"

namespace orbel::zelna {

using platform::ivi::ViSession;

// The record of one session (attached to its IVI handle).
struct SessionData {
  std::string optionString;  // at most 255 characters
  SessionOptions options;
  std::int32_t ioTimeout = 2000;
  std::string resourceName;
  std::string identification;
  std::unique_ptr<platform::visa::VisaSession> link;
  TransferBuffer transfer;
};

// Stores the failure with its description (the table text when none is given) on the session,
// or for the calling thread when session is 0; returns the status.
Status StoreError(ViSession session, Status status, const char* description = nullptr);
// The table text of a status, or the calling thread's stored description for one without a row.
std::string StatusMessage(Status status);

// The record of a session; a failure is stored and returned (kInvalidSessionData when the
// handle has no record).
Status FetchSession(ViSession vi, std::shared_ptr<SessionData>& out);

// ":SYST:ERR?" read as "%ld,\"%256[^\"]": 0, or the analyzer's error (stored for the thread
// with its text).
Status CheckInstrumentStatus(ViSession vi, SessionData& s);
// The status check when QueryInstrStatus is on.
Status CheckIfAsked(ViSession vi, SessionData& s, Status status);
// A VISA failure stored on the session.
Status StoreVisa(ViSession vi, Status status);
// A VISA time-out clears the link; returns the status.
Status ClearAfterTimeout(SessionData& s, Status status);

// Runs body, turning anything it throws into a status.
template <typename Body>
Status Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  } catch (...) {
    return kFailureCannotRecover;
  }
}

}  // namespace orbel::zelna
