/*
 * Lists points that stand out of the transmission traces over many random sweeps. A start handler
 * runs its steps through Guarded: CalibrateThru for the high level only, then a set-up, then
 * RunSearch, which repeats a random sweep, a wait and CheckSpurs on both traces until stop_ is
 * set. RunSearch blocks inside its handler while pumping messages, so the stop button, the stop
 * timers and Close act on it from nested handlers. stop_ ends the search and result_ ends the
 * showing. CheckSpurs passes its finds to AddSpurRow, and SelectRow reads such a row back into a
 * sweep.
 */
#include "service/needle_test.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "calkit/cal_measure.h"
#include "calsolve/apply/apply_calibration.h"
#include "calsolve/calibration_record.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "foundation/text/text_format.h"
#include "foundation/waits/waits.h"
#include "instrument/analyzer_context.h"
#include "instrument/session_operations.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "service/service_forms.h"
#include "sweep/scanner/scanner.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel {

namespace {

constexpr double kSpurMHz = 1e6;
constexpr double kSpurHighLevelMeanMin = -3, kSpurLowLevelMeanMax = -75;
constexpr double kSpurCalibrationIfbw = 1000;
// Used when the IFBW edit holds no readable number; the texts the edits start with are set in the
// constructor.
constexpr double kSpurHighDefaultIfbw = 1000, kSpurLowDefaultIfbw = 3000;
constexpr double kSpurHighScaleDiv = 0.01, kSpurHighRefValue = 0, kSpurLowScaleDiv = 10, kSpurLowRefValue = -100;
constexpr double kSpurHighMaxPoints = 1601, kSpurHighMinPoints = 3, kSpurLowMaxPoints = 10001, kSpurLowMinPoints = 201;
constexpr double kSpurLowMaxSpan = 1e9;
constexpr int kSpurFullSweepPoints = 1601;
// 2^31 - 1, the largest value left after Random drops one bit of a 32-bit number, so the quotient
// can reach exactly 1.
constexpr double kSpurRandomMax = 2147483647.0;
constexpr int kSpurLevelDigits = 4, kSpurMHzDigits = 11;
constexpr int kSpurSweepLinear = 0;
constexpr int kSpurLogMagFormat = 0;

bool SpurLowFrequencyFamily(int family) { return family == 5 || family == 6 || family == 9 || family == 14; }

}  // namespace

// r = 0 gives b and r = 1 gives a, so callers pass the upper limit first.
double RandomBetween(double a, double b, double r) { return b + (a - b) * r; }

// With the low-level limits and r giving 0.5, 0, 1: points = 201 + 9800 x 0.5 = 5101, the centre
// falls on begin and the span is 1 GHz. The lower half is cut off, which leaves begin to begin +
// 500 MHz.
SpurSweep RandomSpurSweep(double begin, double end, double maxPoints, double minPoints, double maxSpan,
                          const std::function<double()>& r) {
  SpurSweep s;
  // The order of the three r() calls is part of the result: with a fixed seed, swapping them would
  // give other sweeps.
  s.points = TruncSaturated<int>(RandomBetween(maxPoints, minPoints, r()));
  const double centre = RandomBetween(end, begin, r());
  const double span = RandomBetween(maxSpan, 0, r());
  s.start = std::max(begin, centre - span / 2);
  s.stop = std::min(end, centre + span / 2);
  return s;
}

// True means the trace could be judged, even when no spur was found; an empty trace gives false.
// For high-level values 0, 0, 0, 0.04 the mean is 0.01 and the deviations are 0.01 three times and
// 0.03, so a threshold of 0.02 reports index 3 alone.
bool FindSpurs(std::span<const double> values, bool highLevel, double threshold, std::vector<SpurPoint>& spurs) {
  spurs.clear();
  if (values.empty()) return false;
  const double mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
  // A NaN mean (a trace without data) fails either band.
  if (highLevel ? !(mean >= kSpurHighLevelMeanMin) : !(mean <= kSpurLowLevelMeanMax)) return false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    double e = values[i] - mean;
    // The low-level search keeps the sign, so a dip below the noise floor is not counted.
    if (highLevel) e = std::abs(e);
    if (e > threshold) spurs.push_back({static_cast<int>(i), e});
  }
  return true;
}

