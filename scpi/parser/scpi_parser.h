#pragma once
// CScpiParser: the SCPI engine of one remote connection. The connection owns one, feeds it
// one complete program message at a time (a line without its terminator) and takes the
// finished response through the output callback. Between messages the parser keeps the error
// queue, the status bytes and the FORMat settings.
//
// The engine runs on the main thread. A command that waits parks the message: the handler
// returns, ProcessMessage returns with Processing() still true, and the rest of the message
// runs from the loop once the wait's condition holds (or it is aborted). So no remote wait
// nests above another wait. The owning connection feeds nothing while Processing() holds (it
// queues what arrives) and takes up its queue again from the message-end callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/waits/pending_wait.h"
#include "platform/event_loop.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/status/global_status_sources.h"
#include "scpi/parser/program_unit.h"
#include "scpi/parser/response_buffer.h"
#include "scpi/parser/trigger_wait.h"
#include "scpi/status/status_reporting.h"

namespace orbel {

struct AnalyzerContext;

class CScpiParser {
public:
  using OutputCallback = std::function<void(std::string_view response)>;

  CScpiParser();
  // With other handlers (tests) or another response bound.
  explicit CScpiParser(const CommandHandlerTable& handlers,
                       std::size_t responseCapacity = ScpiResponseBuffer::kCapacity);
  CScpiParser(const CScpiParser&) = delete;
  CScpiParser& operator=(const CScpiParser&) = delete;
  ~CScpiParser();

  // Installed by the connection right after construction.
  void SetOutputCallback(OutputCallback callback) { output_ = std::move(callback); }
  void SetServiceRequestCallback(std::function<void()> callback) {
    status_.SetServiceRequestCallback(std::move(callback));
  }
  // The analyzer session the handlers act on (not owned; it outlives the connection). None:
  // the handlers fall back to the installed services.
  void SetContext(const AnalyzerContext* context) { context_ = context; }
  const AnalyzerContext* Context() const { return context_; }
  // The final line feed also after a block (the raw socket wants it, HiSLIP does not).
  void SetAlwaysTerminate(bool on) { alwaysTerminate_ = on; }
  // Runs from the loop when a message that parked has ended (answered, or dropped by an abort
  // or the shut-down): the connection goes on with what it has queued.
  void SetMessageEndCallback(std::function<void()> callback) { messageEnded_ = std::move(callback); }

  // Runs one program message. Text that is not valid UTF-8 is read as Windows-1252; a NUL
  // byte ends the message.
  void ProcessMessage(std::string_view message);
  // A message is running or parked.
  bool Processing() const { return running_; }
  // The running message waits for its condition; nothing more of the connection runs.
  bool Parked() const { return wait_.Parked(); }

  // Ends the running command and its message without a response: the connection closes or
  // is cleared. Also ends a running standard measurement.
  void Abort();
  bool Aborted() const { return aborted_; }
  // The one wait of the commands, called by a handler as its last step: while pending() holds
  // the message parks (the handler returns at once, the loop goes on); then() runs once it no
  // longer holds or the connection aborts (Aborted() tells), and the message goes on with its
  // next unit. With the condition already false then() runs at once. A shut-down meanwhile
  // ends the message without then() and without a response. The condition is tested again
  // after each sweep event relayed to this parser and at least once a second: the park is the
  // one wait form the automation members share (foundation/waits/pending_wait.h).
  void WaitWhile(std::function<bool()> pending, std::function<void()> then);
  // Synchronisation with the sweep engine. A TRIGger:SINGle of this connection stays pending
  // until the next sweep completion or interruption relayed to it.
  void SetSinglePending() { singlePending_ = true; }
  bool SinglePending() const { return singlePending_; }
  // An overlapped calibration measurement this connection started (its number in the
  // measurement record): *WAI, *OPC? and *OPC cover it until its end is relayed here, which
  // queues its failure (number, text), if any, in this connection. Ends of other numbers only
  // let parked waits test their condition again.
  void SetCalMeasurementPending(std::uint64_t number);
  void CalMeasurementEnded(std::uint64_t number, const std::optional<std::pair<int, std::string>>& failure);
  // *OPC: event status bit 0 now, or armed until the pending sweep completes.
  void OperationComplete();
  // *OPC?: waits as *WAI, then answers "1" unless aborted.
  void QueryOperationComplete();
  // *WAI: waits while a TRIGger:SINGle or an overlapped measurement of this connection is pending.
  void WaitPending();
  // TRIGger:WAIT: "HOLD", "WAIT" or "WTRG", "MEAS" (by prefix) wait until the engine is in
  // that state, "ENDM" until a measurement in progress ends; other texts raise 220.
  void TriggerWait(std::string_view item, const std::function<TriggerState()>& currentState);
  // The sweep events relayed to every connection.
  void SweepComplete();
  void SweepInterrupted();
  void TriggerStateChanged(TriggerState state);

