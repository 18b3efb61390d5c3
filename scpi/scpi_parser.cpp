/*
 * Runs program messages for one client and keeps the waits that its commands can enter.
 * ProcessMessage normalises the text, RunMessage splits it into units, and each parsed unit goes
 * through ExecuteGuarded to its handler, which writes into the shared response buffer; the
 * response is output once at the end. Waiting commands pump messages in the middle of a unit, so
 * sweep and trigger events or Abort arrive during the wait and change the flags that it polls.
 */
#include "scpi/scpi_parser.h"

#include <atomic>
#include <cassert>

#include "foundation/abort.h"
#include "foundation/ascii_case.h"
#include "foundation/text_encoding.h"
#include "foundation/waits.h"
#include "scpi/command_handlers.h"
#include "scpi/engine_hooks.h"
#include "scpi/gpib.h"
#include "scpi/scpi_text.h"

namespace orbel {

namespace {

bool IsSkipped(char c) {
  return c == ';' || IsScpiBlank(c);
}

// The unit starting at text[pos]: up to the next ";" outside quotes, or the end.
std::size_t UnitEnd(std::string_view text, std::size_t pos) {
  // A quote of the other kind inside a string is plain text, and a doubled quote toggles twice, so
  // the string stays open. In "a;b";*CLS the first unit therefore ends at the second semicolon. An
  // unclosed string takes the rest of the message.
  bool inDouble = false, inSingle = false;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == '"' && !inSingle) inDouble = !inDouble;
    else if (c == '\'' && !inDouble) inSingle = !inSingle;
    else if (c == ';' && !inDouble && !inSingle) break;
  }
  return pos;
}

constexpr std::uint8_t kOperationCompleteBit = 1;

bool StartsWithNoCase(std::string_view text, std::string_view token) {
  return text.size() >= token.size() && SameTextAscii(text.substr(0, token.size()), token);
}

// A slice of the "without time limit" wait: long, since every event ends it early.
constexpr int kWaitSliceMs = 1000;

std::uint64_t NextIdentity() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

}  // namespace

CScpiParser::CScpiParser() : CScpiParser(CommandHandlers()) {}

CScpiParser::CScpiParser(const CommandHandlerTable& handlers, std::size_t responseCapacity)
    : response_([this](int number) { status_.PushError(number, {}); }, responseCapacity),
      handlers_(handlers),
      identity_(NextIdentity()) {
  TheCommandHash();
  // A connection opened now starts with the present global summaries.
  if (const TGPIB* registers = EngineHooks().globalRegisters) status_.SetStatusByte(registers->SummaryBits());
}

void CScpiParser::ProcessMessage(std::string_view message) {
  // The connection queues what arrives while a message runs: a nested message would rewrite
  // the response that the running one is still assembling.
  assert(processing_ == 0);
  const std::size_t nul = message.find('\0');
  if (nul != std::string_view::npos) message = message.substr(0, nul);
  ++processing_;
  struct Leave {
    int& count;
    // A destructor does this so that the count is restored on every way out, exceptions included.
    ~Leave() { --count; }
  } leave{processing_};
  if (IsValidUtf8(message)) {
    RunMessage(message);
  } else {
    const std::string converted = Windows1252ToUtf8(message);
    RunMessage(converted);
  }
}

void CScpiParser::RunMessage(std::string_view message) {
  response_.Begin();
  headerPath_ = {};
  bool first = true;
  std::size_t pos = 0;
  while (true) {
    while (pos < message.size() && IsSkipped(message[pos])) ++pos;
    const std::size_t end = UnitEnd(message, pos);
    // Separators were skipped above, so an empty unit can only mean the end of the message.
    if (end == pos) break;
    const std::string_view unit = message.substr(pos, end - pos);
    pos = end;
    ParsedUnit parsed;
    const int err = ParseProgramUnit(unit, first, headerPath_, parsed);
    first = false;
    if (err != 0) {
      status_.PushError(err, {});
      break;  // the rest of the message is not run; earlier answers still go out
    }
    // A unit that fails with an error has it queued and the next unit still runs; only an abort
    // ends the message here, and the answers collected so far are not output.
    if (!ExecuteGuarded(parsed)) return;  // aborted: no response
  }
  headerPath_ = {};
  if (response_.Empty()) return;
  if (!response_.EndsWithBlock() || alwaysTerminate_) response_.AppendLineFeed();
  if (output_) output_(response_.Text());
}

