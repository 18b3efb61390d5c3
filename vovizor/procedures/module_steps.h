#pragma once
// The steps with which the module procedures drive a module and the analyzer together, each a
// task of procedure_task.h: switch a state and let it settle (on the main loop's clock), run
// one requested sweep of a channel, measure the module's standards as calibration standards
// of a channel through the session's measurement record, and measure a characterization's
// standards into the characterization store. Every wait ends when the procedure's cancel flag
// is set or the analyzer is lost, and the step then answers false; nothing pumps events.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "calkit/cal_measure.h"
#include "foundation/numerics/complex.h"
#include "vovizor/procedures/procedure_task.h"

namespace orbel {

class TChannel;
class TECalModuleCollection;
class TScanRange;
class TScannerModule;
class ProcedureStatusCell;

// What the steps of one procedure work with; the front end holds it while the procedure runs.
struct ModuleProcedureSetting {
  TECalModuleCollection* modules = nullptr;
  int slot = -1;
  CalMeasureState* calMeasure = nullptr;
  TScannerModule* engine = nullptr;
  std::function<bool()> cancelled;  // the procedure cancel flag
  std::function<void()> recheck;    // asks the runner to test its wait soon
  std::uint64_t owner = 0;          // the starting connection's identity
  CalRequester requester = CalRequester::User;
  ProcedureStatusCell* status = nullptr;

  bool Cancelled() const { return cancelled && cancelled(); }
  bool AnalyzerReady() const;
  // What ends every wait of a step: the cancel flag or the analyzer gone.
  bool Stopped() const { return Cancelled() || !AnalyzerReady(); }
  int ModuleType() const;
};

// Module port (0..3, -1 none) at analyzer port 0 and 1.
using ModulePortTable = std::array<int, 2>;

// The 68 lists of a characterization measurement (module ports 0..3 = A..D): one-port data
// 4 kind + port (0..19), thru transmission S_rc 20 + 4r + c, the reflection at port c in the
// thru of (c, r) 36 + 4r + c, the check state's S_rc 52 + 4r + c.
class CharacterizationStore {
public:
  static constexpr int kLists = 68;
  static int OnePort(int kind, int port) { return 4 * kind + port; }
  static int ThruTransmission(int r, int c) { return 20 + 4 * r + c; }
  static int ThruReflection(int r, int c) { return 36 + 4 * r + c; }
  static int Check(int r, int c) { return 52 + 4 * r + c; }

  std::vector<Complex>& List(int i) { return lists_.at(static_cast<std::size_t>(i)); }
  const std::vector<Complex>& List(int i) const { return lists_.at(static_cast<std::size_t>(i)); }
  void Clear() {
    for (auto& l : lists_) l.clear();
  }

private:
  std::array<std::vector<Complex>, kLists> lists_;
};

// The collection's answer r (-1 refused, 0 already set, 1 switched); after a switch a wait of
// settleMs that the cancel flag cuts short. True when r >= 0 and the wait was not cut short.
ProcedureTask<bool> SetModuleStateAndSettle(const ModuleProcedureSetting& s, int state, int settleMs);
// The same with the module type's settle time (2000 or 500 ms).
ProcedureTask<bool> SetModuleStateCancellable(const ModuleProcedureSetting& s, int state);
// One requested sweep; true when it completed (not aborted, not cancelled, analyzer ready).
ProcedureTask<bool> RunModuleSweep(const ModuleProcedureSetting& s, TScanRange& range);
// Switch with the type's settle time, then one sweep; the range's sweep callbacks dropped.
ProcedureTask<bool> MeasureModuleState(const ModuleProcedureSetting& s, TScanRange& range, int state);
// Starts one standard's measurement and waits for it: true when it stored its data. A start
// that raises, a measurement ended without its data (another start, a preset, an abort), the
// cancel flag or a lost analyzer give false; the running measurement is left to the caller's
// clean-up (AbortCalMeasurement).
ProcedureTask<bool> MeasureModuleStandard(const ModuleProcedureSetting& s, TChannel& channel,
                                          CalStandardRequest request);
// SHORT, OPEN, LOAD of every listed analyzer port in list order, LOAD2 and OPEN2 where the type
// has them (the second-standards flag set), then the thru of every pair of listed ports (the
// earlier before the later) in both directions, as subclass 1 when unknownThru.
ProcedureTask<bool> MeasureVoviZorStandards(const ModuleProcedureSetting& s, TChannel& channel, bool unknownThru,
                                            ModulePortTable table, std::vector<int> ports);
// The one-path thru from source to receiver (subclass 0) in the thru state of their module
// ports; true when the thru is measured.
ProcedureTask<bool> MeasureOnePathThru(const ModuleProcedureSetting& s, TChannel& channel, ModulePortTable table,
                                       int receiver, int source);
// The standards of `mask` (port bits 1..8, pair bits 16..512) measured into the store (emptied
// first) through the channel's traces, which are restored afterwards; the check state where
// the type has it. Writing them into the module is the user characterizations' step.
ProcedureTask<bool> MeasureCharacterization(const ModuleProcedureSetting& s, TChannel& channel, ModulePortTable table,
                                            int mask, CharacterizationStore& store);

}  // namespace orbel
