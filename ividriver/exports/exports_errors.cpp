// The error functions: the analyzer's first queued error, the status texts, the stored error
// and its clearing.
#include "ividriver/zelna.h"

#include "ividriver/session/locking_frame.h"
#include "platform/visa/visa_status.h"

#include <algorithm>
#include <cstring>

namespace zelna = orbel::zelna;
namespace ivi = orbel::platform::ivi;
using zelna::Guarded;
using zelna::SessionData;
using zelna::Status;
using zelna::StoreError;

namespace {

// A text into a caller's buffer of 256 characters.
void copy256(ViChar* out, const std::string& text) {
  // A longer text is cut at 255 characters, so a text of 300 still leaves index 255 for the
  // terminator.
  const std::size_t n = std::min<std::size_t>(text.size(), 255);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

}  // namespace

extern "C" {

// With options.queryInstrStatus set, the answer is the session's stored error and nothing is sent;
// otherwise the analyzer itself is asked.
ViStatus ZelNA_error_query(ViSession vi, ViInt32* errorCode, ViChar errorMessage[]) {
  return Guarded([&] {
    return zelna::LockingFrame(vi, [&](SessionData& s) -> Status {
      if (!errorCode) return StoreError(vi, zelna::kInvalidParameter, "Null address for errorCode");
      if (!errorMessage) return StoreError(vi, zelna::kInvalidParameter, "Null address for errorMessage");
      if (s.options.queryInstrStatus) {
        ivi::StoredError e;
        const Status st = ivi::GetError(vi, e);
        *errorCode = e.code;
        copy256(errorMessage, e.description);
        return st;
      }
      long number = 0;
      char text[257] = {};
      // A reply of -113,"Undefined header" gives number -113 and the text up to the closing quote.
      // At most 256 characters are scanned, which with the terminator fills text; an empty quoted
      // text matches nothing and leaves the zeroes set above.
      if (const Status st = s.link->Queryf(":SYST:ERR?\n", "%ld,\"%256[^\"]", &number, text); st < 0)
        return StoreError(vi, st);
      *errorCode = number == 0 ? 0 : zelna::AnalyzerErrorStatus(number);
      copy256(errorMessage, text);
      return zelna::kSuccess;
    });
  });
}

ViStatus ZelNA_error_message(ViSession vi, ViStatus errorCode, ViChar errorMessage[]) {
  return Guarded([&] {
    // The lock is best effort: the text is looked up even when vi is 0 or the lock fails, and only
    // a lock taken here is released below.
    const bool locked = vi != 0 && ivi::LockSession(vi, nullptr) == 0;
    Status status = zelna::kSuccess;
    if (!errorMessage) status = StoreError(vi, zelna::kInvalidParameter, "Null address for errorMessage");
    else copy256(errorMessage, zelna::StatusMessage(errorCode));
    if (locked) ivi::UnlockSession(vi, nullptr);
    return status;
  });
}

ViStatus ZelNA_GetError(ViSession vi, ViStatus* errorCode, ViInt32 bufferSize, ViChar description[]) {
  return Guarded([&] {
    ViBoolean hasLock = 0;
    if (vi != 0) {
      if (const Status st = ivi::LockSession(vi, &hasLock); st != 0) return StoreError(vi, st);
    }
    // Every return after the lock goes through finish; a plain return would leave the session
    // locked.
    const auto finish = [&](Status st) {
      if (vi != 0) ivi::UnlockSession(vi, &hasLock);
      return st;
    };
    if (bufferSize < 0) return finish(StoreError(vi, zelna::kInvalidParameter, "Negative value for bufferSize"));
    ivi::StoredError e;
    if (bufferSize == 0) {
      if (!errorCode) return finish(1);
      if (const Status st = ivi::GetError(vi, e); st != 0) return finish(StoreError(vi, st));
      *errorCode = e.code;
      // A size of 0 asks for the room needed: a description of 40 characters returns 41, and the
      // most is 1024.
      return finish(static_cast<Status>(std::min<std::size_t>(e.description.size(), 1023) + 1));
    }
    if (!errorCode) return finish(StoreError(vi, zelna::kInvalidParameter, "Null address for errorCode"));
    if (!description) return finish(StoreError(vi, zelna::kInvalidParameter, "Null address for description"));
    if (const Status st = ivi::GetError(vi, e); st != 0) return finish(StoreError(vi, st));
    *errorCode = e.code;
    const std::size_t length = std::min<std::size_t>(e.description.size(), 1023);
    // For 40 characters and a buffer of 10, ten are copied, the tenth is overwritten by the
    // terminator and 41 is returned. A buffer of 100 takes all 40 plus the terminator and returns
    // success.
    const std::size_t copied = std::min<std::size_t>(static_cast<std::size_t>(bufferSize), length + 1);
    std::memcpy(description, e.description.data(), std::min(copied, length));
    description[copied - 1] = 0;
    return finish(copied == length + 1 ? zelna::kSuccess : static_cast<Status>(length + 1));
  });
}

ViStatus ZelNA_ClearError(ViSession vi) {
  return Guarded([&] {
    return zelna::LockingFrame(vi, [&](SessionData& s) -> Status {
      // The session's stored error goes first, then *CLS clears the analyzer's own status and
      // error queue.
      if (const Status st = ivi::ClearError(vi); st != 0) return StoreError(vi, st);
      return zelna::StoreVisa(vi, s.link->Printf("*CLS\n"));
    });
  });
}

}  // extern "C"
