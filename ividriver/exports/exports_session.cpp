// The inherent session functions: open, close, self test, reset, reset with defaults, disable,
// and the session lock.
#include "ividriver/zelna.h"

#include "ividriver/frame/attribute_engine.h"
#include "ividriver/session/locking_frame.h"
#include "ividriver/session/session_open.h"
#include "platform/visa/visa_status.h"

#include <cstring>

namespace zelna = orbel::zelna;
namespace visa = orbel::platform::visa;
namespace ivi = orbel::platform::ivi;
using zelna::Guarded;
using zelna::SessionData;
using zelna::Status;
using zelna::StoreError;

extern "C" {

ViStatus ZelNA_init(ViRsrc resourceName, ViBoolean idQuery, ViBoolean resetDevice, ViSession* vi) {
  return Guarded([&] { return zelna::OpenSession(resourceName, idQuery != 0, resetDevice != 0, "", vi); });
}

ViStatus ZelNA_InitWithOptions(ViRsrc resourceName, ViBoolean idQuery, ViBoolean resetDevice,
                               ViConstString optionString, ViSession* newVi) {
  return Guarded([&] { return zelna::OpenSession(resourceName, idQuery != 0, resetDevice != 0, optionString, newVi); });
}

ViStatus ZelNA_close(ViSession vi) {
  return Guarded([&] { return zelna::CloseSession(vi); });
}

ViStatus ZelNA_self_test(ViSession vi, ViInt16* testResult, ViChar testMessage[]) {
  return Guarded([&] {
    return zelna::LockingFrame(vi, [&](SessionData& s) -> Status {
      if (!testResult) return StoreError(vi, zelna::kNullPointer, "Null address for testResult");
      if (!testMessage) return StoreError(vi, zelna::kNullPointer, "Null address for testMessage");
      short result = 0;
      if (const Status st = s.link->Queryf("*TST?\n", "%hd", &result); st < 0) return StoreError(vi, st);
      *testResult = result;
      char message[256] = {};
      if (const Status st = s.link->Queryf("SYSTem:TEST?\n", "%255[^\n]", message); st < 0) return StoreError(vi, st);
      std::memcpy(testMessage, message, sizeof message);
      return zelna::kSuccess;
    });
  });
}

// The driver's revision and the analyzer's firmware revision, read through the string getter.
ViStatus ZelNA_revision_query(ViSession vi, ViChar driverRevision[], ViChar firmwareRevision[]) {
  return Guarded([&] {
    return zelna::LockingFrame(vi, [&](SessionData&) -> Status {
      if (!driverRevision) return StoreError(vi, zelna::kNullPointer, "Null address for driverRevision");
      if (!firmwareRevision) return StoreError(vi, zelna::kNullPointer, "Null address for firmwareRevision");
      if (const Status st = zelna::GetAttribute(vi, "", 1050551, 256, driverRevision); st < 0) return st;
      const Status st = zelna::GetAttribute(vi, "", 1050510, 256, firmwareRevision);
      return st < 0 ? st : zelna::kSuccess;
    });
  });
}

ViStatus ZelNA_reset(ViSession vi) {
  return Guarded([&] {
    return zelna::LockingFrame(vi, [&](SessionData& s) { return zelna::StoreVisa(vi, s.link->Printf("*RST\n")); });
  });
}

ViStatus ZelNA_ResetWithDefaults(ViSession vi) {
  return Guarded([&] {
    return zelna::LockingFrame(vi, [&](SessionData& s) -> Status {
      if (const Status st = s.link->Printf("SYSTem:PRESet\n"); st < 0) return StoreError(vi, st);
      s.options.queryInstrStatus = zelna::GetBoolOption(s.optionString, "QueryInstrStatus", false);
      const bool visible = zelna::GetBoolOption(s.optionString, "Visible", false);
      if (visible != s.options.visible) {
        if (const Status st = s.link->Printf(visible ? "SYSTem:SHOW\n" : "SYSTem:HIDE\n"); st < 0)
          return StoreError(vi, st);
      }
      if (s.ioTimeout != 2000) {
        if (const Status st = s.link->SetAttribute(visa::VI_ATTR_TMO_VALUE, 2000); st < 0) return StoreError(vi, st);
        s.ioTimeout = 2000;
      }
      s.options.visible = visible;
      return zelna::CheckIfAsked(vi, s, zelna::kSuccess);
    });
  });
}

ViStatus ZelNA_Disable(ViSession vi) {
  return Guarded([&] {
    return zelna::LockingFrame(vi, [&](SessionData& s) -> Status {
      for (const char* text : {":OUTPut 0\n", ":TRIGger:EXTernal:ROUte SMB\n", ":TRIGger:OUTPut:ROUte SMB\n"})
        if (const Status st = s.link->Printf("%s", text); st < 0) return StoreError(vi, st);
      return zelna::CheckIfAsked(vi, s, zelna::kSuccess);
    });
  });
}

ViStatus ZelNA_LockSession(ViSession vi, ViBoolean* callerHasLock) {
  return Guarded([&] {
    const Status st = ivi::LockSession(vi, callerHasLock);
    return st != 0 ? StoreError(vi, st) : zelna::kSuccess;
  });
}

ViStatus ZelNA_UnlockSession(ViSession vi, ViBoolean* callerHasLock) {
  return Guarded([&] {
    const Status st = ivi::UnlockSession(vi, callerHasLock);
    return st != 0 ? StoreError(vi, st) : zelna::kSuccess;
  });
}

}  // extern "C"
