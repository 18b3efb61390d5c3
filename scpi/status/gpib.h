#pragma once
// TGPIB: the status registers all remote connections share. OPERation follows the sweep's
// activity, QUEStionable with its LIMit and RLIMit trees the traces' limit tests per window.
// The summaries of OPERation and QUEStionable reach the connections' status bytes (bits 7 and
// 3) through the relay hooks, which also carry the sweep events to the connections.
// One instance, created before the servers; it installs itself in the engine hooks.
#include <array>
#include <cstdint>
#include <functional>

#include "scpi/status/global_status_sources.h"
#include "scpi/status/status_register.h"

namespace orbel {

// Filled by the start-up helper: each hook reaches every connection of both servers.
struct GlobalStatusRelay {
  std::function<void(std::uint8_t mask)> statusBitsSet;
  std::function<void(std::uint8_t mask)> statusBitsCleared;
  std::function<void()> sweepComplete;
  std::function<void(TriggerState)> triggerState;
  std::function<void()> sweepInterrupted;
};

// The program's global registers, for every front end (the STATus commands, the automation
// STATus members): "Status registers not available" (200) while there are none.
class TGPIB;
TGPIB& GlobalStatusRegisters();

class TGPIB {
public:
  static constexpr int kChannelRegisters = 14;

  explicit TGPIB(GlobalStatusSources sources = {});
  ~TGPIB();
  TGPIB(const TGPIB&) = delete;
  TGPIB& operator=(const TGPIB&) = delete;

  StatusRegister& Operation() { return operation_; }
  StatusRegister& Questionable() { return questionable_; }
  StatusRegister& QuestionableLimit() { return limit_; }
  StatusRegister& QuestionableRippleLimit() { return rippleLimit_; }
  // Index 0..13; any other raises 201 "Channel index out of range".
  StatusRegister& GetLimitChannelRegister(int index);
  StatusRegister& GetRippleLimitChannelRegister(int index);

  GlobalStatusRelay& Relay() { return relay_; }
  // A listener of the sweep events beside the connections (the automation server's waits);
  // empty handlers remove it.
  void SetSweepListener(SweepEventHandlers listener) { listener_ = std::move(listener); }
  // The session whose windows the limit registers follow; it must outlive the registers or be
  // replaced first (null before it goes).
  void SetContext(const AnalyzerContext* context) { context_ = context; }
  // The status byte bits a connection opened now starts with.
  std::uint8_t SummaryBits() const;

  // STATus:PRESet: enables 0, filters to their defaults; events and conditions stay.
  void Preset();
  // *CLS of any connection.
  void ClearEvents();

  // The sweep engine's events.
  void SweepStateChanged(TriggerState state);
  void UpdateLimitConditions();
  void RelaySweepInterrupted();

  // Nothing of the registers is kept across runs.
  void SaveSettings() {}

private:
  void CreateRegisters();
  void DestroyRegisters();
  template <typename Fn>
  void ForEachRegister(Fn fn);
  void RelaySummary(bool summary, std::uint8_t bit);

  GlobalStatusSources sources_;
  const AnalyzerContext* context_ = nullptr;
  GlobalStatusRelay relay_;
  SweepEventHandlers listener_;
  StatusRegister operation_;
  StatusRegister questionable_;
  StatusRegister limit_;
  StatusRegister rippleLimit_;
  std::array<StatusRegister, kChannelRegisters> limitChannels_;
  std::array<StatusRegister, kChannelRegisters> rippleLimitChannels_;
};

}  // namespace orbel
