// The reference calibration with the in-line modules: per listed port, the module's
// characterization as the kit, its standards measured on each channel of the scope, a full
// one-port calibration computed without a box, and a copy of the resulting tables kept as the
// channel's reference tables; for two ports a thru completes the two-port calibration first.
// A computation or thru completion that fails records its error and stores no reference.
#include <string>
#include <vector>

#include "calkit/cal_abort.h"
#include "calkit/cal_measure.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calsolve/apply/apply_calibration.h"
#include "calsolve/calibration_record.h"
#include "calsolve/solvers/thru_addition.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_services.h"
#include "model/scan_range.h"
#include "model/stages/correction_tables.h"
#include "model/stages/error_correction_stage.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/icm_config.h"
#include "vovizor/modules/module_collection.h"

namespace orbel {
namespace icm_reference {

constexpr int kIcmModulePortB = 1;

// Made by calls: GCC 12 cannot brace-initialise these in a coroutine's frame.
ModulePortTable InLineTable(int port) {
  ModulePortTable table{-1, -1};
  // The entry of the analyzer port gets module port index 1 and the other stays -1: port 0 gives
  // {1, -1}, port 1 gives {-1, 1}.
  table[static_cast<std::size_t>(port)] = kIcmModulePortB;
  return table;
}

// Ports are zero-based inside and one-based for the user: {0, 1} becomes "1,2".
std::string PortList(const std::vector<int>& ports) {
  std::string text;
  for (int p : ports) text += (text.empty() ? "" : ",") + std::to_string(p + 1);
  return text;
}

// The count must agree with the list, and a pair needs two different ports: count 2 with {0, 0} or
// {0, 2} is refused. ports[1] is read only when the count is 2, which the size check has already
// confirmed.
bool ValidPorts(int count, const std::vector<int>& ports) {
  if ((count != 1 && count != 2) || static_cast<int>(ports.size()) != count) return false;
  for (int p : ports)
    if (p < 0 || p > 1) return false;
  return count == 1 || ports[0] != ports[1];
}

// A copy of the active table (r, s) as a reference of the method on the channel's sweep;
// false when the active table is missing or not of the sweep's length.
bool CopyAsReference(TScanRange& range, int r, int s, int method, const int ports[2], std::unique_ptr<TCorrRange>& out) {
  const TCorrRange* active = range.Corrections().GetCorrRange(r, s);
  if (!active || active->Count() != range.Plan().Count()) return false;
  out = std::make_unique<TCorrRange>(method, ports, range.Plan());
  // The new table's own length is compared too, since the loop below indexes both tables with one
  // counter.
  if (out->Count() != active->Count()) return false;
  for (int i = 0; i < out->Count(); ++i) {
    // Only the three error terms are copied; the point's Stimulus stays as the constructor on the
    // sweep plan left it.
    TCorrPoint& to = out->Points[static_cast<std::size_t>(i)];
    const TCorrPoint& from = active->Points[static_cast<std::size_t>(i)];
    to.Tracking = from.Tracking;
    to.Directivity = from.Directivity;
    to.Match = from.Match;
  }
  return true;
}

}  // namespace icm_reference
using namespace icm_reference;

// The result is empty when no channel is active, and the loops over it then do nothing. The
// all-channels scope falls back to the active channel when there is no channel collection.
std::vector<TChannel*> TInLineModuleConfig::ScopeChannels() const {
  std::vector<TChannel*> channels;
  if (scope_ == kRecorrectAllChannels && context_ && context_->channels) {
    const auto views = context_->channels->Views();
    // Both limits hold, the smaller one deciding: a view count of 3 with 16 entries gives the
    // first 3.
    for (int i = 0; i < context_->channels->ViewCount() && i < static_cast<int>(views.size()); ++i)
      channels.push_back(views[static_cast<std::size_t>(i)]);
  } else if (TChannel* active = ActiveChannel()) {
    channels.push_back(active);
  }
  return channels;
}

ProcedureTask<bool> TInLineModuleConfig::MeasureModule(TChannel& channel, int port, const ErrorKind& failure,
                                                       const std::string& suffix) {
  // Cleared before measuring, so that the terms computed afterwards rest on this run's readings of
  // the port.
  GetTCalData(channel).ClearOnePortData(port);
  TRawScanRange& raw = channel.ScanRange->Raw();
  // The trigger source is changed for the measurement only and put back below whether the
  // standards succeeded or not.
  const int trigger = raw.CalTrigSource;
  raw.SetCalTrigSource(0);
  setting_.slot = ports_[port].slot;
  bool ok = co_await MeasureVoviZorStandards(setting_, channel, false, InLineTable(port), std::vector<int>(1, port));
  // The switch to thru is a statement of its own so that it is also tried after a failed
  // measurement; written behind "ok &&" it would be skipped. A negative result makes the whole
  // step fail.
  const bool thru = modules_.SetSwitchState(setting_.slot, kIcmThru) >= 0;
  ok = ok && thru;
  if (!ok) SetError(failure.number, TranslateText(failure.text) + suffix);
  raw.SetCalTrigSource(trigger);
  co_return ok;
}

// Turns an abort of the computation into a recorded error and false, so the calling task can end
// through its normal path. A warning is only shown and still counts as success.
bool TInLineModuleConfig::ComputeOnePort(TChannel& channel, int port) {
  try {
    const std::string warning =
        ApplyCalibration(CalibrationRecordOf(channel), channel, CalMethod::OnePort, std::vector<int>(1, port), false);
    if (!warning.empty()) frontEnd_.StatusCell().ShowWarning(TranslateText(warning));
    return true;
  } catch (const EAbort& e) {
    // An abort without a positive help context has no error number of its own and gets the general
    // one.
    SetError(e.HelpContext() > 0 ? e.HelpContext() : CalibrationExecutionError.number, e.what());
    return false;
  }
}

void TInLineModuleConfig::StoreOnePortReference(TChannel& channel, int d) {
  TScanRange& range = *channel.ScanRange;
  const int ports[2] = {d, d};
  std::unique_ptr<TCorrRange> reference;
  if (CopyAsReference(range, d, d, static_cast<int>(CalMethod::OnePort), ports, reference))
    range.Corrections().SetReferenceCorrection(d, d, std::move(reference));
}

// Works in two passes: all four tables are checked and copied first, then installed. If the third
// copy fails, the channel's reference tables are still the ones it had before.
bool TInLineModuleConfig::StoreTwoPortReferenceTables(TChannel& channel, int a, int b) {
  TScanRange& range = *channel.ScanRange;
  const int ports[2] = {a, b};
  const int pairs[4][2] = {{b, b}, {a, b}, {b, a}, {a, a}};
  std::unique_ptr<TCorrRange> tables[4];
  for (int k = 0; k < 4; ++k) {
    const TCorrRange* active = range.Corrections().GetCorrRange(pairs[k][0], pairs[k][1]);
    // The one-port step leaves tables of another method behind, so this check refuses a channel
    // whose thru completion did not reach all four tables.
    if (!active || active->Method() != CalMethod::TwoPort) return false;
    if (!CopyAsReference(range, pairs[k][0], pairs[k][1], static_cast<int>(CalMethod::TwoPort), ports, tables[k]))
      return false;
  }
  // Ownership of each copy passes to the correction stage here; the local pointers are empty
  // afterwards.
  for (int k = 0; k < 4; ++k) range.Corrections().SetReferenceCorrection(pairs[k][0], pairs[k][1], std::move(tables[k]));
  return true;
}

// Starts the thru, waits for it, finishes it and stores the tables; a failure at any of these
// steps skips the rest and records the same execution error. The caller must have checked
// setting_.calMeasure, which is dereferenced at once.
ProcedureTask<bool> TInLineModuleConfig::StoreTwoPortReference(TChannel& channel, int a, int b) {
  CalMeasureState& state = *setting_.calMeasure;
  std::uint64_t number = 0;
  try {
    number = MeasureTwoPortCompletionThru(state, channel, a, b);
  } catch (const EAbort&) {
    // Zero stands for a measurement that did not start, whether returned or caused by an abort.
    number = 0;
  }
  bool ok = number != 0;
  if (ok) {
    co_await WaitWhile{[this, &state, number] { return CalMeasurementRunning(state, number) && !Cancelled(); }};
    // The wait ends on completion or on cancellation, so both are tested again to tell which it
    // was.
    ok = !Cancelled() && !CalMeasurementRunning(state, number);
  }
  if (ok) {
    try {
      FinishCalMeasurement(state, number);
    } catch (const EAbort&) {
      ok = false;
    }
  }
  if (ok) ok = StoreTwoPortReferenceTables(channel, a, b);
  if (!ok) SetError(IcmExecutionError.number, TranslateText(IcmExecutionError.text));
  co_return ok;
}

// The ports come by value because the coroutine suspends: its frame then holds its own list, while
// a reference could outlive the caller's vector.
ProcedureTask<bool> TInLineModuleConfig::ReferenceCalibrationTask(int count, std::vector<int> ports) {
  if (!AnalyzerReady() || !context_->kits || !setting_.calMeasure) {
    SetError(AnalyzerNotReady.number, TranslateText(AnalyzerNotReady.text));
    co_return false;
  }
  if (!ValidPorts(count, ports)) {
    SetError(InvalidPortIndex.number, InvalidPortIndex.text);
    co_return false;
  }
  TCalKitsDM& kits = *context_->kits;
  BeginIcmProcedure(std::to_string(count) + TranslateText("-Port Reference Calibration"),
                    TranslateText("Port") + " " + PortList(ports));
  TScanner& engine = *context_->engine->Engine();
  engine.BeginUpdate();
  // Set just before the first module measurement, so the clean-up aborts a measurement only if one
  // may have been started, including one that failed.
  bool measured = false;
  // The clean-up captures locals by reference, so they must be declared before the guard and thus
  // outlive it.
  ProcedureGuard guard([&] {
    if (measured) AbortCalMeasurement();
    if (kitLent_) kits.RestoreSelectedKit();
    kitLent_ = false;
    engine.EndUpdate();
    EndIcmProcedure();
  });
  bool ok = true;
  if (autoConfig_) ok = co_await AutoConfigure(*ActiveChannel());
  if (ok) {
    bool assigned = true, present = true;
    for (int p : ports) {
      assigned = assigned && ports_[p].assigned;
      present = present && ports_[p].present;
    }
    if (!assigned) SetError(IcmNotAssigned.number, TranslateText(IcmNotAssigned.text) + " " + PortList(ports));
    else if (!present) SetError(IcmNotReady.number, TranslateText(IcmNotReady.text) + " " + PortList(ports));
    ok = assigned && present;
  }
  // Ports form the outer loop, so a module's kit is loaded once and used for each channel in turn.
  // The first failure clears ok, which ends both loops and skips the thru stage.
  const std::vector<TChannel*> channels = ScopeChannels();
  for (std::size_t k = 0; ok && k < ports.size(); ++k) {
    const int d = ports[k];
    double fmin = 0, fmax = 0;
    ok = LoadModuleKit(d, fmin, fmax);
    for (std::size_t j = 0; ok && j < channels.size(); ++j) {
      TChannel& channel = *channels[j];
      const TStimulusRange& plan = channel.ScanRange->Plan();
      // The whole sweep must lie within the limits from the loaded kit; a sweep starting exactly
      // at fmin or ending exactly at fmax is accepted.
      if (plan.GetFirstFrequency() < fmin || plan.GetLastFrequency() > fmax) {
        SetError(IcmFrequencyOutOfRange.number, TranslateText(IcmFrequencyOutOfRange.text));
        ok = false;
        break;
      }
      measured = true;
      ok = co_await MeasureModule(channel, d, IcmExecutionError, "");
      if (ok) ok = ComputeOnePort(channel, d);
      // With two ports nothing is stored yet: these one-port results are completed by the thru
      // below, and the reference is copied from the two-port tables.
      if (ok && count == 1) StoreOnePortReference(channel, d);
    }
  }
  // Runs after the port loop because the thru completion builds on the one-port results of both
  // ports. Channels finished before a failure keep their new references.
  for (std::size_t j = 0; ok && count == 2 && j < channels.size(); ++j)
    ok = co_await StoreTwoPortReference(*channels[j], ports[0], ports[1]);
  co_return ok;
}

}  // namespace orbel
