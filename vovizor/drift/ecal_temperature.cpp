/*
 * Measures a warming module as a state machine driven by a main-loop timer. Run checks the
 * prerequisites and starts the timer; Timer1Timer waits for the start temperature in phase 0 and
 * starts a record per temperature step in phase 1. The coroutine MeasureStep switches and sweeps
 * into record_, and its completion EndStep stores the record and, after the last one, writes the
 * file and enters phase 2. busy_ keeps records from overlapping, and close_ is what ticks, sweeps
 * and completion test in order to stop early.
 */
#include "vovizor/drift/ecal_temperature.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "foundation/abort.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/files/atomic_file.h"
#include "foundation/files/data_folders.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/text/number_text.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "model/stages/correction_tables.h"
#include "vovizor/drift/vovizor_state_files.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/modules/module_forms.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/procedures/module_measurements.h"

namespace orbel {
namespace {

// The texts as the form shows them, misspellings included.
constexpr const char* kNotConnected = "VoviZor Module is not connectd";
constexpr const char* kTooHot = "Start temperature is too high";
constexpr const char* kNoCharacterization = "Characterization is missing";
constexpr const char* kNotCalibrated = "Instrumet is not Calibrated";
constexpr const char* kOrientationError = "Auto-Orientation Error";
constexpr const char* kRangeDiffers = "Frequency Range of Calibration and VoviZor is Different.";
constexpr const char* kNotLinear = "Sweep Type must be linear.";
constexpr const char* kTooManyPoints = "File read error";  // the coefficient dialog's refusal
constexpr const char* kCannotWrite = "Cannot write file: %s";
constexpr const char* kWaitingStart = "Waiting for temperature of test start...";
constexpr const char* kMeasuring = "VoviZor Measurement...";
constexpr const char* kWaitingNext = "Waiting for next temperature...";
constexpr const char* kComplete = "Test complete.";
constexpr const char* kNotWritten = "Data file not written.";

constexpr int kThruState = 3;
constexpr int kCheckState = 6;

// An edit field as the form reads it: the number at its start, 0 when there is none (or it
// is not finite).
double LeadingNumber(const std::string& text) {
  const auto n = ScanNumber(text);
  return n && std::isfinite(n->value) ? n->value : 0.0;
}

// Truncates towards zero, so 401.9 counts as 401. The clamp comes before the cast because
// converting a double outside the range of int is undefined.
int LeadingCount(const std::string& text) {
  const double v = std::trunc(LeadingNumber(text));
  return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

// Rounds to the nearest multiple of step, halves upwards: 19.996 with step 0.01 becomes 2000
// steps, that is 20. The 15 digits hide the binary tail the multiplication can leave.
std::string Rounded(double v, double step) { return FormatGeneral(std::floor(v / step + 0.5) * step, 15); }

// A serial that names a file of the folder and nothing else.
bool SafeFileStem(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
  });
}

// Copies the value as it lies in memory, so the file takes the machine's byte order and the fixed
// widths of the two helpers below, 4 and 8 bytes.
void Append(std::string& bytes, const void* p, std::size_t n) { bytes.append(static_cast<const char*>(p), n); }
void AppendInt(std::string& bytes, std::int32_t v) { Append(bytes, &v, sizeof v); }
void AppendReal(std::string& bytes, double v) { Append(bytes, &v, sizeof v); }

// An entry is its point count, a re/im pair per point and the temperature: 401 points take 4 + 401
// x 16 + 8 = 6428 bytes. An entry without values still writes a count of 0 and its temperature, so
// the entries after it keep their place in the sequence.
void WriteEntry(std::string& bytes, const ThermoEntry& e) {
  AppendInt(bytes, static_cast<std::int32_t>(e.values.size()));
  for (const Complex& c : e.values) {
    AppendReal(bytes, c.re);
    AppendReal(bytes, c.im);
  }
  AppendReal(bytes, e.temperature);
}

}  // namespace

TECalTemperature::TECalTemperature(TECalFrontEnd& ecal, TECalModuleCollection& modules, const AnalyzerContext* context,
                                   platform::SystemClock& clock)
    : ecal_(ecal), modules_(modules), context_(context), clock_(clock) {}

