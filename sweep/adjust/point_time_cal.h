#pragma once
// The point time calibration: measures, on the connected analyzer, the tables of the sweep-time
// model (time per point of CW sweeps per IF bandwidth with its limit, and the typical time per
// point of 201-, 401- and 1601-point sweeps) and writes them to "CWTime.dat" and "TypTime.dat"
// of the System folder, in the form of the built-in tables. Each pass runs inside a modal
// showing of its form (the presenter), which starts it 50 ms after it shows; the Cancel button
// ends the pass through the form's modal result.
#include <cstdint>
#include <functional>
#include <string>

namespace orbel {

class ChannelViews;
class TFastIni;
class TScanRange;
class TScanner;

// What the calibration needs of the layers above the engine: the preset, the display's
// updating and the service object's synthesizer-delay switch. The program installs its own;
// the stand-in does nothing.
class PointTimeCalHost {
public:
  virtual ~PointTimeCalHost() = default;
  virtual void PresetAnalyzer() = 0;
  virtual void SetDisplayUpdate(bool on) = 0;
  virtual void SetSynthDelayState(bool on) = 0;
  virtual void SetSynthDelayValue(double seconds) = 0;
};
PointTimeCalHost& InstalledPointTimeCalHost();
// The installer keeps ownership and installs nullptr before destroying its host.
void InstallPointTimeCalHost(PointTimeCalHost* host);

// The form's modal result: None while a pass runs.
enum class TPointTimeCalResult { None, Ok, Cancel };

class TPointTimeCal;

// Shows the calibration's form modally, runs its pass (RunPass) 50 ms after it shows and
// returns once the calibration has a modal result. The stand-in runs the pass on the main loop
// without a form.
class PointTimeCalPresenter {
public:
  virtual ~PointTimeCalPresenter() = default;
  virtual void ShowModal(TPointTimeCal& cal) = 0;
};
PointTimeCalPresenter& InstalledPointTimeCalPresenter();
void InstallPointTimeCalPresenter(PointTimeCalPresenter* presenter);

// Constants of the measurement.
inline constexpr double kPointTimeSweepOverhead = 0.00012;  // s, taken off every CW sweep time
inline constexpr double kPointTimeTargetSweep = 0.3;        // s a sized sweep lasts
inline constexpr int kPointTimeSweepsPerValue = 5;          // the shortest counts
inline constexpr double kPointTimeFrequency = 1e9;          // Hz
inline constexpr int kPointTimeLadderSize = 33;
// The IF bandwidth ladder, widest first; entries above the model's maximum are skipped.
extern const double kPointTimeLadder[kPointTimeLadderSize];

class TPointTimeCal {
public:
  // The engine whose receiver's extended dynamic is checked and whose updates are held while
  // it runs (null: none, as in simulation without an engine), and the session's channels whose
  // active channel is timed.
  TPointTimeCal(TScanner* engine, const ChannelViews& channels) : engine_(engine), channels_(&channels) {}
  TPointTimeCal(const TPointTimeCal&) = delete;
  TPointTimeCal& operator=(const TPointTimeCal&) = delete;

  // The whole calibration; true when both passes completed (at once in simulation).
  bool Run();

  // The form: its message, its progress (0..100) and its modal result. OnShow runs whenever
  // one of them changes.
  const std::string& Message() const { return message_; }
  int Progress() const { return progress_; }
  TPointTimeCalResult Result() const { return result_; }
  std::function<void()> OnShow;
  // The Cancel button.
  void Cancel() { SetResult(TPointTimeCalResult::Cancel); }
  // The start timer's handler: the pass of the present showing.
  void RunPass();

  // One timed sweep of the active channel's range: false when it was aborted or the form got
  // a modal result meanwhile.
  bool MeasureSweepTime();
  void OnSweepTimed();
  void RunCwPass();
  void RunTypicalPass();

  struct TSegments {
    double averageDelay = 0;
    int points = 0;
  };
  // The active range as a segment sweep at one frequency for a CW time measurement; nothing
  // when 1/B + h is not positive (no sweep can be sized).
  bool BuildSegments(bool delaysZero, double bandwidth, double overhead, TSegments& out);

  std::int64_t SweepStart = 0;
  double SweepTime = 0;

private:
  enum class Pass { Cw, Typical };
  void SetResult(TPointTimeCalResult result);
  void SetProgress(int progress);
  // The shortest of five values computed from SweepTime; false when a sweep failed, after
  // which the form has the result Cancel.
  bool ShortestOfFive(const std::function<double()>& value, double& best);
  TScanRange& Range() const;
  // The section names of this analyzer's timing identity (and extender).
  std::string IdentitySuffix() const;
  bool RunCwPassBody(TFastIni& file);
  bool RunTypicalPassBody(TFastIni& file);

  TScanner* engine_ = nullptr;
  const ChannelViews* channels_;
  std::string message_;
  int progress_ = 0;
  TPointTimeCalResult result_ = TPointTimeCalResult::None;
  Pass pass_ = Pass::Cw;
};

}  // namespace orbel