// The engine's own device comes before the installed one. With neither, the end frequency edit
// becomes 0 and the other edits take the defaults of the families outside the low-frequency group.
TNeedleTest::TNeedleTest(const AnalyzerContext* session) : session_(session) {
  TScanner* engine = SessionScanner(session_);
  const TDevice* device = engine ? &engine->Device() : TDevice::Installed() ? &TDevice::Instance() : nullptr;
  const bool low = device && SpurLowFrequencyFamily(device->HardwareFamily);
  edits_[edHLevel] = low ? "0.03" : "0.01";
  edits_[edLLevel] = "15";
  edits_[edFbeg] = low ? "16" : "22";
  edits_[edFend] = FormatGeneral(device ? device->MaxFrequency / kSpurMHz : 0.0, 15);
  edits_[edHL_IFBW] = low ? "300000" : "10000";
  edits_[edLL_IFBW] = "3000";
}

// A running timer's callback holds this form and the address of one of its id fields, so none may
// outlive the form.
TNeedleTest::~TNeedleTest() {
  StopTimer(startTimer1_);
  StopTimer(stopTimer1_);
  StopTimer(startTimer2_);
  StopTimer(stopTimer2_);
}

const char* TNeedleTest::EditLabel(Edit edit) {
  static constexpr const char* kLabels[kEditCount] = {
      "High level treshold, dB: ", "Low level treshold, dB: ", "Begin Frequency, MHz: ",
      "End Frequency, MHz: ",      "High level IFBW, Hz: ",    "Low level IFBW, Hz: "};
  return kLabels[edit];
}

const TNeedleTest::Row& TNeedleTest::ColumnTitles() {
  static const Row titles{"", "Level", "Frequency", "Start, MHz", "Stop, MHz", "Points"};
  return titles;
}

const std::array<int, TNeedleTest::kColumns>& TNeedleTest::ColumnWidths() {
  static constexpr std::array<int, kColumns> widths{40, 65, 111, 123, 125, 77};
  return widths;
}

void TNeedleTest::SetEditText(Edit edit, std::string text) {
  edits_[edit] = std::move(text);
  Changed();
}

void TNeedleTest::Changed() const {
  if (view_) view_();
}

// The first result stays: a Cancel that follows the stop timer's OK changes nothing, though it
// still sets stop_.
void TNeedleTest::Close(ModalResult result) {
  stop_ = true;
  if (!result_) result_ = result;
  Changed();
}

void TNeedleTest::ExitClick() { Close(ModalResult::Cancel); }

void ShowNeedleTestWindowless(TNeedleTest& form) {
  // No window: the loop runs while something is pending; a form left open then, which no user
  // can close, ends with Cancel.
  while (!form.Result() && (form.TimerPending() || form.Searching())) PumpMessagesWait(1000);
  // Without effect when a result is already there, as Close keeps the first one.
  form.Close(ModalResult::Cancel);
}

void ServiceFormPresenter::ShowNeedleTest(TNeedleTest& form) { ShowNeedleTestWindowless(form); }

ModalResult TNeedleTest::ShowModal(ServiceFormPresenter* presenter) {
  // Results of an earlier showing must go first, because Close would keep the old one and
  // RunSearch would refuse to start.
  result_.reset();
  finalized_ = nullptr;
  if (presenter)
    presenter->ShowNeedleTest(*this);
  else
    ShowNeedleTestWindowless(*this);
  // Search and timers are ended before the stored exception is raised, so both ways out leave
  // nothing running on the form.
  stop_ = true;
  StopTimer(startTimer1_);
  StopTimer(stopTimer1_);
  StopTimer(startTimer2_);
  StopTimer(stopTimer2_);
  if (std::exception_ptr error = std::exchange(finalized_, nullptr)) std::rethrow_exception(error);
  return result_.value_or(ModalResult::Cancel);
}

// The start timer is set before the form is shown: its pending id is what keeps the windowless
// loop from ending at once. A time of zero or less becomes 1 ms.
ModalResult TNeedleTest::RunTimed(int ms, ServiceFormPresenter* presenter) {
  stopInterval1_ = std::chrono::milliseconds(std::max(ms, 1));
  StartTimer(startTimer1_, kStartInterval, &TNeedleTest::StartTimer1Timer);
  return ShowModal(presenter);
}

void TNeedleTest::ClearResults() {
  rows_.clear();
  spurCount_ = 0;
  Changed();
}