// The timer's callback captures this, so a timer still running, as after an exception out of the
// modal form, must stop before the object goes.
TECalTemperature::~TECalTemperature() {
  if (timer_) platform::mainLoop().stopTimer(timer_);
}

void TECalTemperature::Changed() const {
  if (OnChange) OnChange();
}

// Looks the channel up on each call instead of keeping a pointer across ticks and sweeps. A lookup
// that aborts becomes null, so callers have one case to test.
TChannel* TECalTemperature::ActiveChannel() const {
  if (!context_ || !context_->channels) return nullptr;
  try {
    return &GetActiveChannel(*context_->channels);
  } catch (const EAbort&) {
    return nullptr;
  }
}

bool TECalTemperature::ModulePresent() const { return ecal_.IsModulePresent(); }

// A failed reading becomes an empty result, which callers treat differently: Run refuses, a tick
// is merely skipped, and a sweep fails its record.
std::optional<double> TECalTemperature::Temperature() {
  try {
    return ecal_.ReadTemperature();
  } catch (const EAbort&) {
    return std::nullopt;
  }
}

// Runs once in Run and again when the first record is due, because the fields stay editable while
// the module warms up to the start. The point count is tested before the plan is touched, so a
// refusal leaves the plan as it was.
bool TECalTemperature::ApplyEdits() {
  TChannel* channel = ActiveChannel();
  if (!channel) return false;
  const int points = LeadingCount(edPoints);
  // Hours of warming must not end in a file the coefficient dialog refuses.
  if (points > kThermoMaxPoints) {
    ShowErrorBox(TranslateText(kTooManyPoints));
    return false;
  }
  TStimulusRange& plan = channel->ScanRange->Plan();
  plan.BeginUpdate();
  plan.SetIFBW(LeadingNumber(edIFBW));
  plan.SetPoints(points);
  plan.EndUpdate();
  return true;
}

void TECalTemperature::Run(ECalFormPresenter* forms) {
  phase_ = 0;
  const auto refuse = [](const char* text) { ShowErrorBox(TranslateText(text)); };
  TChannel* channel = ActiveChannel();
  if (!ModulePresent() || !channel) return refuse(kNotConnected);
  const std::optional<double> t = Temperature();
  // The first record belongs to the moment the warming module reaches the start temperature, so it
  // must begin at or below it. Exactly 15.0 passes, and the first tick that reads it starts the
  // record.
  if (!t || *t > kStartTemperature) return refuse(kTooHot);
  serial_ = ecal_.GetBackupFileName();
  // The serial becomes the data file's name, so an empty one or one with other characters is
  // refused now, before the long warming, and not at the write.
  if (!SafeFileStem(serial_)) {
    return ShowErrorBox(TranslateWithName(kCannotWrite, serial_ + ".dat"));
  }
  ecal_.SetCharacterization(0);
  ecal_.SetForceUnknThru(false);
  ecal_.SetAutoOrientation(true);
  channel->SetTraceCount(4);
  if (!ApplyEdits()) return;
  editsEnabled_ = true;
  std::vector<double> characterization;
  if (!ecal_.GetCharacterizationFrequencies(0, characterization) || characterization.empty())
    return refuse(kNoCharacterization);
  TScanRange& range = *channel->ScanRange;
  const TCorrRange* table = range.Corrections().GetInterpolatedCorrection(0, 0);
  if (!table || table->Method() != CalMethod::TwoPort) return refuse(kNotCalibrated);
  if (!ecal_.RunAutoOrientation()) return refuse(kOrientationError);
  const TStimulusRange& plan = range.Plan();
  // The comparison is exact, so the smallest difference at either end brings the warning, but the
  // run goes on. front() and back() are valid because an empty list was refused above.
  if (plan.FrequencyStart != characterization.front() || plan.FrequencyStop != characterization.back())
    ShowWarningBox(TranslateText(kRangeDiffers));
  if (plan.SweepType != kSweepLin) return refuse(kNotLinear);

  // Records and close state are reset before the timer starts, since the ticks and the cancel test
  // below read close_.
  records_.clear();
  close_ = ThermoFormClose::Open;
  setting_.modules = &modules_;
  setting_.slot = ecal_.SelectedModule();
  setting_.calMeasure = context_ ? context_->calMeasure : nullptr;
  setting_.engine = context_ ? context_->engine : nullptr;
  setting_.cancelled = [this] {
    return close_ != ThermoFormClose::Open || !ModulePresent() || ecal_.ProcedureCancelled();
  };
  setting_.recheck = [this] { runner_.PostRecheck(); };
  setting_.status = &ecal_.StatusCell();
  timer_ = platform::mainLoop().startPeriodic(kTick, [this] { Timer1Timer(); });
  // The form is modal: ticks, records and the file write all happen inside this call. Without a
  // presenter the timer is stopped again at once. The box about a lost module waits until the form
  // has returned.
  if (forms) forms->RunECalTemperature(*this);
  platform::mainLoop().stopTimer(timer_);
  timer_ = 0;
  if (close_ == ThermoFormClose::Abort) refuse(kNotConnected);
}

