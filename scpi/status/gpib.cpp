/*
 * Turns sweep events and limit results into register conditions and passes the outcome on to the
 * connections. Conditions are set at the leaves; a changed summary climbs through the parent
 * registers to OPERation or QUEStionable, whose callbacks call the relay hooks. Sweep events also
 * go straight to the relay and to one extra listener, after the registers have been updated. The
 * object publishes itself in the engine hooks, through which GlobalStatusRegisters finds it.
 */
#include "scpi/status/gpib.h"

#include <cstddef>

#include "foundation/errors.h"
#include "scpi/parser/engine_hooks.h"
#include "scpi/status/status_reporting.h"

namespace orbel {

namespace {

// Bits 10 and 9 of QUEStionable, where the summaries of the two limit trees arrive.
constexpr std::uint16_t kLimitBit = 1024;
constexpr std::uint16_t kRippleLimitBit = 512;
// Bits 5 and 4 of OPERation; at most one of them is set by a sweep state.
constexpr std::uint16_t kWaitingForTriggerBit = 32;
constexpr std::uint16_t kMeasuringBit = 16;

StatusRegister& ChannelRegister(std::array<StatusRegister, TGPIB::kChannelRegisters>& registers, int index) {
  // A negative index has to be refused before the cast, which would turn it into a huge unsigned
  // one.
  if (index < 0 || index >= TGPIB::kChannelRegisters) throw ChannelIndexOutOfRange();
  return registers[static_cast<std::size_t>(index)];
}

}  // namespace

TGPIB::TGPIB(GlobalStatusSources sources) : sources_(std::move(sources)) {
  CreateRegisters();
  // Published only after the registers are linked and filled, so whoever finds the object through
  // the hooks sees it complete.
  EngineHooks().globalRegisters = this;
  EngineHooks().clearGlobalEvents = [this] { ClearEvents(); };
}

TGPIB::~TGPIB() {
  // The hooks are cleared only if they still point here; another instance may have replaced them
  // since.
  if (EngineHooks().globalRegisters == this) {
    EngineHooks().globalRegisters = nullptr;
    EngineHooks().clearGlobalEvents = nullptr;
  }
  DestroyRegisters();
}

void TGPIB::CreateRegisters() {
  // Parents and callbacks are linked before the first state is read, so that a failure already
  // present climbs the tree.
  limit_.SetParent(&questionable_, kLimitBit);
  rippleLimit_.SetParent(&questionable_, kRippleLimitBit);
  for (int i = 0; i < kChannelRegisters; ++i) {
    // Index 0 takes bit 1 (value 2) and index 13 takes bit 14 (value 16384); bits 0 and 15 stay
    // unused.
    const auto bit = static_cast<std::uint16_t>(1u << (i + 1));
    limitChannels_[static_cast<std::size_t>(i)].SetParent(&limit_, bit);
    rippleLimitChannels_[static_cast<std::size_t>(i)].SetParent(&rippleLimit_, bit);
  }
  operation_.SetSummaryCallback([this](bool s) { RelaySummary(s, status_bits::kOperation); });
  questionable_.SetSummaryCallback([this](bool s) { RelaySummary(s, status_bits::kQuestionable); });

  // The present state; no relay is installed yet, so nothing reaches a connection.
  if (sources_.sweepState) SweepStateChanged(sources_.sweepState());
  UpdateLimitConditions();

  if (sources_.connectSweepEvents)
    sources_.connectSweepEvents(SweepEventHandlers{[this](TriggerState s) { SweepStateChanged(s); },
                                                   [this] { UpdateLimitConditions(); },
                                                   [this] { RelaySweepInterrupted(); }});
}

void TGPIB::DestroyRegisters() {
  // The installed handlers capture this object, so the engine must drop them before the members
  // are destroyed.
  if (sources_.connectSweepEvents) sources_.connectSweepEvents(SweepEventHandlers{});
  relay_ = {};
  listener_ = {};
}

StatusRegister& TGPIB::GetLimitChannelRegister(int index) { return ChannelRegister(limitChannels_, index); }

StatusRegister& TGPIB::GetRippleLimitChannelRegister(int index) { return ChannelRegister(rippleLimitChannels_, index); }

// The relay reports changes only, so a new connection has to read the current summaries here.
std::uint8_t TGPIB::SummaryBits() const {
  return static_cast<std::uint8_t>((operation_.Summary() ? status_bits::kOperation : 0) |
                                   (questionable_.Summary() ? status_bits::kQuestionable : 0));
}

// Parents come before their children. In Preset, a child summary that falls therefore meets a
// parent whose negative filter is already 0, and latches no event there.
template <typename Fn>
void TGPIB::ForEachRegister(Fn fn) {
  fn(operation_);
  fn(questionable_);
  fn(limit_);
  fn(rippleLimit_);
  for (auto& r : limitChannels_) fn(r);
  for (auto& r : rippleLimitChannels_) fn(r);
}

void TGPIB::Preset() {
  ForEachRegister([](StatusRegister& r) {
    r.SetEnable(0);
    r.SetPositiveFilter(0xFFFF);
    r.SetNegativeFilter(0);
  });
}

void TGPIB::ClearEvents() {
  ForEachRegister([](StatusRegister& r) { r.SetEvent(0); });
}

void TGPIB::SweepStateChanged(TriggerState state) {
  // Both activity bits are cleared first and the rest kept, so Hold leaves neither set. One
  // SetCondition then makes the change from waiting to measuring a single update.
  std::uint16_t condition = operation_.Condition() & ~(kWaitingForTriggerBit | kMeasuringBit);
  if (state == TriggerState::WaitingForTrigger) condition |= kWaitingForTriggerBit;
  if (state == TriggerState::Measuring) condition |= kMeasuringBit;
  operation_.SetCondition(condition);
  if (relay_.triggerState) relay_.triggerState(state);
  if (listener_.sweepStateChanged) listener_.sweepStateChanged(state);
}

void TGPIB::UpdateLimitConditions() {
  // Without a source the list is empty, and the loop clears every limit condition.
  const auto windows = sources_.windowsInUse ? sources_.windowsInUse(context_) : std::vector<std::vector<TraceLimitResult>>{};
  // Windows no longer in use keep no failure.
  for (std::size_t i = 0; i < limitChannels_.size(); ++i) {
    std::uint16_t limit = 0;
    std::uint16_t ripple = 0;
    if (i < windows.size()) {
      // Traces past the fourteenth have no bit and are ignored. A failed limit on the first trace
      // of the second window sets value 2 in limitChannels_[1], whose summary is value 4 in
      // limit_.
      for (std::size_t j = 0; j < windows[i].size() && j < static_cast<std::size_t>(kChannelRegisters); ++j) {
        const auto bit = static_cast<std::uint16_t>(1u << (j + 1));
        if (windows[i][j].limitFailed) limit |= bit;
        if (windows[i][j].rippleLimitFailed) ripple |= bit;
      }
    }
    limitChannels_[i].SetCondition(limit);
    rippleLimitChannels_[i].SetCondition(ripple);
  }
  // Sent after the conditions are set, so a receiver that reads the registers finds this cycle's
  // results.
  if (relay_.sweepComplete) relay_.sweepComplete();
  if (listener_.sweepCycleComplete) listener_.sweepCycleComplete();
}

void TGPIB::RelaySweepInterrupted() {
  if (relay_.sweepInterrupted) relay_.sweepInterrupted();
  if (listener_.sweepInterrupted) listener_.sweepInterrupted();
}

void TGPIB::RelaySummary(bool summary, std::uint8_t bit) {
  // A rising summary uses the set hook and a falling one the cleared hook; either may be empty.
  auto& hook = summary ? relay_.statusBitsSet : relay_.statusBitsCleared;
  if (hook) hook(bit);
}

TGPIB& GlobalStatusRegisters() {
  TGPIB* registers = EngineHooks().globalRegisters;
  if (!registers) throw StatusRegistersUnavailable();
  return *registers;
}

}  // namespace orbel