// The id is kept in the member passed by reference, and the callback clears that member through
// its address. It is cleared before the handler runs, so TimerPending counts only timers still
// waiting and the handler may start the same timer again.
void TNeedleTest::StartTimer(platform::TimerId& id, std::chrono::milliseconds interval, Handler handler) {
  StopTimer(id);
  platform::TimerId* slot = &id;
  id = platform::mainLoop().startTimer(interval, [this, slot, handler] {
    *slot = 0;
    (this->*handler)();
  });
}

void TNeedleTest::StopTimer(platform::TimerId& id) {
  if (id == 0) return;
  // The main loop may already be gone when the form is destroyed; the id is cleared either way.
  if (platform::hasMainLoop()) platform::mainLoop().stopTimer(id);
  id = 0;
}

void TNeedleTest::Guarded(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    // Set before the box is shown, so the form already reads as not searching while the user looks
    // at the error.
    stop_ = true;
    if (IsFinalizing()) {
      // Nothing may cross the loop that runs the handler: ShowModal raises it again.
      finalized_ = std::current_exception();
      Close(ModalResult::Cancel);
      return;
    }
    ShowErrorBox(e.what());
    Changed();
  }
}

// Looks the active channel up anew at each call. Code that has pumped messages must call it again
// instead of keeping a pointer, since a handler may have changed the channels. Null without an
// engine.
TChannel* TNeedleTest::Channel() const {
  if (!SessionScanner(session_)) return nullptr;
  return &GetActiveChannel(SessionChannels(session_));
}

// Shifting right by one leaves 31 bits, which gives a number from 0 to 1 with both ends possible.
double TNeedleTest::Random() { return static_cast<double>(generator_() >> 1) / kSpurRandomMax; }