// The first reason wins: a later call with another one returns at once, so OnClose runs once per
// run. close_ must be set before the recheck is posted, or the waiting step would find nothing to
// stop for.
void TECalTemperature::Close(ThermoFormClose how) {
  if (close_ != ThermoFormClose::Open) return;
  close_ = how;
  // A record being measured ends at its next wait, the cancel test of its steps.
  runner_.PostRecheck();
  Changed();
  if (OnClose) OnClose();
}

void TECalTemperature::CancelClick() { Close(ThermoFormClose::Cancel); }

void TECalTemperature::Timer1Timer() {
  if (close_ != ThermoFormClose::Open) return;
  if (!ModulePresent()) return Close(ThermoFormClose::Abort);
  const platform::LocalDateTime now = clock_.Now();
  // A module procedure started before the form (a remote one) ends before a record starts.
  if (!busy_ && (ecal_.ProcedureRunning() || ecal_.LockHeld())) return;
  const std::optional<double> t = Temperature();
  if (!t) return;
  temperatureText_ = Rounded(*t, 0.01) + "°C";
  if (phase_ == 0) {
    processText_ = TranslateText(kWaitingStart);
    timerText_ = "00:00:00";
    maxSpeedText_ = minSpeedText_ = "N/A";
    if (*t >= kStartTemperature) {
      phase_ = 1;
      // The first reading at or above the start becomes the base for the next step and the first
      // rate. The two rates start at opposite extremes so that the first real rate replaces both;
      // a run whose first record is also its last writes them unchanged.
      startTemperature_ = lastTemperature_ = *t;
      startTime_ = lastTime_ = now;
      lowestRate_ = 1000000;
      highestRate_ = 0;
      if (!ApplyEdits()) {
        Changed();
        return Close(ThermoFormClose::Cancel);
      }
      editsEnabled_ = false;
      StartStep(*t >= kEndTemperature);
    }
    return Changed();
  }
  if (phase_ == 1) {
    timerText_ = FormatDuration(StampSeconds(now) - StampSeconds(startTime_));
    processText_ = TranslateText(busy_ ? kMeasuring : kWaitingNext);
    // The step counts from the reading that started the previous record, not from whole degrees:
    // after 15.3 the next is due at 16.3. Reaching 30 forces the last record even on a smaller
    // rise, such as 29.4 to 30.0. Warming that passes several degrees during a record leads to one
    // record, not several.
    if (!busy_ && (*t - lastTemperature_ >= kTemperatureStep || *t >= kEndTemperature)) {
      // Two readings within one second of the clock give no rate.
      const long long seconds = StampSeconds(now) - StampSeconds(lastTime_);
      if (seconds > 0) {
        // Seconds become hours, so 1 °C in 360 s is 1 / 0.1 = 10 °C/h.
        const double rate = (*t - lastTemperature_) / (static_cast<double>(seconds) / 3600.0);
        lowestRate_ = std::min(lowestRate_, rate);
        highestRate_ = std::max(highestRate_, rate);
        minSpeedText_ = Rounded(lowestRate_, 0.1) + " °C/h";
        maxSpeedText_ = Rounded(highestRate_, 0.1) + " °C/h";
      }
      lastTemperature_ = *t;
      lastTime_ = now;
      StartStep(*t >= kEndTemperature);
    }
  }
  Changed();
}

