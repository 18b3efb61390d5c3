/*
 * Runs the remote detection on the active channel and turns its outcome into the texts a window
 * shows. A one-shot timer leads to RestartTimerTimer, which saves and reconfigures the channel and
 * starts the front end's procedure; a periodic poll then waits for its end and calls Complete,
 * which fills the labels and restores the channel. A non-null channel_ marks the whole span from
 * set-up to restoration and blocks a second start. Closing only cancels the procedure, so Run
 * keeps pumping messages until the channel has been given back.
 */
#include "vovizor/remote/remote_module_test.h"

#include <iostream>

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "foundation/abort.h"
#include "foundation/errors.h"
#include "foundation/localisation/lang.h"
#include "foundation/localisation/temperature_units.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/localisation/unit_kind.h"
#include "foundation/numerics/numeric.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "foundation/waits/waits.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "model/scan_range_settings.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/modules/module_forms.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/remote/remote_detection.h"
#include "vovizor/remote/remote_image.h"
#include "vovizor/remote/remote_registration.h"

namespace orbel {
namespace {

// The synchronization channel: one frequency, fine in time.
constexpr int kSyncPoints = 10000;
constexpr double kSyncIfBandwidth = 10000;
// The cycle's fixed part beyond its standards, and the margin a sweep keeps within a state.
constexpr double kCycleOverhead = 0.16;
constexpr int kSweepMarginMs = 10;
// A pass of the nested wait for a detection that outlived its window.
constexpr int kWaitPumpMs = 50;

std::string Seconds(double s) { return Str_Mult(s) + UnitSymbol(ukSecond); }

// Null without a context or channel list, and also when looking up the active channel aborts, so
// callers need only a null check.
TChannel* ActiveChannelOf(const AnalyzerContext* context) {
  if (!context || !context->channels) return nullptr;
  try {
    return &GetActiveChannel(*context->channels);
  } catch (const EAbort&) {
    return nullptr;
  }
}

}  // namespace

RemoteImageLabels ReadRemoteImageLabels(std::uint32_t serial, int dwellMs) {
  const std::string name = RemoteModuleName(serial);
  int type = -1;
  try {
    const TFastIni list(RemoteListPath(false));
    type = RegisteredRemoteType(list, name);
  } catch (const EAbort& e) {
    // An unreadable list is only logged; the type stays -1 and the image counts as not found.
    std::clog << "orbel: remote module list not read: " << e.what() << "\n";
  }
  if (type < 0) return {};
  RemoteModuleImage image(RemoteImagePath(name, false));
  if (!image.Open() || !image.ReadHeader(type)) return {};
  const CharacterizationHeader& header = image.Header();
  const std::string hz = UnitSymbol(ukHz);
  RemoteImageLabels labels;
  labels.imageFound = true;
  labels.freqRange = Str_Mult(HeaderStartFrequency(header)) + hz + "-" + Str_Mult(HeaderStopFrequency(header)) + hz;
  labels.type = ModuleTypeName(type);
  // For example, 3 standards at a dwell of 1000 ms give 3 * 1000 * 0.001 + 0.16 = 3.16 s.
  labels.measTime = Seconds(RoundToSignificant(4, OnePortKindCount(type) * dwellMs * 0.001 + kCycleOverhead));
  // What is left of one state for sweeping: a dwell of 1000 ms with a settling time of 100 ms
  // leaves 890 ms, shown as 0.89 s.
  labels.sweepTime = Seconds(RoundToSignificant(4, (dwellMs - ModuleSettleTime(type) - kSweepMarginMs) * 0.001));
  return labels;
}

TRemoteModuleTest::TRemoteModuleTest(TECalFrontEnd& ecal, const AnalyzerContext* context)
    : ecal_(ecal), context_(context) {
  ResetLabels();
}

TRemoteModuleTest::~TRemoteModuleTest() {
  StopTimers();
  // Only at shut-down can a detection outlive Run: its task is then destroyed unresumed and
  // the channel is left as it is, as the program ends.
}

void TRemoteModuleTest::Changed() const {
  if (OnChange) OnChange();
}

void TRemoteModuleTest::ResetLabels() {
  busyShown_ = true;
  resultShown_ = false;
  restartEnabled_ = false;
  detectResult_.clear();
  serial_.clear();
  orientation_.clear();
  temperature_.clear();
  stateTime_.clear();
  copyFile_.clear();
  image_ = {};
  // The front end counts ports from 0, the caption from 1.
  caption_ = TranslateText("Detect remote ACM at port: ") + std::to_string(ecal_.RemotePort() + 1);
}

void TRemoteModuleTest::StartRestartTimer() {
  // A pending timer is replaced, so at most one restart is outstanding.
  if (restartTimer_) platform::mainLoop().stopTimer(restartTimer_);
  restartTimer_ = platform::mainLoop().startTimer(kRestartDelay, [this] {
    // The one-shot has fired, so its id is dropped first; the handler may start a new timer and
    // must not stop the spent one.
    restartTimer_ = 0;
    RestartTimerTimer();
  });
}

// Both callbacks capture this object, so the destructor has to stop them before the members go
// away.
void TRemoteModuleTest::StopTimers() {
  if (restartTimer_) platform::mainLoop().stopTimer(restartTimer_);
  if (pollTimer_) platform::mainLoop().stopTimer(pollTimer_);
  restartTimer_ = pollTimer_ = 0;
}

void TRemoteModuleTest::Run(ECalFormPresenter* forms) {
  closed_ = false;
  ResetLabels();
  // Started before the window is shown, so the detection begins from the main loop while the
  // presenter has control.
  StartRestartTimer();
  if (forms) forms->RunRemoteModuleTest(*this);
  // Covers a presenter that returned without a close, and a null one: the timer is stopped and a
  // running detection cancelled.
  if (!closed_) CloseClick();
  // The cancelled detection ends at its next wait; its completion gives the channel back.
  while (Detecting()) PumpMessagesWait(kWaitPumpMs);
}

void TRemoteModuleTest::RestartClick() {
  if (closed_ || !restartEnabled_ || Detecting()) return;
  StartRestartTimer();
}

void TRemoteModuleTest::CloseClick() {
  // Only the restart timer is stopped here. The poll timer must go on, as it is what notices the
  // cancelled procedure's end and restores the channel.
  if (restartTimer_) platform::mainLoop().stopTimer(restartTimer_);
  restartTimer_ = 0;
  if (Detecting()) ecal_.CancelProcedure();
  if (closed_) return;
  // Set before the callbacks, so a close requested from within them does not notify again.
  closed_ = true;
  Changed();
  if (OnClose) OnClose();
}

void TRemoteModuleTest::RestartTimerTimer() {
  if (closed_ || Detecting()) return;
  // Another module procedure owns the channel meanwhile: the detection starts after it.
  if (ecal_.ProcedureRunning() || ecal_.LockHeld()) return StartRestartTimer();
  TChannel* channel = ActiveChannelOf(context_);
  ResetLabels();
  Changed();
  if (!channel) return;
  // From here on Detecting() is true, and an abort during set-up still reaches RestoreChannel
  // through Complete.
  channel_ = channel;
  saved_ = std::make_unique<TFastIni>();
  // The procedure writes its result into this object, so it is kept until RestoreChannel.
  detection_ = std::make_unique<RemoteDetection>();
  bool started = false;
  try {
    SetUpChannel(*channel);
    started = ecal_.StartRemoteDetection(*channel->ScanRange, *detection_);
  } catch (const EAbort& e) {
    ecal_.SetLastError(ExecutionErrorCapitalised.number, e.what());
  }
  // Polling is needed only while the procedure runs; one that failed to start or has already ended
  // is completed at once below.
  if (started && ecal_.ProcedureRunning()) {
    pollTimer_ = platform::mainLoop().startPeriodic(kPoll, [this] { PollDetection(); });
    return;
  }
  Complete();
}

void TRemoteModuleTest::SetUpChannel(TChannel& channel) {
  // Has to come first: everything after it changes the channel, and this store is the source for
  // RestoreChannel.
  channel.Save(*saved_, kSection, kSaveCalDataState);
  TScanRange& range = *channel.ScanRange;
  // Read before the defaults are loaded, which replace the plan's frequencies.
  const double centre = range.Plan().GetCenterFrequency();
  if (TScanner* engine = context_ && context_->engine ? context_->engine->Engine() : nullptr) {
    engine->BeginUpdate();
    // Remembers the open update, so that RestoreChannel ends it exactly once and only if an engine
    // was there.
    engineUpdating_ = true;
  }
  // Held from before the defaults are loaded until the saved settings are back.
  GetTCalData(channel).SetClearLock(true);
  TFastIni defaults = EmptySectionStore(kSection);
  channel.Load(defaults, kSection, kSaveCalDataState);
  TStimulusRange& plan = range.Plan();
  plan.BeginUpdate();
  range.Raw().SetTriggerMode(kTriggerHold);
  plan.SetPoints(kSyncPoints);
  plan.SetSpanFrequency(0);
  plan.SetCenterFrequency(centre);
  plan.SetIFBW(kSyncIfBandwidth);
  plan.EndUpdate();
  const int port = ecal_.RemotePort();
  channel.SetTraceCount(1);
  // The same port as receiver and source makes this the port's reflection, the signal that carries
  // the announcement.
  channel.SetTraceMeasurement(0, kMeasSParameter, port, port);
}

void TRemoteModuleTest::PollDetection() {
  if (ecal_.ProcedureRunning()) return;
  // Stopped before completing, so the poll cannot complete the same detection twice.
  platform::mainLoop().stopTimer(pollTimer_);
  pollTimer_ = 0;
  Complete();
}

void TRemoteModuleTest::Complete() {
  // FinishProcedure stands first in the condition, so it is called whether or not a module was
  // found.
  const bool found = ecal_.FinishProcedure() && detection_ && detection_->modulePort >= 0;
  if (found) {
    const RemoteFrame& frame = detection_->frame;
    busyShown_ = false;
    resultShown_ = true;
    restartEnabled_ = true;
    detectResult_ = TranslateText("Ok");
    serial_ = std::to_string(frame.serial);
    // Module port 0 is shown as A, 1 as B.
    orientation_ = TranslateText("Port ") + static_cast<char>('A' + detection_->modulePort);
    temperature_ = FormatGeneral(ToDisplayTemperature(frame.temperature), 15) + GetTemperatureUnitText();
    stateTime_ = Seconds(frame.dwellMs * 0.001);
    image_ = ReadRemoteImageLabels(frame.serial, frame.dwellMs);
    copyFile_ = TranslateText(image_.imageFound ? "Ok" : "Not Found");
  }
  // Must follow the labels, because it destroys the detection that the frame reference points
  // into.
  RestoreChannel();
  Changed();
}

void TRemoteModuleTest::RestoreChannel() {
  TChannel* channel = channel_;
  channel_ = nullptr;
  detection_.reset();
  // During shut-down only the pointer and the result are dropped; the channel is not touched.
  if (!channel || IsFinalizing()) return;
  try {
    // An abort is caught and logged here, so the lock and the engine's update below are still
    // released.
    channel->Load(*saved_, kSection, kSaveCalDataState);
  } catch (const EAbort& e) {
    std::clog << "orbel: channel settings not restored after the remote detection: " << e.what() << "\n";
  }
  GetTCalData(*channel).SetClearLock(false);
  saved_.reset();
  // The update ends after the settings are loaded, so the engine's update spans the whole
  // detection.
  if (engineUpdating_ && context_ && context_->engine && context_->engine->Engine())
    context_->engine->Engine()->EndUpdate();
  engineUpdating_ = false;
}

}  // namespace orbel