  // Identifies this connection, e.g. as the owner of a measurement it started.
  std::uint64_t Identity() const { return identity_; }

  // Status reporting.
  void PushError(int number, std::string_view message) { status_.PushError(number, message); }
  void PopError() { response_.WriteString(status_.PopError()); }
  void ClearErrorQueue() { status_.ClearErrorQueue(); }
  // *CLS: the queue, the global registers' events, the event status and the status byte.
  void ClearStatus();
  ScpiStatusReporting& Status() { return status_; }
  const ScpiStatusReporting& Status() const { return status_; }

  // The response and its writers.
  ScpiResponseBuffer& Response() { return response_; }
  void WriteText(std::string_view text) { response_.WriteText(text); }
  void WriteString(std::string_view text) { response_.WriteString(text); }
  void WriteQuotedString(std::string_view text) { response_.WriteQuotedString(text); }
  void WriteUInt8(std::uint8_t v) { response_.WriteUInt8(v); }
  void WriteUInt16(std::uint16_t v) { response_.WriteUInt16(v); }
  void WriteBool(bool v) { response_.WriteBool(v); }
  void WriteInt(std::int32_t v) { response_.WriteInt(v); }
  void WriteReal(double v) { response_.WriteReal(v); }
  void WriteRealList(const std::vector<double>& v) { response_.WriteRealList(v); }
  void WriteComplexList(const std::vector<Complex>& v) { response_.WriteComplexList(v); }
  void WriteIntList(const std::vector<std::int32_t>& v) { response_.WriteIntList(v); }
  void WriteRealBlock(const std::vector<double>& v) { response_.WriteRealBlock(v); }
  void WriteComplexBlock(const std::vector<Complex>& v) { response_.WriteComplexBlock(v); }
  void WriteComplexValues(std::span<const Complex> v) { response_.WriteComplexValues(v); }

private:
  const AnalyzerContext* context_ = nullptr;
  void RunMessage(std::string_view message, std::size_t pos, bool first);
  void Execute(const ParsedUnit& unit);
  // Runs fn with the commands' error rules; false when the message is to end unanswered.
  bool Guarded(const std::function<void()>& fn);
  // Keeps the message text and the place to go on from while the message is parked.
  void KeepForResume(std::string_view message, std::size_t pos);
  // How the parked message goes on when its wait ends.
  void Resume(WaitEnd end, const std::function<void()>& then);
  void EndMessage(bool notify);
  bool OperationPending() const;

  // This parser while it lives, for callbacks posted to the loop.
  std::shared_ptr<CScpiParser*> self_;
  TPendingWait wait_;
  std::string parkedText_;
  std::vector<double> listValues_;  // the numbers of a list parameter, read as it is parsed
  std::size_t resumeAt_ = 0;
  bool parkedOnce_ = false;  // the running message has parked: its end is reported
  std::function<void()> messageEnded_;

  ScpiStatusReporting status_;
  ScpiResponseBuffer response_;
  OutputCallback output_;
  bool alwaysTerminate_ = false;
  bool aborted_ = false;
  bool running_ = false;
  const CommandHandlerTable& handlers_;
  std::string headerPath_;  // the compound headers' path, kept across a park
  std::uint64_t identity_;
  bool singlePending_ = false;
  std::uint64_t calPending_ = 0;
  bool opcArmed_ = false;
  TriggerWaitLatch triggerWait_;
};

}  // namespace orbel
