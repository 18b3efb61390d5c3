// The remote measurement on the front end: three channel windows (the result, the
// synchronization search, the standards), the announcement found on the synchronization
// channel, the registered module's kit, its standards measured in their windows through the
// near-end calibration, and the far-end terms as the long device's S-parameters in channel 1.
#include <string>
#include <vector>

#include "app/main_window_services.h"
#include "calkit/cal_abort.h"
#include "calkit/cal_measure.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calsolve/calibration_record.h"
#include "display/channel_window.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/settings/fast_ini.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/remote/remote_detection.h"
#include "vovizor/remote/remote_kit.h"
#include "vovizor/remote/remote_registration.h"
#include "vovizor/remote/remote_result.h"
#include "vovizor/remote/remote_standards.h"

namespace orbel {
namespace remote_measurement {

// These fixed channel numbers must exist before the task takes references to them; the display
// split it sets first provides the layout.
constexpr int kResultChannel = 0, kSyncChannel = 1, kStandardsChannel = 2;
constexpr int kSyncPoints = 10000;
constexpr double kSyncIfBandwidth = 10000;
constexpr const char* kChannelSection = "Channel";
constexpr int kChannelSaveType = 3;

// The window's title shown; nothing for a window that is not the display's (a tool's).
void Title(TChannel& channel, const char* text) {
  // A null window casts to a null view, so a channel without a window is passed over too.
  if (auto* view = dynamic_cast<TView*>(channel.Window())) {
    view->SetTitle(TranslateText(text));
    view->SetShowTitle(true);
  }
}

// A channel shown in a window is loaded through that window; its own Load serves only where there
// is none.
void LoadChannel(TChannel& channel, const TFastIni& store) {
  if (ChannelWindow* window = channel.Window()) window->Load(store, kChannelSection, kChannelSaveType);
  else channel.Load(store, kChannelSection, kChannelSaveType);
}

// Trace 0 gets the S-parameter that has `port` on both sides, then the count drops to one, so no
// other trace of the loaded channel remains.
void MeasureReflectionOnly(TChannel& channel, int port) {
  channel.SetTraceMeasurement(0, kMeasSParameter, port, port);
  channel.SetTraceCount(1);
}

// The synchronization channel: its defaults, then one frequency at the middle of the result
// channel's range, 10000 points at 10 kHz, on request only.
void SetUpSyncChannel(TChannel& sync, double centre, int port) {
  LoadChannel(sync, EmptySectionStore(kChannelSection));
  TStimulusRange& plan = sync.ScanRange->Plan();
  plan.BeginUpdate();
  sync.ScanRange->Raw().SetTriggerMode(kTriggerHold);
  plan.SetPoints(kSyncPoints);
  plan.SetSweepType(kSweepLin);
  // With a span of 0 all the points lie at the centre frequency, so the trace follows time instead
  // of frequency.
  plan.SetSpanFrequency(0);
  plan.SetCenterFrequency(centre);
  plan.SetIFBW(kSyncIfBandwidth);
  plan.EndUpdate();
  MeasureReflectionOnly(sync, port);
}

}  // namespace remote_measurement
using namespace remote_measurement;

bool TECalFrontEnd::StartRemoteMeasurement(ProcedureCaller caller) {
  return StartProcedure(caller, [this] { return RemoteMeasurementTask(); });
}

// Runs as a coroutine through detection, the lookup of the module, its kit, the standards and the
// computation. A stage that fails ends the task with false, and the closing lambda given to the
// guard then restores the kit, the flags and the active channel.
ProcedureTask<bool> TECalFrontEnd::RemoteMeasurementTask() {
  if (!setting_.AnalyzerReady() || !context_ || !context_->channels) {
    SetLastError(AnalyzerNotReady.number, AnalyzerNotReady.text);
    co_return false;
  }
  TCalKitsDM* kits = Kits();
  if (!kits || !setting_.calMeasure) co_return Unavailable();
  ChannelViews& channels = *context_->channels;
  MainWindowServices& window = WindowOf(context_);
  const int port = settings_.RemotePort;
  // The guard's closing lambda reads these locals by reference. They are declared before the guard
  // because locals are destroyed in reverse order and the lambda must still find them alive.
  RemoteResult result;
  bool computed = false;
  TChannel* standardsChannel = nullptr;
  ProcedureGuard guard = ProcedureBracket(TranslateText("Remote ACM Measurement"), "", [&] {
    {
      // The kit given back clears no measured data of the standards channel meanwhile.
      TCalData* cal = standardsChannel ? &GetTCalData(*standardsChannel) : nullptr;
      // The earlier lock state is kept and put back, so a lock that was already set survives this
      // block.
      const bool was = cal && cal->IsClearLocked();
      if (cal) cal->SetClearLock(true);
      kits->RestoreSelectedKit();
      if (cal) cal->SetClearLock(was);
    }
    AbortCalMeasurement();
    setting_.calMeasure->SecondTier = false;
    if (standardsChannel) GetTCalData(*standardsChannel).SetModuleMeasured(false);
    window.ShowRemoteBusy(false);
    ActivateChannel(channels, kResultChannel);
    // Only a finished computation is written to the result channel; after an error or a cancel
    // this step is skipped.
    if (computed) {
      GetScanRange(channels, kResultChannel)
          .SetDataFromTouchstone(result.frequencies, {result.s11, result.s12, result.s21, result.s22}, 0, 2);
    }
  });
  SetDisplaySplit(channels, kRemoteLayout);
  ActivateChannel(channels, kResultChannel);
  // With the auxiliary channels hidden, the result channel stays the active one: the later
  // activations of the other two channels are skipped.
  const bool maximized = hideAuxChannels_;
  window.SetChannelMaximize(maximized);

  TChannel& target = GetChannel(channels, kResultChannel);
  TChannel& sync = GetChannel(channels, kSyncChannel);
  TChannel& standards = GetChannel(channels, kStandardsChannel);
  target.ScanRange->Raw().SetTriggerMode(kTriggerHold);
  standards.ScanRange->Raw().SetTriggerMode(kTriggerHold);
  Title(target, "S-parameters of long DUT");
  Title(sync, "Synchronization search");
  Title(standards, "ACM measurements");

  const TStimulusRange& plan = target.ScanRange->Plan();
  // The centre is the mean of the end frequencies: a result sweep from 1 GHz to 3 GHz puts the
  // search at 2 GHz.
  SetUpSyncChannel(sync, (plan.GetFirstFrequency() + plan.GetLastFrequency()) / 2, port);
  {
    // The result channel's settings pass through a temporary store into the standards channel, so
    // both share one sweep. The cut to a single reflection trace comes after the load, which would
    // otherwise bring the result channel's traces back.
    TFastIni store;
    target.Save(store, kChannelSection, kChannelSaveType);
    LoadChannel(standards, store);
    MeasureReflectionOnly(standards, port);
  }
  // Set only once the channel is loaded. Until then the pointer is null and the closing lambda
  // leaves the calibration data alone.
  standardsChannel = &standards;
  window.ShowRemoteBusy(true);
  if (!maximized) ActivateChannel(channels, kSyncChannel);

  remoteDetection_ = {};
  RemoteDetection& detection = remoteDetection_;
  // Cleared before the first wait, so that a cancel left from an earlier procedure does not count
  // for this one.
  cancelled_ = false;
  status_.ShowStatus(TranslateText("Detecting remote ACM..."));
  const bool found = co_await DetectRemoteFrame(setting_, *sync.ScanRange, port, detection);
  if (!found) {
    SetLastError(RemoteAcmNotDetected.number, RemoteAcmNotDetected.text);
    co_return false;
  }
  status_.Hide();
  // The synchronization sweep stops here, so the points it still has queued are measured
  // during the wait before the first standard and not in its window.
  if (TScanner* engine = context_->engine ? context_->engine->Engine() : nullptr) engine->AbortSweep();
  // The serial in the detected frame gives the name, and the name gives the type from the list of
  // registered modules; a negative type means the list has no such module.
  const std::string name = RemoteModuleName(detection.frame.serial);
  const int type = RegisteredRemoteType(TFastIni(RemoteListPath(false)), name);
  if (type < 0) {
    SetLastError(AcmNotRegistered.number, AcmNotRegistered.text);
    co_return false;
  }
  const RemoteKitRequest request{.type = type,
                                 .name = name,
                                 .temperature = static_cast<double>(detection.frame.temperature),
                                 .firstFrequency = plan.GetFirstFrequency(),
                                 .lastFrequency = plan.GetLastFrequency(),
                                 .modulePort = detection.modulePort,
                                 .analyzerPort = port};
  const ErrorKind* error = nullptr;
  {
    // Preparing the kit is bracketed by the same clear lock as giving it back, and the former
    // state returns before an error is looked at, so no way out leaves the lock changed.
    TCalData& cal = GetTCalData(standards);
    const bool was = cal.IsClearLocked();
    cal.SetClearLock(true);
    error = PrepareRemoteKit(*kits, request);
    cal.SetClearLock(was);
  }
  if (error) {
    SetLastError(error->number, error->text);
    co_return false;
  }
  setting_.calMeasure->SecondTier = true;
  if (!maximized) ActivateChannel(channels, kStandardsChannel);
  // The start timer and the dwell both come from the detection, so the standards are timed from
  // that moment and not from this call. Slow work added in between would use up the wait before
  // the first standard.
  const bool measured =
      co_await MeasureRemoteStandards(setting_, standards, port, type, detection.startTimer, detection.frame.dwellMs);
  if (!measured) {
    // A cancel is the user's own doing and is not reported as a timeout.
    if (!ProcedureCancelled()) SetLastError(RemoteMeasTimeout.number, RemoteMeasTimeout.text);
    co_return false;
  }
  // An empty message means success, and `result` is filled through the reference.
  const std::string message = ComputeRemoteResult(CalibrationRecordOf(standards), standards, port, result);
  if (!message.empty()) {
    SetLastError(RemoteCalibrationFailed.number, TranslateText(message));
    co_return false;
  }
  // Set last, so the closing lambda sees true only when `result` is complete.
  computed = true;
  co_return true;
}

}  // namespace orbel
