#include "ividriver/frame/instrument_frame.h"

#include "platform/visa/visa_status.h"

#include <cstdarg>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>

namespace orbel::zelna {

namespace visa = platform::visa;

Status CheckSelector(ViSession vi, const RepCapSelector& selector, Requires needs) {
  if (needs == Requires::Nothing) return kSuccess;
  if (selector.channel.missing) return StoreError(vi, kMissingParameter);
  if (selector.channel.outOfRange) return StoreError(vi, kInvalidChannel);
  if (needs == Requires::Channel) return kSuccess;
  if (selector.trace.missing) return StoreError(vi, kMissingParameter);
  if (selector.trace.outOfRange) return StoreError(vi, kInvalidTrace);
  return kSuccess;
}

Status InstrumentCall::Check(Requires needs) { return CheckSelector(vi_, selector_, needs); }

Status InstrumentCall::CheckNamedTrace() {
  return selector_.trace.outOfRange ? Fail(kInvalidTrace) : kSuccess;
}

Status InstrumentCall::QueryReals(const std::string& dataQuery, std::uint64_t maxReals, ReceivedReals& reals) {
  if (const Status st = Reserve(maxReals * 8); st != kSuccess) return st;
  std::int32_t received = static_cast<std::int32_t>(maxReals * 8);
  const std::string text = ":FORMat:PUSH REAL,SWAP;:" + dataQuery + ";:FORMat:POP\n";
  if (const Status st = Query("%s", "%#b", text.c_str(), &received, session_.transfer.data()); st < 0) return st;
  if (received < 0 || received % 8 != 0 || static_cast<std::uint64_t>(received) > maxReals * 8)
    return Fail(kUnexpectedResponse);
  reals.bytes = session_.transfer.data();
  reals.count = static_cast<std::size_t>(received) / 8;
  return kSuccess;
}

Status InstrumentCall::QueryIntoArrays(const std::string& dataQuery, ArraySplit& split) {
  const std::string text = ":FORMat:PUSH REAL,SWAP;:" + dataQuery + ";:FORMat:POP\n";
  std::size_t taken = 0;
  if (const Status st = StoreVisa(vi_, session_.link->QueryBlock(text, split, taken)); st < 0) {
    split.PutBack();
    return st;
  }
  if (split.Malformed(taken)) {
    split.PutBack();
    return Fail(kUnexpectedResponse);
  }
  return kSuccess;
}

Status InstrumentCall::Send(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const Status st = session_.link->VPrintf(format, args);
  va_end(args);
  return StoreVisa(vi_, st);
}

Status InstrumentCall::Query(const char* writeFormat, const char* readFormat, ...) {
  va_list args;
  va_start(args, readFormat);
  const Status st = session_.link->VQueryf(writeFormat, readFormat, args);
  va_end(args);
  return StoreVisa(vi_, st);
}

Status InstrumentCall::NeedPointer(const void* p, const char* name) {
  if (p) return kSuccess;
  return Fail(kNullPointer, ("Null address for " + std::string(name)).c_str());
}

Status InstrumentCall::NeedPointers(std::initializer_list<std::pair<const void*, const char*>> pointers) {
  for (const auto& [p, name] : pointers)
    if (const Status st = NeedPointer(p, name); st != kSuccess) return st;
  return kSuccess;
}

Status InstrumentCall::NeedSize(std::int32_t size, const char* name, bool nonZero) {
  if (nonZero && size == 0) return Fail(kInvalidParameter, ("Zero value for " + std::string(name)).c_str());
  if (size < 0) return Fail(kInvalidParameter, ("Negative value for " + std::string(name)).c_str());
  return kSuccess;
}

Status InstrumentCall::Quoted(const char* text, const char* name, std::string& out) {
  if (const Status st = NeedPointer(text, name); st != kSuccess) return st;
  out.clear();
  for (const char c : std::string_view(text)) {
    if (c == '\r' || c == '\n') return Fail(kInvalidValue);
    out += c;
    if (c == '"') out += c;
  }
  return kSuccess;
}

Status InstrumentCall::SendQuoted(const char* format, const char* text, const char* name) {
  std::string quoted;
  if (const Status st = Quoted(text, name, quoted); st != kSuccess) return st;
  return Send(format, quoted.c_str());
}

Status InstrumentCall::Reserve(std::uint64_t bytes) {
  const Status st = session_.transfer.Reserve(bytes);
  return st == kSuccess ? st : Fail(st);
}

Status InstrumentCall::ReserveText(std::string& text, std::uint64_t bytes) {
  if (bytes > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return Fail(visa::VI_ERROR_ALLOC);
  try {
    text.reserve(static_cast<std::size_t>(bytes));
  } catch (const std::bad_alloc&) {
    return Fail(visa::VI_ERROR_ALLOC);
  }
  return kSuccess;
}

TimeoutOverride::TimeoutOverride(ViSession vi, SessionData& session, std::optional<std::int32_t> maximumTime)
    : session_(session) {
  if (!maximumTime || *maximumTime == session.ioTimeout) return;
  const visa::ViAttrState value = *maximumTime < 0 ? visa::VI_TMO_INFINITE : static_cast<visa::ViAttrState>(*maximumTime);
  if (const Status st = session.link->SetAttribute(visa::VI_ATTR_TMO_VALUE, value); st < 0) {
    status_ = StoreError(vi, st);
    return;
  }
  previous_ = session.ioTimeout;
  session.ioTimeout = *maximumTime;
}

TimeoutOverride::~TimeoutOverride() {
  if (!previous_) return;
  const visa::ViAttrState value = *previous_ < 0 ? visa::VI_TMO_INFINITE : static_cast<visa::ViAttrState>(*previous_);
  session_.link->SetAttribute(visa::VI_ATTR_TMO_VALUE, value);
  session_.ioTimeout = *previous_;
}

Status SendFileCommand(ViSession vi, const char* format, const char* fileName) noexcept {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing,
                           [&](InstrumentCall& c) { return c.SendQuoted(format, fileName, "fileName"); });
}

}  // namespace orbel::zelna
