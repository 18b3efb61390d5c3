/*
 * Repeats a pair of VoviZor runs at a set period, without and then with thermal compensation, and
 * saves the analyzer state after each. Timer1Timer moves stage_ from Idle, the countdown, through
 * Uncompensated and Compensated back to Idle. One front-end lock spans the pair, and a failed
 * start, run or save ends the series through Close.
 */
#include "vovizor/drift/vovizor_save.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "foundation/abort.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/files/data_folders.h"
#include "foundation/localisation/translate_hook.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/scan_range_settings.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "vovizor/drift/vovizor_state_files.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/modules/module_forms.h"

namespace orbel {
namespace {

// The period field as the form reads it: blanks, a sign and digits, anything after ignored,
// no digits 0; held within a few thousand years of minutes.
long long PeriodMinutes(const std::string& text) {
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  long long v = 0;
  // Digits stop being taken once v reaches 10^9, so the result stays below 10^10 and its later
  // product with 60 fits. "15 min" reads as 15.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && v < 1'000'000'000; ++i) v = v * 10 + (text[i] - '0');
  return negative ? -v : v;
}

// The state folder's "ThermComp" subfolder (made when missing) and the run's name in it.
std::string ThermCompStatePath(const platform::LocalDateTime& t) {
  const std::filesystem::path folder = std::filesystem::path(GetDataFolder(DataFolder::State, true)) / kThermCompFolder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return (folder / (VoviZorStateName(t) + ".sta")).string();
}

}  // namespace

TVoviZorSave::TVoviZorSave(TECalFrontEnd& ecal, TAnalyzer& analyzer, const AnalyzerContext* context,
                           platform::SystemClock& clock)
    : ecal_(ecal), analyzer_(analyzer), context_(context), clock_(clock) {}

TVoviZorSave::~TVoviZorSave() {
  if (timer_) platform::mainLoop().stopTimer(timer_);
  ReleaseLock();
}

// lockHeld_ pairs each begin with one end, although a tick, Close and the destructor may each ask
// for the release.
void TVoviZorSave::HoldLock() {
  if (lockHeld_) return;
  ecal_.BeginProcedureLock(TranslateText(kCaption), "");
  lockHeld_ = true;
}

void TVoviZorSave::ReleaseLock() {
  if (!lockHeld_) return;
  lockHeld_ = false;
  ecal_.EndProcedureLock();
}

void TVoviZorSave::Changed() const {
  if (OnChange) OnChange();
}

void TVoviZorSave::Run(ECalFormPresenter* forms) {
  // The first run is due at once; later ones count from this time.
  nextRun_ = StampSeconds(clock_.Now());
  runs_ = 0;
  closed_ = false;
  timer_ = platform::mainLoop().startPeriodic(kTick, [this] { Timer1Timer(); });
  if (forms) forms->RunVoviZorSave(*this);
  platform::mainLoop().stopTimer(timer_);
  timer_ = 0;
}

void TVoviZorSave::Close() {
  ReleaseLock();
  if (closed_) return;
  closed_ = true;
  Changed();
  if (OnClose) OnClose();
}

void TVoviZorSave::CancelClick() {
  // The running procedure is cancelled before Close gives up the lock it runs under.
  if (stage_ != Stage::Idle) ecal_.CancelProcedure();
  Close();
}

bool TVoviZorSave::StartVoviZor(bool compensated) {
  ecal_.SetThermoCompensation(compensated);
  return ecal_.StartVoviZor(2, {0, 1}, false, ProcedureCaller{.withinHeldLock = true});
}

bool TVoviZorSave::SaveState(const std::string& path) {
  std::vector<StateRealKey> keys;
  const TScanner* scanner = context_ && context_->engine ? context_->engine->Engine() : nullptr;
  // The analyzer temperature is stored only while a scanner is started, rounded to hundredths:
  // 25.678 becomes 25.68.
  if (scanner && scanner->Started())
    keys.push_back({kVnaTemperatureKey, std::floor(scanner->Status().Temperature() * 100 + 0.5) * 0.01});
  std::optional<double> module;
  try {
    module = ecal_.ReadTemperature();
  } catch (const EAbort&) {
  }
  // A reading that failed is left out (it reads 0) rather than stored as a value.
  if (module) keys.push_back({kAcmTemperatureKey, *module});
  try {
    analyzer_.SaveState(path, kSaveCalState, false, keys);
  } catch (const EAbort& e) {
    ShowErrorBox(e.what());
    return false;
  }
  saved_.push_back(path);
  return true;
}

void TVoviZorSave::Timer1Timer() {
  if (closed_) return;
  const platform::LocalDateTime now = clock_.Now();
  if (stage_ != Stage::Idle) {
    if (ecal_.ProcedureRunning()) return;
    // The VoviZor reported its own error; the series ends and the files saved stay.
    if (!ecal_.FinishProcedure()) {
      stage_ = Stage::Idle;
      return Close();
    }
    if (stage_ == Stage::Uncompensated) {
      // The next start counts from the previous due time, not from now, so run lengths do not
      // shift the series; 15 minutes add 900 s. The field is read afresh for each pair. When the
      // pair outlasts the period, or the period is 0, the next pair starts on the first idle tick
      // after it.
      nextRun_ += PeriodMinutes(edPeriod) * 60;
      if (!SaveState(TAnalyzer::LocalStatePath(VoviZorStateName(started_), ".sta"))) {
        stage_ = Stage::Idle;
        return Close();
      }
      // The compensated run takes its own start time, which names its file.
      started_ = clock_.Now();
      stage_ = Stage::Compensated;
      if (!StartVoviZor(true)) {
        stage_ = Stage::Idle;
        return Close();
      }
      return;
    }
    stage_ = Stage::Idle;
    // The result is kept so that the lock is released whether or not the save worked. Only a pair
    // with both files saved is counted.
    const bool saved = SaveState(ThermCompStatePath(started_));
    ReleaseLock();
    if (!saved) return Close();
    savedText_ = std::to_string(++runs_);
    Changed();
    return;
  }
  const long long left = nextRun_ - StampSeconds(now);
  timerText_ = FormatDuration(left);
  Changed();
  // A module procedure started meanwhile (a remote one) ends before the run starts.
  if (left > 0 || ecal_.ProcedureRunning()) return;
  started_ = now;
  stage_ = Stage::Uncompensated;
  // The lock must be held before the start, because StartVoviZor tells the front end that it runs
  // within a held lock.
  HoldLock();
  if (!StartVoviZor(false)) {
    stage_ = Stage::Idle;
    Close();
  }
}

}  // namespace orbel
