// The measurement record, the start of one standard's measurement and the wait for it.
#include "calkit/cal_measure.h"

#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "foundation/errors.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/waits/waits.h"
#include "model/channel/channel.h"
#include "model/measurement_kind.h"
#include "sweep/scanner/scanner_module.h"

namespace orbel {
namespace {

CalMeasureState* gState = nullptr;
CalMeasurementEndHook gEndHook;

// Both ports' factory source power tables are loaded in the record's engine.
bool EngineHasPortTables(const CalMeasureState& state) {
  const TScanner* scanner = CalEngine(state);
  return scanner && scanner->Power().AllRfPowerLoaded();
}

// The one-port codes are 0, 1, 2 and 6, so a simple range test would not do.
bool IsOnePortClass(int c) { return c == kCalOpen || c == kCalShort || c == kCalLoad || c == kCalTrlReflect; }

void CheckKitStd(const TCalKit& kit, int index) {
  if (index < 0 || index >= kit.StdCount()) throw CalKitDefinitionError();
}

TCalKit& SelectedKit() {
  TCalKitsDM* kits = TCalKitsDM::Current();
  if (!kits) throw CalKitDefinitionError();
  return kits->SelectedKit();
}

// Traces [receiver][source] of the calibration sweep, by class and mode.
void SetCalTraces(TChannel& channel, int stdClass, int mode, int r, int s) {
  struct Path {
    int rcv, src;
  };
  std::vector<Path> paths;
  const bool both = mode == kCalBothDirections;
  if (IsOnePortClass(stdClass)) {
    // The source port comes first in the list, so trace 0 is S[s][s]; the other port's reflection
    // is added only when both ports are measured.
    paths = both ? std::vector<Path>{{s, s}, {r, r}} : std::vector<Path>{{s, s}};
  } else if (stdClass == kCalIsolation) {
    paths = both ? std::vector<Path>{{r, s}, {s, r}} : std::vector<Path>{{r, s}};
  } else if (stdClass == kCalThru) {
    // With r = 1 and s = 0, one direction gives trace 0 as S[0][0] and trace 1 as S[1][0], the two
    // elements that StoreOneDirection files.
    paths = both ? std::vector<Path>{{s, s}, {r, s}, {s, r}, {r, r}} : std::vector<Path>{{s, s}, {r, s}};
  } else if (stdClass >= kCalTrlThru && stdClass <= kCalMultiportAdditionThru) {
    // StartStandard forces both directions for these classes except a TRL line made of a load.
    // That load needs only the reflection at s, hence the single path.
    paths = both ? std::vector<Path>{{s, s}, {r, s}, {s, r}, {r, r}} : std::vector<Path>{{s, s}};
  } else {
    return;
  }
  for (std::size_t k = 0; k < paths.size(); ++k)
    channel.SetTraceMeasurement(static_cast<int>(k), kMeasSParameter, paths[k].rcv, paths[k].src);
  channel.SetTraceCount(static_cast<int>(paths.size()));
}

// Steps 7 to 13 of a start, after the record is filled.
void StartStandard(CalMeasureState& state, TChannel& channel, int portA, int portB, bool& prepared) {
  const int r = state.RcvPort, s = state.SrcPort, k = state.Subclass, c = state.StdClass;
  const TCalKit& kit = SelectedKit();
  if (IsOnePortClass(c)) {
    CheckKitStd(kit, CalKitStdIndex(kit, c, s, r, s, k));
    // With both ports measured, the standard at port r is used too, so it has to exist as well as
    // the one at s.
    if (state.Mode == kCalBothDirections) CheckKitStd(kit, CalKitStdIndex(kit, c, r, r, s, k));
  } else if (c == kCalThru || c == kCalTrlThru || c == kCalTrlLine) {
    // Isolation and the addition thrus are left out on purpose: CalKitStdIndex answers -1 for
    // them, and the check would refuse every such start.
    CheckKitStd(kit, CalKitStdIndex(kit, c, s, r, s, k));
  }
  bool matchLine = false, unknownThru = false;
  if (c == kCalTrlLine) {
    // GetStd can be called here because the same index has just passed CheckKitStd.
    const int type = kit.GetStd(kit.GetTRLLineStd(r, s, k)).StdType;
    matchLine = type == kStdLoad || type == kStdSlidingLoad;
  } else if (c == kCalThru) {
    unknownThru = kit.GetStd(kit.GetThruStd(r, s, k)).StdType == kStdUnknownThru;
  }
  if (c == kCalTrlThru || c == kCalAdditionThru || c == kCalMultiportAdditionThru || unknownThru ||
      (c == kCalTrlLine && !matchLine))
    state.Mode = kCalBothDirections;
  if (c == kCalThru || c == kCalIsolation || state.Mode == kCalBothDirections) {
    CheckCalMeasurePort(portA);
    CheckCalMeasurePort(portB);
    // Equal ports are refused only when two ports take part; a one-port class in one direction
    // passes its port as both.
    if (portA == portB) throw InvalidPortIndex();
  }
  // The second pass is prepared for the other port, r instead of s.
  PrepareCalSweep(state, state.ScalarMixer, state.SecondPass ? r : s, false);
  // Set only after PrepareCalSweep has returned, since a failing preparation undoes its own
  // changes. From here on, a failure needs the full ending in RollBackCalStart.
  prepared = true;
  // The traces are changed after the preparation has saved the channel; done earlier, the
  // calibration traces would become part of the snapshot that is restored.
  SetCalTraces(channel, c, state.Mode, r, s);
  RequestCalSweep(state, 1, CalSweepDone);
}

}  // namespace

int CalKitStdIndex(const TCalKit& kit, int stdClass, int port, int r, int s, int subclass) {
  switch (stdClass) {
    case kCalOpen: return kit.GetOpenStd(port, subclass);
    case kCalShort: return kit.GetShortStd(port, subclass);
    case kCalLoad: return kit.GetLoadStd(port, subclass);
    case kCalTrlReflect: return kit.GetTRLReflStd(port, subclass);
    case kCalThru: return kit.GetThruStd(r, s, subclass);
    case kCalTrlThru: return kit.GetTRLThruStd(r, s, subclass);
    case kCalTrlLine: return kit.GetTRLLineStd(r, s, subclass);
    // Callers that require a standard must treat -1 as missing, as CheckKitStd does.
    default: return -1;
  }
}

// Constructor and destructor are defined here because the record owns a unique_ptr to TFastIni,
// which the header only declares; destroying it needs the full type.
CalMeasureState::CalMeasureState() = default;
CalMeasureState::~CalMeasureState() = default;

CalMeasureState* InstalledCalMeasureState() { return gState; }
void InstallCalMeasureState(CalMeasureState* state) { gState = state; }

CalMeasureState& RequireCalMeasureState() {
  if (!gState) throw AnalyzerNotReady();
  return *gState;
}

void ResetCalMeasureState(CalMeasureState& state) {
  state.State = 0;
  // Drops the snapshot without writing it back to the channel. The measurement numbers are kept,
  // so numbers handed out earlier are not given out again.
  state.SavedChannel.reset();
  state.SecondTier = false;
  state.Failed = false;
  state.Error = nullptr;
}

void InstallCalMeasurementEndHook(CalMeasurementEndHook hook) { gEndHook = std::move(hook); }

void FillCalRecord(CalMeasureState& state, TChannel& channel, int rcvPort, int srcPort, int mode, bool scalarMixer) {
  state.Channel = &channel;
  state.RcvPort = rcvPort;
  state.SrcPort = srcPort;
  state.Mode = mode;
  state.ScalarMixer = scalarMixer;
  // Cleared for each start, so a vector-mixer start has to set the flag after this call.
  state.VmcStandard = false;
  state.State = 1;
}

std::uint64_t BeginCalMeasurement(CalMeasureState& state, std::uint64_t owner) {
  state.Owner = owner;
  state.Failed = false;
  state.Error = nullptr;
  // Incremented before it is returned, so the first measurement is number 1 and 0 stays free to
  // mean that none was started.
  return ++state.Number;
}

void MarkCalStored(CalMeasureState& state) { state.StoredNumber = state.Number; }

void ReportCalMeasurementEnd(CalMeasureState& state) {
  if (state.Number == 0 || state.ReportedNumber == state.Number) return;
  // Recorded before the hook runs, so a hook that leads back here does not report the same end
  // twice.
  state.ReportedNumber = state.Number;
  if (gEndHook) gEndHook(state);
}

bool CalMeasurementRunning(const CalMeasureState& state, std::uint64_t number) {
  // Both tests are needed: if number 4 is replaced by a running number 5, State is 1 again but
  // measurement 4 no longer runs.
  return state.State == 1 && state.Number == number;
}

std::optional<CalMeasurementFailure> CalMeasurementOutcome(const CalMeasureState& state, std::uint64_t number) {
  if (state.Number == number && state.Error) {
    try {
      // Rethrowing is how the stored exception's type and text are read. Error is left in place,
      // so FinishCalMeasurement can still raise it.
      std::rethrow_exception(state.Error);
    } catch (const EAbort& e) {
      // An abort without a help context gets 200, so the caller receives a usable error number.
      return CalMeasurementFailure{e.HelpContext() ? e.HelpContext() : 200, e.what()};
    } catch (const std::exception& e) {
      return CalMeasurementFailure{200, e.what()};
    }
  }
  // Success needs the number to be both the latest and the last stored, so ask before another
  // measurement is started.
  if (state.Number == number && state.StoredNumber == number) return std::nullopt;
  return CalMeasurementFailure{ExecutionError.number, ExecutionError.text};
}

TScanner* CalEngine(const CalMeasureState& state) { return state.Engine ? state.Engine->Engine() : nullptr; }

void CheckCalEngineReady(const CalMeasureState& state) {
  const TScanner* engine = CalEngine(state);
  if (!engine || !engine->Ready()) throw AnalyzerNotReady();
}

std::uint64_t MeasureCalStandard(CalMeasureState& state, TChannel& channel, const CalStandardRequest& request) {
  const CalStandardRequest& q = request;
  CheckCalMeasurePort(q.receiver);
  CheckCalMeasurePort(q.source);
  CheckCalEngineReady(state);
  if (state.State == 1) {
    // Only one measurement can use the record, so the running one is ended and its channel
    // restored before the new start fills it.
    EndCalSweep(state);
    // Ending it aborts its sweep, and the link drops a module that does not answer the abort:
    // a sweep requested of an engine that is gone would never end.
    CheckCalEngineReady(state);
  }
  TScanRange& range = *channel.ScanRange;
  if (q.scalarMixer && !EngineHasPortTables(state) && range.Raw().SystemCorrection) {
    // Nobody answers a box for a remote client: refused without asking; the channel stays as
    // it is (a running measurement has ended, as for any new request).
    if (q.requester == CalRequester::Remote) throw ExecutionError();
    const int answer = ShowMessageBoxT(
        "Scalar Mixer Calibration not available when System Correction is ON.\n"
        "Do you want to turn System Correction OFF?",
        "Warning", MB_ICONWARNING | MB_YESNO);
    // A refusal returns before a number is taken or the record is filled.
    if (answer != IDYES) return 0;
    range.Raw().SetSystemCorrection(false);
  }
  // The second pass of a scalar-mixer standard goes on with the first's number and owner.
  const std::uint64_t number = q.secondPass ? state.Number : BeginCalMeasurement(state, q.owner);
  if (q.mode == kCalSwappedPorts)
    FillCalRecord(state, channel, q.source, q.receiver, kCalOneDirection, q.scalarMixer);
  else
    FillCalRecord(state, channel, q.receiver, q.source, q.mode, q.scalarMixer);
  // Must follow FillCalRecord, which clears this flag.
  state.VmcStandard = q.vmcStandard;
  state.StdClass = q.stdClass;
  state.Subclass = q.subclass;
  state.SlidingPosition = q.slidingPosition;
  state.SecondPass = q.secondPass;
  // A second pass skips BeginCalMeasurement, so the outcome of the first pass is cleared here.
  state.Failed = false;
  state.Error = nullptr;
  bool prepared = false;
  try {
    StartStandard(state, channel, q.receiver, q.source, prepared);
  } catch (...) {
    // Nothing was requested: the record goes idle and the channel is put back.
    RollBackCalStart(state, prepared);
    throw;
  }
  return number;
}

void WaitCalMeasurement(CalMeasureState& state) {
  // The number is copied first because events processed during the wait may start another
  // measurement and change it.
  const std::uint64_t number = state.Number;
  WaitCalMeasurement(state, number);
  // The callers read Failed: a measurement ended by another has not stored its data.
  if (state.StoredNumber != number) state.Failed = true;
}

void WaitCalMeasurement(CalMeasureState& state, std::uint64_t number) {
  // No time-out: the wait ends with the measurement (or raises "Finalized" at shut-down).
  while (CalMeasurementRunning(state, number)) PumpMessagesWait(3600 * 1000);
  // After a replacement, Error belongs to the newer measurement and is not raised here.
  if (state.Number == number) FinishCalMeasurement(state);
}

void FinishCalMeasurement(CalMeasureState& state, std::uint64_t number) {
  // The measurement's own error is raised first; the general one below covers an end that left no
  // error and no data.
  if (state.Number == number) FinishCalMeasurement(state);
  if (state.Number != number || state.StoredNumber != number) throw ExecutionError();
}

void FinishCalMeasurement(CalMeasureState& state) {
  if (state.Error) {
    std::exception_ptr e = state.Error;
    // Cleared before the rethrow, so the error is raised once; the local copy keeps the exception
    // alive.
    state.Error = nullptr;
    std::rethrow_exception(e);
  }
}

}  // namespace orbel