bool CScpiParser::ExecuteGuarded(const ParsedUnit& unit) {
  aborted_ = false;
  try {
    Execute(unit);
  } catch (const EAbort& e) {
    // During finalizing the exception ends the message like an abort and queues nothing. Otherwise
    // its help context is the error number, with 0 reported as 200.
    if (IsFinalizing())
      aborted_ = true;
    else
      status_.PushError(e.HelpContext() == 0 ? 200 : e.HelpContext(), e.what());
  } catch (const std::exception& e) {
    // A failure outside our own errors (memory, a library) still answers the client.
    status_.PushError(200, e.what());
  }
  return !aborted_;
}

void CScpiParser::Execute(const ParsedUnit& unit) {
  if (CommandHandler handler = handlers_.Get(unit.id)) {
    handler(*this, unit.parameters, unit.suffixes);
    return;
  }
  // A command without a handler is accepted silently if its row says it has no effect; any other
  // raises an error.
  if (CommandRowOf(unit.id).noEffect) return;
  throw EAbort(std::string(CommandPattern(unit.id)) + " is not available", 200);
}

// The flags are only set here: a wait in progress sees aborted_ when its current slice returns,
// and the message then ends in RunMessage.
void CScpiParser::Abort() {
  aborted_ = true;
  singlePending_ = false;
  opcArmed_ = false;
  if (EngineHooks().abortCalMeasurement) EngineHooks().abortCalMeasurement();
}

void CScpiParser::WaitWhile(const std::function<bool()>& pending) {
  while (!aborted_ && pending()) PumpMessagesWait(kWaitSliceMs);
}

void CScpiParser::OperationComplete() {
  // With a sweep pending the bit is cleared and the request remembered; SweepComplete calls this
  // again when the sweep is over, and then the bit is set.
  if (singlePending_) {
    status_.SetEventStatus(status_.EventStatus() & static_cast<std::uint8_t>(~kOperationCompleteBit));
    opcArmed_ = true;
  } else {
    status_.SetEventStatus(status_.EventStatus() | kOperationCompleteBit);
    opcArmed_ = false;
  }
}

void CScpiParser::WaitPending() {
  WaitWhile([this] { return singlePending_; });
}

void CScpiParser::QueryOperationComplete() {
  WaitPending();
  // An aborted wait did not see the operation complete, so it writes no answer.
  if (!aborted_) WriteText("1");
}

void CScpiParser::TriggerWait(std::string_view item, const std::function<TriggerState()>& currentState) {
  waitSatisfied_ = false;
  waitForEndOfMeasurement_ = false;
  if (StartsWithNoCase(item, "HOLD")) {
    waitTarget_ = TriggerState::Hold;
  } else if (StartsWithNoCase(item, "WAIT") || StartsWithNoCase(item, "WTRG")) {
    waitTarget_ = TriggerState::WaitingForTrigger;
  } else if (StartsWithNoCase(item, "MEAS")) {
    waitTarget_ = TriggerState::Measuring;
  } else if (StartsWithNoCase(item, "ENDM")) {
    waitForEndOfMeasurement_ = true;
    // A connection opened during a measurement has seen no state yet: start from the
    // engine's, so the measurement in progress counts.
    lastTriggerState_ = currentState();
  } else {
    throw EAbort("Parameter error", 220);
  }
  // For a state target the present state counts as well as an event, so a state already reached
  // ends the wait at once. The end of a measurement is a transition and can only come from
  // TriggerStateChanged.
  WaitWhile([&] {
    if (waitSatisfied_) return false;
    return waitForEndOfMeasurement_ || currentState() != waitTarget_;
  });
}

void CScpiParser::SweepComplete() {
  if (!singlePending_) return;
  // Must be cleared before OperationComplete, which would otherwise take the sweep as still
  // pending and arm itself again without setting the bit.
  singlePending_ = false;
  if (opcArmed_) OperationComplete();
}

void CScpiParser::SweepInterrupted() {
  if (!singlePending_) return;
  status_.PushError(239, "TRIG:SING interrupted");
  // An interrupted sweep also releases the waits and completes an armed request, so that no client
  // hangs on it.
  SweepComplete();
}

void CScpiParser::TriggerStateChanged(TriggerState state) {
  if (!waitSatisfied_) {
    if (waitForEndOfMeasurement_)
      waitSatisfied_ = lastTriggerState_ == TriggerState::Measuring && state != TriggerState::Measuring;
    else
      waitSatisfied_ = state == waitTarget_;
  }
  // Recorded outside waits too, and after the comparison, which needs the state before this one.
  lastTriggerState_ = state;
}

void CScpiParser::ClearStatus() {
  status_.ClearErrorQueue();
  if (EngineHooks().clearGlobalEvents) EngineHooks().clearGlobalEvents();
  status_.SetEventStatus(0);
  status_.SetStatusByte(0);
}

}  // namespace orbel
