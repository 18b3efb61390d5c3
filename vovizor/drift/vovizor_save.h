#pragma once
// The periodic VoviZor save ("Repeat and Save VoviZor"): while the form stays open, a two-port
// VoviZor at a fixed period, in minutes counted from the previous due time, first with the
// thermal compensation of the module data off, then on; after each the analyzer state with
// its calibration as a VoviZor state file (vovizor_state_files.h), the first in the State
// folder, the second in its "ThermComp" subfolder, each with the analyzer's and the module's
// temperature. A 100 ms main-loop timer drives it while the presenter shows it modally; a tick
// starts a VoviZor and a later tick goes on at its completion. The logic; the presenter shows
// it (modules/module_forms.h).
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/system_clock.h"

namespace orbel {

struct AnalyzerContext;
class ECalFormPresenter;
class TAnalyzer;
class TECalFrontEnd;

class TVoviZorSave {
public:
  static constexpr std::chrono::milliseconds kTick{100};
  static constexpr const char* kCaption = "Repeat and Save VoviZor";

  // The front end, the analyzer whose states are saved, the session's context (the engine's
  // temperature) and the computer's clock (the due times and the file names).
  TVoviZorSave(TECalFrontEnd& ecal, TAnalyzer& analyzer, const AnalyzerContext* context,
               platform::SystemClock& clock);
  ~TVoviZorSave();
  TVoviZorSave(const TVoviZorSave&) = delete;
  TVoviZorSave& operator=(const TVoviZorSave&) = delete;

  // The first run is due at once; the form modal with the timer on.
  void Run(ECalFormPresenter* forms);
  void Timer1Timer();
  // "Cancel": a running VoviZor stops at its next wait, and the form closes.
  void CancelClick();

  bool Closed() const { return closed_; }
  const std::string& TimerText() const { return timerText_; }  // lbTimer
  const std::string& SavedText() const { return savedText_; }  // lbSaved
  std::string edPeriod = "30";
  // The paths saved, in order.
  const std::vector<std::string>& SavedFiles() const { return saved_; }
  std::function<void()> OnChange;
  std::function<void()> OnClose;

private:
  enum class Stage { Idle, Uncompensated, Compensated };
  bool StartVoviZor(bool compensated);
  // A run (both VoviZors and their saves) holds the front end's procedure lock, so that no
  // other module procedure starts between its steps.
  void HoldLock();
  void ReleaseLock();
  // The state after a VoviZor; false (its error box shown) when it cannot be written.
  bool SaveState(const std::string& path);
  void Close();
  void Changed() const;

  TECalFrontEnd& ecal_;
  TAnalyzer& analyzer_;
  const AnalyzerContext* context_;
  platform::SystemClock& clock_;
  platform::TimerId timer_ = 0;
  Stage stage_ = Stage::Idle;
  bool closed_ = false;
  bool lockHeld_ = false;
  long long nextRun_ = 0;  // seconds, as StampSeconds counts them
  platform::LocalDateTime started_;
  int runs_ = 0;
  std::string timerText_ = "00:00:00", savedText_ = "0";
  std::vector<std::string> saved_;
};

}  // namespace orbel
