/*
 * Drives the module through its switch states and measures at each one, as coroutines that wait on
 * the event loop and answer false when stopped or failed. The basic step sets a state, lets it
 * settle and then runs either a sweep or a calibration standard measurement. On it stand two
 * procedures: one fills the channel's calibration data from the module's standards, the other
 * sweeps the module itself and stores the corrected results by module port. The tasks hold the
 * setting and the channel by reference across their waits, so both must outlive them.
 */
#include "vovizor/procedures/module_steps.h"

#include "vovizor/procedures/module_measurements.h"

#include <utility>

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "foundation/abort.h"
#include "foundation/localisation/translate_hook.h"
#include "model/channel/channel.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "platform/event_loop.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "vovizor/front_end/procedure_status.h"
#include "vovizor/front_end/switch_states.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_types.h"

namespace orbel {
namespace steps {

// The module port pair's thru state; pair index 0 (AB) when either port lies beyond D.
int ThruStateOf(int moduleI, int moduleJ) {
  // The range is tested before ModulePairIndex is called. A with C is pair 1, mask 32 and so state
  // 11.
  const int pair = moduleI < 0 || moduleI > 3 || moduleJ < 0 || moduleJ > 3 ? 0 : ModulePairIndex(moduleI, moduleJ);
  return ThruStateOfPairMask(PairMask(pair));
}

// A trace's three settings as SetTraceMeasurement takes them.
struct SavedTrace {
  int kind, receiver, source;
};

std::vector<SavedTrace> SaveTraces(const TChannel& channel) {
  std::vector<SavedTrace> saved;
  for (int i = 0; i < channel.TraceCount(); ++i) {
    const auto& t = channel.Trace(i);
    saved.push_back({t.Kind(), t.Receiver(), t.Source()});
  }
  return saved;
}

// Rewrites the traces by index and sets the count last. With two saved traces after a four-path
// run, traces 0 and 1 get their settings back and the count returns from 4 to 2.
void RestoreTraces(TChannel& channel, const std::vector<SavedTrace>& saved) {
  for (std::size_t i = 0; i < saved.size(); ++i)
    channel.SetTraceMeasurement(static_cast<int>(i), saved[i].kind, saved[i].receiver, saved[i].source);
  channel.SetTraceCount(static_cast<int>(saved.size()));
}

// The traces measuring the listed paths (receiver, source), in order.
void MeasurePaths(TChannel& channel, const std::vector<std::pair<int, int>>& paths) {
  for (std::size_t i = 0; i < paths.size(); ++i)
    channel.SetTraceMeasurement(static_cast<int>(i), kMeasSParameter, paths[i].first, paths[i].second);
  channel.SetTraceCount(static_cast<int>(paths.size()));
}

}  // namespace steps
using namespace steps;

bool ModuleProcedureSetting::AnalyzerReady() const {
  const TScanner* scanner = engine ? engine->Engine() : nullptr;
  return scanner && scanner->Ready();
}

// Without a module list the type is -1, which the per-type functions treat as a code outside the
// table: default settle time and no valid state.
int ModuleProcedureSetting::ModuleType() const { return modules ? modules->GetModuleType(slot) : -1; }

// A negative answer from SetSwitchState is a failure and 1 starts the settling wait; any other
// answer succeeds at once. A cancel during the wait makes the result false although the switch was
// already set.
ProcedureTask<bool> SetModuleStateAndSettle(const ModuleProcedureSetting& s, int state, int settleMs) {
  const int r = s.modules ? s.modules->SetSwitchState(s.slot, state) : -1;
  if (r == 1 && settleMs > 0) {
    // A fixed end time, added with saturation, so that waking early or often doesn't lengthen the
    // wait.
    const platform::TimePoint until = platform::addSaturated(platform::mainLoop().now(), std::chrono::milliseconds(settleMs));
    WaitWhile settling{[&s, until] { return !s.Cancelled() && platform::mainLoop().now() < until; }};
    co_await settling;
    co_return !s.Cancelled();
  }
  co_return r >= 0;
}

ProcedureTask<bool> SetModuleStateCancellable(const ModuleProcedureSetting& s, int state) {
  co_return co_await SetModuleStateAndSettle(s, state, ModuleSettleTime(s.ModuleType()));
}

// Leaves its callbacks installed in the raw range. They refer to the setting, so the caller has to
// clear them when the sweep is over, as MeasureModuleState does.
ProcedureTask<bool> RunModuleSweep(const ModuleProcedureSetting& s, TScanRange& range) {
  TRawScanRange& raw = range.Raw();
  const auto recheck = [&s] {
    if (s.recheck) s.recheck();
  };
  raw.RequestSweep(0, recheck, recheck);
  const auto stopped = [&s] { return s.Stopped(); };
  WaitWhile sweeping{[&raw, stopped] { return !raw.SweepDone && !raw.SweepAborted && !stopped(); }};
  co_await sweeping;
  // Tested again after the wait, since a stop can come together with the end of the sweep; such a
  // sweep counts as failed.
  co_return raw.SweepDone && !raw.SweepAborted && !stopped();
}

ProcedureTask<bool> MeasureModuleState(const ModuleProcedureSetting& s, TScanRange& range, int state) {
  if (const bool ok = co_await SetModuleStateCancellable(s, state); !ok) co_return false;
  const bool swept = co_await RunModuleSweep(s, range);
  // Done before the result is looked at, so a stopped sweep doesn't leave callbacks behind either.
  range.Raw().ClearSweepCallbacks();
  co_return swept;
}

// The number returned at the start identifies this one measurement in the shared state, and 0
// means that none was started. An EAbort becomes a plain false; other exceptions pass on to the
// caller. Needs calMeasure to be set.
ProcedureTask<bool> MeasureModuleStandard(const ModuleProcedureSetting& s, TChannel& channel,
                                          CalStandardRequest request) {
  // The request is this coroutine's own copy, so the caller's stays as it was.
  request.owner = s.owner;
  request.requester = s.requester;
  std::uint64_t number = 0;
  try {
    number = MeasureCalStandard(*s.calMeasure, channel, request);
  } catch (const EAbort&) {
    co_return false;
  }
  if (number == 0) co_return false;
  CalMeasureState& state = *s.calMeasure;
  const auto stopped = [&s] { return s.Stopped(); };
  WaitWhile measuring{[&state, number, stopped] { return CalMeasurementRunning(state, number) && !stopped(); }};
  co_await measuring;
  // The outcome counts only once the measurement has ended; a set outcome means failure.
  co_return !stopped() && !CalMeasurementRunning(state, number) && !CalMeasurementOutcome(state, number);
}

// Takes the one-port standards kind by kind, each at the listed ports, and then a thru for each
// pair of ports. The first failure ends it, and standards taken before that are not undone here.
// The ports are analyzer ports and serve as indices into the table, which gives the module port
// behind each.
ProcedureTask<bool> MeasureVoviZorStandards(const ModuleProcedureSetting& s, TChannel& channel, bool unknownThru,
                                            ModulePortTable table, std::vector<int> ports) {
  const int type = s.ModuleType();
  // Drops the remembered state, so that the first switch of the run doesn't rest on one left from
  // earlier.
  s.modules->ForgetSwitchState(s.slot);
  TCalData& cal = GetTCalData(channel);
  // The measured member is the check that the calibration data took the standard. The second load
  // and open share their class with the first and differ by subclass 1; they have no such check
  // here, hence the null.
  struct Kind {
    int kind, stdClass, subclass;
    bool (TCalData::*measured)(int) const;
  };
  const Kind kinds[] = {{kKindShort, kCalShort, 0, &TCalData::IsShortMeasured},
                        {kKindOpen, kCalOpen, 0, &TCalData::IsOpenMeasured},
                        {kKindLoad, kCalLoad, 0, &TCalData::IsLoadMeasured},
                        {kKindLoad2, kCalLoad, 1, nullptr},
                        {kKindOpen2, kCalOpen, 1, nullptr}};
  for (const Kind& k : kinds) {
    if (!HasStandardKind(type, k.kind)) continue;
    for (int p : ports) {
      const int modulePort = table[static_cast<std::size_t>(p)];
      const int state = k.kind == kKindShort  ? ShortStateForPort(type, modulePort)
                        : k.kind == kKindOpen ? OpenStateForPort(type, modulePort)
                        : k.kind == kKindLoad ? LoadStateForPort(type, modulePort)
                        : k.kind == kKindLoad2 ? Load2StateForPort(type, modulePort)
                                                : Open2StateForPort(type, modulePort);
      if (const bool ok = co_await SetModuleStateCancellable(s, state); !ok) co_return false;
      const CalStandardRequest request{.stdClass = k.stdClass, .subclass = k.subclass, .receiver = p, .source = p};
      if (const bool ok = co_await MeasureModuleStandard(s, channel, request); !ok) co_return false;
      if (k.measured && !(cal.*k.measured)(p)) co_return false;
    }
    // Reached only after a second load or open was measured at all the listed ports.
    if (!k.measured) cal.SetModuleMeasured(true);
  }
  // Each pair comes once, lower list position first: ports 0, 1, 2 give 0-1, 0-2 and 1-2. One
  // request measures both directions, which is why both are checked afterwards.
  for (std::size_t l = 0; l < ports.size(); ++l)
    for (std::size_t m = l + 1; m < ports.size(); ++m) {
      const int pl = ports[l], pm = ports[m];
      const int state = ThruStateOf(table[static_cast<std::size_t>(pl)], table[static_cast<std::size_t>(pm)]);
      if (const bool ok = co_await SetModuleStateCancellable(s, state); !ok) co_return false;
      const CalStandardRequest request{.stdClass = kCalThru, .subclass = unknownThru ? 1 : 0, .receiver = pm,
                                       .source = pl, .mode = kCalBothDirections};
      if (const bool ok = co_await MeasureModuleStandard(s, channel, request); !ok) co_return false;
      if (!cal.IsThruMeasured(pl, pm) || !cal.IsThruMeasured(pm, pl)) co_return false;
    }
  co_return true;
}

// The one-way counterpart of the thru step above: only the path from source to receiver is
// requested and checked. It doesn't forget the switch state first.
ProcedureTask<bool> MeasureOnePathThru(const ModuleProcedureSetting& s, TChannel& channel, ModulePortTable table,
                                       int receiver, int source) {
  const int state = ThruStateOf(table[static_cast<std::size_t>(receiver)], table[static_cast<std::size_t>(source)]);
  if (const bool ok = co_await SetModuleStateCancellable(s, state); !ok) co_return false;
  const CalStandardRequest request{.stdClass = kCalThru, .receiver = receiver, .source = source};
  if (const bool ok = co_await MeasureModuleStandard(s, channel, request); !ok) co_return false;
  co_return GetTCalData(channel).IsThruMeasured(receiver, source);
}

namespace {

// Low four mask bits ask for one-port standards by module port, the bits from 16 up for pairs.
// Only what is cabled to analyzer ports 0 and 1 can be measured: with table {2, 0} and mask 1 + 4
// + 32, analyzer port 0 measures C, port 1 measures A, and the pair is AC. Bits for ports or pairs
// not cabled are passed over without an error.
ProcedureTask<bool> MeasureCharacterizationParts(const ModuleProcedureSetting& s, TChannel& channel,
                                                 ModulePortTable table, int mask, CharacterizationStore& store) {
  const int type = s.ModuleType();
  const int portCount = ModulePortCount(type);
  TScanRange& range = *channel.ScanRange;
  s.modules->ForgetSwitchState(s.slot);
  if (mask & 15) {
    std::vector<std::pair<int, int>> paths;
    std::vector<int> ports;
    for (int p = 0; p < 2; ++p) {
      const int m = table[static_cast<std::size_t>(p)];
      if (m >= 0 && m <= 3 && (mask & PortMask(m))) {
        paths.push_back({p, p});
        ports.push_back(p);
      }
    }
    MeasurePaths(channel, paths);
    for (int kind = kKindShort; kind <= kKindOpen2; ++kind) {
      if (!HasStandardKind(type, kind)) continue;
      // A sweep for each port, even where both use the same state, because states such as the
      // load's can differ by port; only the reflection at p is kept from it.
      for (int p : ports) {
        const int m = table[static_cast<std::size_t>(p)];
        const int state = kind == kKindShort  ? ShortStateForPort(type, m)
                          : kind == kKindOpen ? OpenStateForPort(type, m)
                          : kind == kKindLoad ? LoadStateForPort(type, m)
                          : kind == kKindLoad2 ? Load2StateForPort(type, m)
                                               : Open2StateForPort(type, m);
        if (const bool ok = co_await MeasureModuleState(s, range, state); !ok) co_return false;
        CopyCorrectedParameter(range, store.List(CharacterizationStore::OnePort(kind, m)), p, p);
      }
    }
  }
  const int i = table[0], j = table[1];
  // A mask of one-port standards alone is complete here, so a missing, equal or unrequested pair
  // ends with success.
  if (i < 0 || i >= portCount || j < 0 || j >= portCount || i == j) co_return true;
  const int pairMask = PairMask(ModulePairIndex(j, i));
  if (!(mask & pairMask)) co_return true;
  MeasurePaths(channel, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
  if (const bool ok = co_await MeasureModuleState(s, range, ThruStateOfPairMask(pairMask)); !ok) co_return false;
  // In the store the second index is the driven module port and the first the other one. Analyzer
  // element (1, 0) drives i = table[0] and receives at j = table[1], so it goes to (j, i).
  CopyCorrectedParameter(range, store.List(CharacterizationStore::ThruReflection(j, i)), 0, 0);
  CopyCorrectedParameter(range, store.List(CharacterizationStore::ThruTransmission(j, i)), 1, 0);
  CopyCorrectedParameter(range, store.List(CharacterizationStore::ThruTransmission(i, j)), 0, 1);
  CopyCorrectedParameter(range, store.List(CharacterizationStore::ThruReflection(i, j)), 1, 1);
  constexpr int kCheckState = 6;
  // The in-line type admits only states 0..3 and ends here; it has no check blocks either.
  if (!IsSwitchStateValid(type, kCheckState)) co_return true;
  // The pairs whose check state holds their reflections (AB, CD) measure them too.
  const bool diagonal = pairMask == 16 || pairMask == 512;
  std::vector<std::pair<int, int>> paths;
  if (diagonal) paths = {{0, 0}, {1, 1}};
  paths.push_back({0, 1});
  paths.push_back({1, 0});
  MeasurePaths(channel, paths);
  if (const bool ok = co_await MeasureModuleState(s, range, kCheckState); !ok) co_return false;
  if (diagonal) {
    CopyCorrectedParameter(range, store.List(CharacterizationStore::Check(i, i)), 0, 0);
    CopyCorrectedParameter(range, store.List(CharacterizationStore::Check(j, j)), 1, 1);
  }
  CopyCorrectedParameter(range, store.List(CharacterizationStore::Check(j, i)), 1, 0);
  CopyCorrectedParameter(range, store.List(CharacterizationStore::Check(i, j)), 0, 1);
  co_return true;
}

}  // namespace

// Wraps the measurement so that the channel's traces come back after success, failure or an
// exception. The store is emptied first, so it holds the lists of this call only.
ProcedureTask<bool> MeasureCharacterization(const ModuleProcedureSetting& s, TChannel& channel, ModulePortTable table,
                                            int mask, CharacterizationStore& store) {
  if (s.status) s.status->ShowStatus(TranslateText("VoviZor Module Characterization") + "...");
  const std::vector<SavedTrace> saved = SaveTraces(channel);
  store.Clear();
  bool ok = false;
  std::exception_ptr error;
  try {
    ok = co_await MeasureCharacterizationParts(s, channel, table, mask, store);
  } catch (...) {
    // Kept until the traces are restored and then thrown again, so one restore serves every way
    // out.
    error = std::current_exception();
  }
  RestoreTraces(channel, saved);
  if (error) std::rethrow_exception(error);
  // The status text is taken away only after success.
  if (ok && s.status) s.status->Hide();
  // Written into the module by the user characterizations' step; the in-line module is left in
  // its thru state.
  if (ok && IsInLineModuleType(s.ModuleType())) s.modules->SetSwitchState(s.slot, 3);
  co_return ok;
}

}  // namespace orbel
