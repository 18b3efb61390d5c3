#pragma once
// The common body of the instrument functions: the selector parsed before anything else, the
// session record, the selector checks, the function's own checks and texts, the instrument
// status check (QueryInstrStatus) and the clear after a VISA time-out. The waiting functions
// run inside the time-out override: the time-out set for the wait before anything is sent
// (infinite for a negative maximum time) and the earlier one restored after the status check.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "ividriver/frame/array_split.h"
#include "ividriver/frame/selector.h"
#include "ividriver/session/session.h"

namespace orbel::zelna {

// The selector components a function requires: a function whose trace is optional
// (Requires::Channel) addresses the channel's active trace when the selector names none and
// checks the trace's range when it names one (InstrumentCall::CheckNamedTrace).
enum class Requires { Nothing, Channel, ChannelAndTrace };

// Whether the function ends with the instrument status check when QueryInstrStatus is on; the
// getters whose own answer is all they read skip it.
enum class StatusCheck { IfAsked, Never };

// The reals of a binary block, little-endian IEEE doubles as the PC holds them, in the
// session's transfer buffer.
struct ReceivedReals {
  const unsigned char* bytes = nullptr;
  std::size_t count = 0;
  double operator[](std::size_t i) const {
    double v;
    std::memcpy(&v, bytes + 8 * i, sizeof v);
    return v;
  }
};

// One instrument function's call: what it sends goes through here, each failure stored with
// its table text on the session.
class InstrumentCall {
public:
  InstrumentCall(ViSession vi, SessionData& session, const RepCapSelector& selector)
      : vi_(vi), session_(session), selector_(selector) {}

  int Channel() const { return selector_.channel.number; }
  int Trace() const { return selector_.trace.number; }
  const RepCapSelector& Selector() const { return selector_; }
  // Whether the selector names a trace (in range or not).
  bool NamesTrace() const { return !selector_.trace.missing; }
  // The selector checks of the components a function requires, run where the function's order
  // puts them (after its own checks).
  Status Check(Requires needs);
  // The range check of a named trace (none named passes).
  Status CheckNamedTrace();
  SessionData& Session() { return session_; }

  Status Send(const char* format, ...);
  Status Query(const char* writeFormat, const char* readFormat, ...);
  // The status check (when QueryInstrStatus is on) run inside the body, for functions that act
  // on its answer; frames of such functions pass StatusCheck::Never.
  Status CheckStatusNow() { return CheckIfAsked(vi_, session_, kSuccess); }
  // A failure of the function's own checks, stored on the session.
  Status Fail(Status status, const char* description = nullptr) { return StoreError(vi_, status, description); }
  // A pointer argument: 0xBFFA0058 "Null address for <name>" when it is null.
  Status NeedPointer(const void* p, const char* name);
  // The pointer arguments in their order, the first null one reported.
  Status NeedPointers(std::initializer_list<std::pair<const void*, const char*>> pointers);
  // A size or count argument: negative gives 0xBFFA000F "Negative value for <name>"; with
  // nonZero, 0 gives 0xBFFA000F "Zero value for <name>".
  Status NeedSize(std::int32_t size, const char* name, bool nonZero = false);
  // A text for the analyzer between double quotes: inner quotes doubled; a null text gives
  // 0xBFFA0058, one holding CR or LF 0xBFFA0010.
  Status Quoted(const char* text, const char* name, std::string& out);
  // format (its one %s between double quotes) sent with the text by the quoted-text rule.
  Status SendQuoted(const char* format, const char* text, const char* name);
  // Room for a block read of that many bytes in the transfer buffer.
  Status Reserve(std::uint64_t bytes);
  // A binary block query: ":FORMat:PUSH REAL,SWAP;:" + the data query + ";:FORMat:POP\n", at
  // most maxReals 64-bit reals read into the transfer buffer (reserved here). A block that is
  // no whole number of reals gives 0xBFFA0059.
  Status QueryReals(const std::string& dataQuery, std::uint64_t maxReals, ReceivedReals& reals);
  // A binary block query as QueryReals sends it, its reals split straight into the caller's
  // arrays (room for split's undo reserved by the caller). A block that is no whole number of
  // records gives 0xBFFA0059; any failure puts the arrays back as they were.
  Status QueryIntoArrays(const std::string& dataQuery, ArraySplit& split);
  // Room for a list write's text of that many bytes (beyond 32-bit sizes or the memory to be
  // had: VI_ERROR_ALLOC).
  Status ReserveText(std::string& text, std::uint64_t bytes);

private:
  ViSession vi_;
  SessionData& session_;
  RepCapSelector selector_;
};

// Sets the wait's time-out when it differs from the session's, restores the earlier one when
// it goes; Status() is the failure of setting it.
class TimeoutOverride {
public:
  TimeoutOverride(ViSession vi, SessionData& session, std::optional<std::int32_t> maximumTime);
  ~TimeoutOverride();
  TimeoutOverride(const TimeoutOverride&) = delete;
  TimeoutOverride& operator=(const TimeoutOverride&) = delete;
  Status status() const { return status_; }

private:
  SessionData& session_;
  std::optional<std::int32_t> previous_;
  Status status_ = kSuccess;
};

// The selector checks of the common body, stored on the session.
Status CheckSelector(ViSession vi, const RepCapSelector& selector, Requires needs);

// The common body around body(InstrumentCall&), the status the function returns.
template <typename Body>
Status RunInstrumentCall(ViSession vi, const char* selector, Requires needs,
                         std::optional<std::int32_t> maximumTime, StatusCheck check, Body&& body) noexcept {
  return Guarded([&]() -> Status {
    const RepCapSelector parsed = ParseRepCapSelector(selector);
    std::shared_ptr<SessionData> s;
    if (const Status st = FetchSession(vi, s); st != kSuccess) return st;
    if (const Status st = CheckSelector(vi, parsed, needs); st != kSuccess) return st;
    InstrumentCall call(vi, *s, parsed);
    Status status;
    {
      const TimeoutOverride wait(vi, *s, maximumTime);
      status = wait.status();
      if (status == kSuccess) status = body(call);
      if (check == StatusCheck::IfAsked) status = CheckIfAsked(vi, *s, status);
    }
    return ClearAfterTimeout(*s, status);
  });
}

template <typename Body>
Status RunInstrumentCall(ViSession vi, const char* selector, Requires needs,
                         std::optional<std::int32_t> maximumTime, Body&& body) noexcept {
  return RunInstrumentCall(vi, selector, needs, maximumTime, StatusCheck::IfAsked, std::forward<Body>(body));
}

template <typename Body>
Status RunInstrumentCall(ViSession vi, const char* selector, Requires needs, Body&& body) noexcept {
  return RunInstrumentCall(vi, selector, needs, std::nullopt, StatusCheck::IfAsked, std::forward<Body>(body));
}

// Sends format with the file name in quotes (the quoted-text rule), the session's call checks
// around it: the store and load functions of every group share it.
Status SendFileCommand(ViSession vi, const char* format, const char* fileName) noexcept;

}  // namespace orbel::zelna