// Runs at the end of every set-up, so with a fixed seed each search goes through the same series
// of sweeps.
void TNeedleTest::Seed() {
  generator_.seed(seed_ ? *seed_
                        : static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

// Takes stop before start. The changes are grouped in one update, and the values are read back
// after it, so that the result rows name the sweep the range accepted and not the one asked for.
void TNeedleTest::SetSweep(int points, double stop, double start) {
  TChannel* channel = Channel();
  if (!channel) return;
  TStimulusRange& plan = channel->ScanRange->Plan();
  plan.BeginUpdate();
  plan.SetSweepType(kSpurSweepLinear);
  plan.SetStartFrequency(start);
  plan.SetStopFrequency(stop);
  plan.SetPoints(points);
  plan.EndUpdate();
  start_ = plan.FrequencyStart;
  stop_Hz_ = plan.FrequencyStop;
  points_ = plan.Points;
}

// Measures and applies a thru response for each direction, receiver 1 from source 0 and then the
// reverse, on the channel's present sweep; the caller therefore chooses the span covered. False
// when a measurement does not start or ends with an outcome set, and the callers then skip the
// search.
bool TNeedleTest::CalibrateThru() {
  TChannel* channel = Channel();
  if (!channel || !session_ || !session_->calMeasure) return false;
  // Stays in force after the calibration, so the set-up with the search's own IFBW has to come
  // later.
  channel->ScanRange->Plan().SetIFBW(kSpurCalibrationIfbw);
  CalMeasureState& state = *session_->calMeasure;
  for (const auto& [receiver, source] : {std::pair{1, 0}, std::pair{0, 1}}) {
    CalStandardRequest request;
    request.stdClass = kCalThru;
    request.receiver = receiver;
    request.source = source;
    const std::uint64_t number = MeasureCalStandard(state, *Channel(), request);
    if (number == 0) return false;
    WaitCalMeasurement(state, number);
    if (CalMeasurementOutcome(state, number)) return false;
    // The wait ran other handlers: the active channel is taken again.
    TChannel& measured = *Channel();
    ApplyCalibration(CalibrationRecordOf(measured), measured, CalMethod::ResponseThru, {receiver, source}, true);
  }
  return true;
}

// Trace 0 becomes S21 and trace 1 S12, both in log magnitude: CheckSpurs takes their formatted
// values as dB.
void TNeedleTest::Setup(double scaleDiv, double refValue, Edit ifbw, double defaultIfbw) {
  TChannel* channel = Channel();
  if (!channel) return;
  channel->SetTraceCount(2);
  for (const auto& [trace, receiver, source] : {std::tuple{0, 1, 0}, std::tuple{1, 0, 1}}) {
    TTrace& t = GetActiveChannelTrace(SessionChannels(session_), trace);
    t.SetMeasParameter(kMeasSParameter, receiver, source);
    t.Scales().SetFormat(kSpurLogMagFormat);
    t.Scales().SetScaleDiv(scaleDiv);
    t.Scales().SetRefValue(refValue);
  }
  channel->ScanRange->Plan().SetIFBW(StrToFloatTolerant(edits_[ifbw], defaultIfbw));
  Seed();
}

void TNeedleTest::SetupHighLevel() { Setup(kSpurHighScaleDiv, kSpurHighRefValue, edHL_IFBW, kSpurHighDefaultIfbw); }

void TNeedleTest::SetupLowLevel() { Setup(kSpurLowScaleDiv, kSpurLowRefValue, edLL_IFBW, kSpurLowDefaultIfbw); }

void TNeedleTest::SetRandomHighLevelSweep() {
  // The edits are read again for every sweep, so a change made during a search counts from the
  // next one. Text that is no number raises, which leaves RunSearch and ends in Guarded.
  const double begin = StrToFloatStrict(edits_[edFbeg]) * kSpurMHz, end = StrToFloatStrict(edits_[edFend]) * kSpurMHz;
  const SpurSweep s =
      RandomSpurSweep(begin, end, kSpurHighMaxPoints, kSpurHighMinPoints, end - begin, [this] { return Random(); });
  SetSweep(s.points, s.stop, s.start);
}

void TNeedleTest::SetRandomLowLevelSweep() {
  const double begin = StrToFloatStrict(edits_[edFbeg]) * kSpurMHz, end = StrToFloatStrict(edits_[edFend]) * kSpurMHz;
  // The span is capped at 1 GHz whatever the edited range, which keeps the points close together:
  // 5 MHz apart at worst, with 201 points over the full span.
  const SpurSweep s = RandomSpurSweep(begin, end, kSpurLowMaxPoints, kSpurLowMinPoints, kSpurLowMaxSpan, [this] { return Random(); });
  SetSweep(s.points, s.stop, s.start);
}

// False without a channel or when the trace's mean is outside the band; a trace without spurs
// gives true.
bool TNeedleTest::CheckSpurs(int trace, bool highLevel, double threshold) {
  if (!Channel()) return false;
  const TTrace& t = GetActiveChannelTrace(SessionChannels(session_), trace);
  values_.resize(static_cast<std::size_t>(std::max(t.PointCount(), 0)));
  for (std::size_t i = 0; i < values_.size(); ++i) values_[i] = t.GetFormattedValue(static_cast<int>(i)).first;
  if (!FindSpurs(values_, highLevel, threshold, spurs_)) return false;
  const TScanRange& range = *Channel()->ScanRange;
  for (const SpurPoint& s : spurs_) AddSpurRow(range.Plan().GetPointFrequency(s.index), s.level);
  return true;
}

// The count goes on past the row limit: spur 10001 raises it but adds no row. Columns 3 to 5 must
// remain plain numbers (MHz, MHz, points), because SelectRow parses them.
void TNeedleTest::AddSpurRow(double frequency, double level) {
  ++spurCount_;
  if (static_cast<int>(rows_.size()) < kMaxRows) {
    rows_.push_back(Row{FormatInt(spurCount_), Str_Mult(RoundToSignificant(kSpurLevelDigits, level)) + "dB",
                        Str_Mult(frequency) + "Hz", FormatGeneral(start_ / kSpurMHz, kSpurMHzDigits),
                        FormatGeneral(stop_Hz_ / kSpurMHz, kSpurMHzDigits), FormatInt(points_)});
  }
  Changed();
}

void TNeedleTest::RunSearch(bool highLevel) {
  TChannel* channel = Channel();
  if (!channel) return;
  // Read once for the whole search, unlike the frequency edits.
  const double threshold = StrToFloatOrZero(edits_[highLevel ? edHLevel : edLLevel]);
  // A form already closed (a timed run whose time ended during the thru calibration) starts no
  // search: nothing would be left to stop it.
  if (result_) return;
  stop_ = false;
  Changed();
  // Puts the trigger back to continuous and clears the search state on every way out, an exception
  // from a bad edit included.
  struct Continuous {
    TNeedleTest& form;
    ~Continuous() {
      if (TChannel* c = form.Channel()) c->ScanRange->Raw().SetTriggerMode(kTriggerContinuous);
      form.stop_ = true;
      form.Changed();
    }
  } continuous{*this};
  while (!stop_) {
    if (highLevel)
      SetRandomHighLevelSweep();
    else
      SetRandomLowLevelSweep();
    // A single sweep is finished when the trigger mode falls back to hold. The wait below pumps
    // messages, and that is where a stop click or the stop timer gets its turn.
    Channel()->ScanRange->Raw().SetTriggerMode(kTriggerSingle);
    while (!stop_ && Channel()->ScanRange->Raw().TriggerMode != kTriggerHold) PumpMessagesWait(1000);
    // The sweep may be incomplete after a stop, so its points are not checked.
    if (stop_) break;
    // The traces take the sweep's last points only when asked (the display's tick does it).
    Channel()->ScanRange->ProcessReadyPoints();
    // Trace 1 is not looked at when trace 0 fails; rows already added from trace 0 stay in the
    // list.
    if (!CheckSpurs(0, highLevel, threshold) || !CheckSpurs(1, highLevel, threshold)) {
      stop_ = true;
      ShowMessageBoxT(highLevel ? "High Level Spur Test Error" : "Low Level Spur Test Error",
                      highLevel ? "High Level Spur Test" : "Low Level Spur Test", MB_OK);
    }
  }
}

void TNeedleTest::RunHighLevelSearch() { RunSearch(true); }

void TNeedleTest::RunLowLevelSearch() { RunSearch(false); }

void TNeedleTest::btHLStartClick() {
  Guarded([this] {
    // The thru is measured over the full edited range, so that the random sweeps drawn from that
    // range lie within the calibrated span.
    SetSweep(kSpurFullSweepPoints, StrToFloatStrict(edits_[edFend]) * kSpurMHz, StrToFloatStrict(edits_[edFbeg]) * kSpurMHz);
    if (!CalibrateThru()) return;
    SetupHighLevel();
    RunHighLevelSearch();
  });
}

void TNeedleTest::btLLStartClick() {
  Guarded([this] {
    SetupLowLevel();
    RunLowLevelSearch();
  });
}

// Ignored while a search runs, as the search sets the sweep itself. The sweep comes from the row's
// rounded texts, and a point count that is not finite is passed on as 0.
void TNeedleTest::SelectRow(int row) {
  if (!stop_ || row < 0 || row >= static_cast<int>(rows_.size()) || rows_[static_cast<std::size_t>(row)][0].empty())
    return;
  const Row& r = rows_[static_cast<std::size_t>(row)];
  const double points = StrToFloatOrZero(r[5]);
  SetSweep(std::isfinite(points) ? TruncSaturated<int>(points) : 0, StrToFloatOrZero(r[4]) * kSpurMHz,
           StrToFloatOrZero(r[3]) * kSpurMHz);
}

void TNeedleTest::StartTimer1Timer() {
  Guarded([this] {
    if (!CalibrateThru()) return;
    // The run's time is the search's: started before the calibration, a calibration as long as the
    // run left no search at all, and the run still read as a clean one of no spurs.
    StartTimer(stopTimer1_, stopInterval1_, &TNeedleTest::StopTimer1Timer);
    SetupHighLevel();
    RunHighLevelSearch();
  });
  // Only the stop timer's end is a timed search that ran its time: a failed calibration, the
  // error box or "Stop Search" must not read as a clean run of no spurs.
  if (!result_) Close(ModalResult::Cancel);
}

// Runs nested in the search's message wait: it sets OK and stop_, the search then returns, and the
// start handler finds a result and adds no Cancel.
void TNeedleTest::StopTimer1Timer() { Close(ModalResult::Ok); }

void TNeedleTest::StartTimer2Timer() {
  // No calibration comes first here, so the time can start ahead of the set-up.
  StartTimer(stopTimer2_, stopInterval2_, &TNeedleTest::StopTimer2Timer);
  Guarded([this] {
    SetupLowLevel();
    RunLowLevelSearch();
  });
  if (!result_) Close(ModalResult::Cancel);
}

void TNeedleTest::StopTimer2Timer() { Close(ModalResult::Ok); }

}  // namespace orbel
