// The pass-through functions: the client's own text on the session's link. VISA failures are
// returned, not stored; a time-out clears the link.
#include "ividriver/zelna.h"

#include "ividriver/session/session.h"
#include "platform/visa/visa_status.h"

#include <cstring>

namespace zelna = orbel::zelna;
using zelna::Guarded;
using zelna::SessionData;
using zelna::Status;

namespace {

template <typename Body>
Status PassThrough(ViSession vi, Body&& body) {
  return Guarded([&]() -> Status {
    std::shared_ptr<SessionData> s;
    if (const Status st = zelna::FetchSession(vi, s); st != zelna::kSuccess) return st;
    return zelna::ClearAfterTimeout(*s, body(*s));
  });
}

}  // namespace

extern "C" {

ViStatus ZelNA_WriteString(ViSession vi, ViConstString value) {
  return PassThrough(vi, [&](SessionData& s) -> Status {
    if (!value) return zelna::StoreError(vi, zelna::kNullPointer, "Null address for value");
    ViUInt32 written = 0;
    return s.link->Write(value, static_cast<ViUInt32>(std::strlen(value)), &written);
  });
}

ViStatus ZelNA_ReadString(ViSession vi, ViInt32 bufferSize, ViChar value[]) {
  return PassThrough(vi, [&](SessionData& s) -> Status {
    if (!value) return zelna::StoreError(vi, zelna::kNullPointer, "Null address for value");
    if (bufferSize <= 0) return zelna::StoreError(vi, zelna::kInvalidParameter, "Zero value for bufferSize");
    ViUInt32 got = 0;
    const Status st = s.link->Read(value, static_cast<ViUInt32>(bufferSize), &got);
    if (st < 0) return st;
    // The last byte read (the reply's LF, or the last that fitted) becomes the terminator; a
    // read of no byte gives an empty text.
    value[got == 0 ? 0 : std::min<ViUInt32>(static_cast<ViUInt32>(bufferSize), got) - 1] = 0;
    return zelna::kSuccess;
  });
}

ViStatus ZelNA_VPrintf(ViSession vi, ViConstString writeFormat, va_list args) {
  return PassThrough(vi, [&](SessionData& s) { return s.link->VPrintf(writeFormat, args); });
}

ViStatus ZelNA_VScanf(ViSession vi, ViConstString readFormat, va_list args) {
  return PassThrough(vi, [&](SessionData& s) { return s.link->VScanf(readFormat, args); });
}

ViStatus ZelNA_VQueryf(ViSession vi, ViConstString writeFormat, ViConstString readFormat, va_list args) {
  return PassThrough(vi, [&](SessionData& s) { return s.link->VQueryf(writeFormat, readFormat, args); });
}

ViStatus ZelNA_Printf(ViSession vi, ViConstString writeFormat, ...) {
  va_list args;
  va_start(args, writeFormat);
  const ViStatus st = ZelNA_VPrintf(vi, writeFormat, args);
  va_end(args);
  return st;
}

ViStatus ZelNA_Scanf(ViSession vi, ViConstString readFormat, ...) {
  va_list args;
  va_start(args, readFormat);
  const ViStatus st = ZelNA_VScanf(vi, readFormat, args);
  va_end(args);
  return st;
}

ViStatus ZelNA_Queryf(ViSession vi, ViConstString writeFormat, ViConstString readFormat, ...) {
  va_list args;
  va_start(args, readFormat);
  const ViStatus st = ZelNA_VQueryf(vi, writeFormat, readFormat, args);
  va_end(args);
  return st;
}

}  // extern "C"
