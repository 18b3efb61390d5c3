#include "scpi/parser/scpi_parser.h"

#include <cassert>
#include <chrono>
#include <stdexcept>

#include "calkit/cal_abort.h"
#include "foundation/errors.h"
#include "foundation/text/text_encoding.h"
#include "foundation/waits/waits.h"
#include "platform/event_loop.h"
#include "scpi/servers/server_bounds.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/engine_hooks.h"
#include "scpi/status/gpib.h"
#include "scpi/parser/scpi_text.h"

namespace orbel {

namespace {

bool IsSkipped(char c) {
  return c == ';' || IsScpiBlank(c);
}

// The unit starting at text[pos]: up to the next ";" outside quotes, or the end.
std::size_t UnitEnd(std::string_view text, std::size_t pos) {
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

// How often a parked wait tests its condition without an event: the sweep events relayed to
// the parser test it at once.
constexpr int kWaitSliceMs = 1000;

}  // namespace

CScpiParser::CScpiParser() : CScpiParser(CommandHandlers()) {}

CScpiParser::CScpiParser(const CommandHandlerTable& handlers, std::size_t responseCapacity)
    : self_(std::make_shared<CScpiParser*>(this)),
      wait_(std::chrono::milliseconds(kWaitSliceMs)),
      response_([this](int number) { status_.PushError(number, {}); }, responseCapacity),
      handlers_(handlers),
      identity_(NextIdentity()) {
  TheCommandHash();
  // A connection opened now starts with the present global summaries.
  if (const TGPIB* registers = EngineHooks().globalRegisters) status_.SetStatusByte(registers->SummaryBits());
}

CScpiParser::~CScpiParser() = default;

void CScpiParser::ProcessMessage(std::string_view message) {
  // The connection queues what arrives while a message runs or is parked: a second message
  // would rewrite the response that the first is still assembling.
  assert(!running_);
  const std::size_t nul = message.find('\0');
  if (nul != std::string_view::npos) message = message.substr(0, nul);
  running_ = true;
  parkedOnce_ = false;
  response_.Begin();
  headerPath_.clear();
  if (IsValidUtf8(message)) {
    RunMessage(message, 0, true);
  } else {
    const std::string converted = Windows1252ToUtf8(message);
    RunMessage(converted, 0, true);
  }
}

void CScpiParser::RunMessage(std::string_view message, std::size_t pos, bool first) {
  while (true) {
    while (pos < message.size() && IsSkipped(message[pos])) ++pos;
    const std::size_t end = UnitEnd(message, pos);
    if (end == pos) break;
    const std::string_view unit = message.substr(pos, end - pos);
    pos = end;
    ParsedUnit parsed;
    parsed.listValues = &listValues_;
    const int err = ParseProgramUnit(unit, first, headerPath_, parsed);
    first = false;
    if (err != 0) {
      status_.PushError(err, {});
      break;  // the rest of the message is not run; earlier answers still go out
    }
    aborted_ = false;
    if (!Guarded([&] { Execute(parsed); })) {
      EndMessage(parkedOnce_);  // aborted: no response
      return;
    }
    if (wait_.Parked()) {
      KeepForResume(message, pos);
      return;
    }
  }
  headerPath_.clear();
  if (!response_.Empty()) {
    if (!response_.EndsWithBlock() || alwaysTerminate_) response_.AppendLineFeed();
    if (output_) output_(response_.Text());
  }
  EndMessage(parkedOnce_);
}

bool CScpiParser::Guarded(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const EAbort& e) {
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
  if (CommandRowOf(unit.id).noEffect) return;
  throw ExecutionError(std::string(CommandPattern(unit.id)) + " is not available");
}

void CScpiParser::KeepForResume(std::string_view message, std::size_t pos) {
  parkedOnce_ = true;
  resumeAt_ = pos;
  if (message.data() != parkedText_.data()) parkedText_.assign(message);
}

void CScpiParser::EndMessage(bool notify) {
  headerPath_.clear();
  running_ = false;
  parkedOnce_ = false;
  std::string().swap(parkedText_);
  // The list storage is kept for the next message as the servers' buffers are: a large one
  // goes back once its message has ended.
  if (listValues_.capacity() * sizeof(double) > kKeptBufferBytes) std::vector<double>().swap(listValues_);
  if (!notify || !messageEnded_) return;
  // Reported from the loop, never from inside the connection or this parser's own frames.
  platform::mainLoop().post([self = std::weak_ptr<CScpiParser*>(self_)] {
    if (auto parser = self.lock())
      if ((*parser)->messageEnded_) (*parser)->messageEnded_();
  });
}

void CScpiParser::Abort() {
  aborted_ = true;
  singlePending_ = false;
  opcArmed_ = false;
  calPending_ = 0;
  if (EngineHooks().abortCalMeasurement) EngineHooks().abortCalMeasurement(identity_);
  // A parked message ends now, unanswered; its continuation sees the abort.
  wait_.Abort();
}

void CScpiParser::WaitWhile(std::function<bool()> pending, std::function<void()> then) {
  if (aborted_ || !pending()) {
    if (then) then();
    return;
  }
  if (!running_ || wait_.Parked()) throw std::logic_error("a wait outside a message, or a second wait in one command");
  wait_.Park(std::move(pending), [this, then = std::move(then)](WaitEnd end) { Resume(end, then); });
}

void CScpiParser::Resume(WaitEnd end, const std::function<void()>& then) {
  switch (end) {
    case WaitEnd::Finalized:
      // The shut-down ends the message as the program's waits end: without the rest, unanswered.
      aborted_ = true;
      EndMessage(true);
      return;
    case WaitEnd::Aborted:
      if (then) Guarded(then);
      aborted_ = true;
      EndMessage(true);
      return;
    case WaitEnd::Held:
      if (then && !Guarded(then)) {
        EndMessage(true);
        return;
      }
      if (wait_.Parked()) return;  // the continuation waits again
      RunMessage(parkedText_, resumeAt_, false);
      return;
  }
}

bool CScpiParser::OperationPending() const { return singlePending_ || calPending_ != 0; }

void CScpiParser::SetCalMeasurementPending(std::uint64_t number) { calPending_ = number; }

void CScpiParser::CalMeasurementEnded(std::uint64_t number, const std::optional<std::pair<int, std::string>>& failure) {
  wait_.PostRecheck();
  if (calPending_ == 0 || calPending_ != number) return;
  calPending_ = 0;
  if (failure) status_.PushError(failure->first, failure->second);
  if (opcArmed_ && !OperationPending()) OperationComplete();
}

void CScpiParser::OperationComplete() {
  if (OperationPending()) {
    status_.SetEventStatus(status_.EventStatus() & static_cast<std::uint8_t>(~kOperationCompleteBit));
    opcArmed_ = true;
  } else {
    status_.SetEventStatus(status_.EventStatus() | kOperationCompleteBit);
    opcArmed_ = false;
  }
}

void CScpiParser::WaitPending() {
  WaitWhile([this] { return OperationPending(); }, {});
}

void CScpiParser::QueryOperationComplete() {
  WaitWhile([this] { return OperationPending(); }, [this] {
    if (!aborted_) WriteText("1");
  });
}

void CScpiParser::TriggerWait(std::string_view item, const std::function<TriggerState()>& currentState) {
  const TriggerWaitTarget target = ParseTriggerWaitTarget(item);
  triggerWait_.Start(target, currentState());
  WaitWhile([this, currentState] { return !triggerWait_.Reached(currentState()); }, {});
}

void CScpiParser::SweepComplete() {
  wait_.PostRecheck();
  if (!singlePending_) return;
  singlePending_ = false;
  if (opcArmed_ && !OperationPending()) OperationComplete();
}

void CScpiParser::SweepInterrupted() {
  if (!singlePending_) return;
  status_.PushError(SingleSweepInterrupted.number, SingleSweepInterrupted.text);
  SweepComplete();
}

void CScpiParser::TriggerStateChanged(TriggerState state) {
  wait_.PostRecheck();
  triggerWait_.StateChanged(state);
}

void CScpiParser::ClearStatus() {
  status_.ClearErrorQueue();
  if (EngineHooks().clearGlobalEvents) EngineHooks().clearGlobalEvents();
  status_.SetEventStatus(0);
  status_.SetStatusByte(0);
}

}  // namespace orbel
