#include "ividriver/session/session.h"

#include "ividriver/tables/status_table.h"
#include "platform/visa/visa_status.h"

namespace orbel::zelna {

namespace ivi = platform::ivi;

Status StoreError(ViSession session, Status status, const char* description) {
  const std::string text = description ? std::string(description) : StatusMessage(status);
  if (ivi::SetError(session, status, text) != 0) ivi::SetError(0, status, text);
  return status;
}

std::string StatusMessage(Status status) {
  if (const char* text = StatusText(status)) return text;
  ivi::StoredError e;
  ivi::GetError(0, e);
  return e.description;
}

Status FetchSession(ViSession vi, std::shared_ptr<SessionData>& out) {
  std::shared_ptr<void> data;
  if (const Status s = ivi::GetDataPtr(vi, data); s != 0) return StoreError(vi, s);
  if (!data) return StoreError(vi, kInvalidSessionData);
  out = std::static_pointer_cast<SessionData>(data);
  if (!out->link) return StoreError(vi, kInvalidSessionData);
  return kSuccess;
}

Status StoreVisa(ViSession vi, Status status) {
  if (status < 0) StoreError(vi, status);
  return status;
}

Status CheckInstrumentStatus(ViSession vi, SessionData& s) {
  long number = 0;
  char text[257] = {};
  const Status q = s.link->Queryf(":SYST:ERR?\n", "%ld,\"%256[^\"]", &number, text);
  if (q < 0) return StoreError(vi, q);
  if (number == 0) return kSuccess;
  const Status status = AnalyzerErrorStatus(number);
  ivi::SetError(0, status, text);
  return status;
}

Status CheckIfAsked(ViSession vi, SessionData& s, Status status) {
  if (status < 0 || !s.options.queryInstrStatus) return status;
  return CheckInstrumentStatus(vi, s);
}

Status ClearAfterTimeout(SessionData& s, Status status) {
  if (status == platform::visa::VI_ERROR_TMO && s.link) s.link->Clear();
  return status;
}

}  // namespace orbel::zelna