// busy_ is raised before the runner starts, so the completion is what lowers it, however soon it
// comes. The record is emptied first, so blocks the module type lacks stay unmeasured.
void TECalTemperature::StartStep(bool last) {
  busy_ = true;
  processText_ = TranslateText(kMeasuring);
  record_ = ThermoStepRecord{};
  runner_.Start(MeasureStep(), [this, last] { EndStep(runner_.Result(), last); });
}

// The order of the tests picks the outcome: a form already closed drops the record silently, a
// vanished module closes as Abort, and another failure closes as Cancel.
void TECalTemperature::EndStep(bool ok, bool last) {
  busy_ = false;
  if (close_ != ThermoFormClose::Open) return;
  if (!ModulePresent()) return Close(ThermoFormClose::Abort);
  if (!ok) return Close(ThermoFormClose::Cancel);
  records_.push_back(std::move(record_));
  if (last) {
    // Phase 2 starts no more records, whether or not the file was written; ticks only refresh the
    // temperature until the form is closed.
    phase_ = 2;
    processText_ = TranslateText(WriteDataFile() ? kComplete : kNotWritten);
  } else {
    processText_ = TranslateText(kWaitingNext);
  }
  Changed();
}

// The numbers are indexes into the record, listed as AA, BA, BB, AB. A one-port standard fills AA
// or BB only. For the thru, BB goes to 9 and AB to 8, so the blocks lie in the order AA, BA, AB,
// BB. WriteDataFile writes by index, so changing a number here changes the file's layout.
std::vector<TECalTemperature::Sweep> TECalTemperature::RecordSweeps(int type) {
  std::vector<Sweep> steps = {
      {ShortStateForPort(type, 0), {0, -1, -1, -1}}, {ShortStateForPort(type, 1), {-1, -1, 1, -1}},
      {OpenStateForPort(type, 0), {2, -1, -1, -1}},  {OpenStateForPort(type, 1), {-1, -1, 3, -1}},
      {LoadStateForPort(type, 0), {4, -1, -1, -1}},  {LoadStateForPort(type, 1), {-1, -1, 5, -1}},
      {kThruState, {6, 7, 9, 8}},                    {kCheckState, {10, 11, 13, 12}},
  };
  if (ThermoFileHasLoad2(type)) {
    steps.push_back({Load2StateForPort(type, 0), {kThermoLoad2Block, -1, -1, -1}});
    steps.push_back({Load2StateForPort(type, 1), {-1, -1, kThermoLoad2Block + 1, -1}});
  }
  if (ThermoFileHasOpen2(type)) {
    steps.push_back({Open2StateForPort(type, 0), {kThermoOpen2Block, -1, -1, -1}});
    steps.push_back({Open2StateForPort(type, 1), {-1, -1, kThermoOpen2Block + 1, -1}});
  }
  return steps;
}

ProcedureTask<bool> TECalTemperature::MeasureStep() {
  // The record holds the front end's procedure lock, as the module procedures do: no other
  // one (a remote VoviZor) starts while it switches and sweeps.
  ecal_.BeginProcedureLock(TranslateText(kCaption), "");
  // The guard ends the lock on every way out, also when a switch or sweep fails and the record
  // stops early.
  ProcedureGuard lock([this] { ecal_.EndProcedureLock(); });
  const std::vector<Sweep> steps = RecordSweeps(ecal_.GetModuleType());
  for (const Sweep& step : steps) {
    const bool switched = co_await SetModuleStateCancellable(setting_, step.state);
    if (!switched) co_return false;
    const bool measured = co_await MeasureParameters(step.entries);
    if (!measured) co_return false;
  }
  co_return true;
}

// entries is taken by value because the coroutine suspends during the sweep and must own what it
// reads afterwards. One temperature, read before the sweep, is stored with each entry it fills.
ProcedureTask<bool> TECalTemperature::MeasureParameters(std::array<int, 4> entries) {
  TChannel* channel = ActiveChannel();
  const std::optional<double> t = Temperature();
  if (!channel || !t) co_return false;
  // Analyzer port 1 faces module port A unless the orientation puts a higher module port there.
  const int a = ecal_.GetOrientation(0) > ecal_.GetOrientation(1) ? 1 : 0, b = 1 - a;
  // (receiver, source) of AA, BA, BB, AB; the traces in the order AA, BA, AB, BB.
  const std::array<std::array<int, 2>, 4> paths{{{a, a}, {b, a}, {b, b}, {a, b}}};
  static constexpr std::array<int, 4> kTraceOrder{0, 1, 3, 2};
  int traces = 0;
  // Traces are numbered without gaps, whatever entries are wanted: a standard on port B alone
  // passes only k = 2 and becomes trace 0, while the thru uses four traces with AB as the third.
  // With a = 1, AA is measured with receiver and source at index 1.
  for (int k : kTraceOrder)
    if (entries[static_cast<std::size_t>(k)] >= 0) {
      const auto& p = paths[static_cast<std::size_t>(k)];
      channel->SetTraceMeasurement(traces++, kMeasSParameter, p[0], p[1]);
    }
  channel->SetTraceCount(traces);
  TScanRange& range = *channel->ScanRange;
  const bool swept = co_await RunModuleSweep(setting_, range);
  // The form may have closed or the module gone while the sweep was awaited; its data are then not
  // stored.
  if (!swept || close_ != ThermoFormClose::Open || !ModulePresent()) co_return false;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    if (entries[k] < 0) continue;
    ThermoEntry& e = record_[static_cast<std::size_t>(entries[k])];
    CopyCorrectedParameter(range, e.values, paths[k][0], paths[k][1]);
    e.temperature = *t;
    e.measured = true;
  }
  co_return true;
}

bool TECalTemperature::WriteDataFile() {
  std::string path = serial_ + ".dat";
  try {
    path = GetDataFilePath(DataFolder::VoviZorTemperature, serial_, ".dat", true);
  } catch (const EAbort&) {
    // The folder could not be made: the write below fails and says so.
  }
  TChannel* channel = ActiveChannel();
  const int type = ecal_.GetModuleType();
  std::string bytes;
  // The header is the record count and four reals, 4 + 4 x 8 = 36 bytes: start and stop frequency,
  // then lowest and highest rate.
  AppendInt(bytes, static_cast<std::int32_t>(records_.size()));
  AppendReal(bytes, channel ? channel->ScanRange->Plan().FrequencyStart : 0.0);
  AppendReal(bytes, channel ? channel->ScanRange->Plan().FrequencyStop : 0.0);
  AppendReal(bytes, lowestRate_);
  AppendReal(bytes, highestRate_);
  // The main blocks of all records come first; the optional load and open blocks follow in a
  // second pass, again record by record. The main part therefore has the same layout for each
  // module type.
  for (const ThermoStepRecord& r : records_)
    for (int e = 0; e < kThermoMainBlocks; ++e) WriteEntry(bytes, r[static_cast<std::size_t>(e)]);
  for (const ThermoStepRecord& r : records_) {
    if (ThermoFileHasLoad2(type))
      for (int e = kThermoLoad2Block; e < kThermoLoad2Block + 2; ++e) WriteEntry(bytes, r[static_cast<std::size_t>(e)]);
    if (ThermoFileHasOpen2(type))
      for (int e = kThermoOpen2Block; e < kThermoOpen2Block + 2; ++e) WriteEntry(bytes, r[static_cast<std::size_t>(e)]);
  }
  // The result is tested as an error: a value that converts to false means the file was written.
  if (!WriteFileAtomic(path, bytes)) return true;
  ShowErrorBox(TranslateWithName(kCannotWrite, path));
  return false;
}

}  // namespace orbel
