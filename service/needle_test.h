#pragma once
// The spur search ("Spur Search") as logic: with a thru between the ports it sweeps random
// sub-ranges with random point counts again and again and lists every point of S21 and S12
// that leaves the trace's mean by more than a threshold. The high-level search looks at the
// response-calibrated thru (deviations around 0 dB), the low-level search at the noise floor of
// the uncalibrated transmission (spurs rising above it). Opened modally by "Spur Search..." and
// run timed by the factory acceptance test (RunTimed, GetSpurCount). A search runs inside the
// handler that started it, nested in the main loop, and ends at the next check of the stop
// flag ("Stop Search", the stop timer, an error). Its widget (qt/) shows it.
#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "foundation/alerts/modal_result.h"
#include "platform/event_loop.h"

namespace orbel {

struct AnalyzerContext;
class ServiceFormPresenter;
class TChannel;
class TScanRange;

// ---- the search's arithmetic, on plain values

// b + (a - b) r, r in [0, 1].
double RandomBetween(double a, double b, double r);

// One random sweep inside [begin, end] (Hz): points = trunc(RandomBetween(maxPoints, minPoints)),
// a centre anywhere in the range and a span up to maxSpan, cut at the range's ends. r gives the
// three numbers in [0, 1] in that order (points, centre, span).
struct SpurSweep {
  int points = 0;
  double start = 0, stop = 0;
};
SpurSweep RandomSpurSweep(double begin, double end, double maxPoints, double minPoints, double maxSpan,
                          const std::function<double()>& r);

// The check of one trace's formatted values (dB): false when the mean lies outside the
// search's band (high level: below -3 dB, the thru missing; low level: above -75 dB, a signal
// present); else true with the points leaving the mean by more than the threshold (for the
// high level either way) in `spurs`, which is cleared first.
struct SpurPoint {
  int index = 0;
  double level = 0;  // the deviation from the mean, dB
};
bool FindSpurs(std::span<const double> values, bool highLevel, double threshold, std::vector<SpurPoint>& spurs);

// ---- the form

class TNeedleTest;
// The showing without a window (ServiceFormPresenter's default).
void ShowNeedleTestWindowless(TNeedleTest& form);

class TNeedleTest {
public:
  enum Edit { edHLevel, edLLevel, edFbeg, edFend, edHL_IFBW, edLL_IFBW, kEditCount };
  static constexpr int kColumns = 6;
  // The grid keeps at most this many result rows; GetSpurCount counts every spur found.
  static constexpr int kMaxRows = 10000;
  static constexpr std::chrono::milliseconds kStartInterval{20};
  static constexpr std::chrono::milliseconds kDefaultStopInterval{1000};
  using Row = std::array<std::string, kColumns>;

  // The session's engine and channels (null: no analyzer; a search start does nothing). The
  // edits get the defaults of the model's hardware family.
  explicit TNeedleTest(const AnalyzerContext* session);
  ~TNeedleTest();
  TNeedleTest(const TNeedleTest&) = delete;
  TNeedleTest& operator=(const TNeedleTest&) = delete;

  static const char* Caption() { return "Spur Search"; }
  static const char* EditLabel(Edit edit);
  static const Row& ColumnTitles();
  static const std::array<int, kColumns>& ColumnWidths();

  const std::string& EditText(Edit edit) const { return edits_[edit]; }
  void SetEditText(Edit edit, std::string text);

  // Shows the form modally (the presenter's window, or none: the main loop runs while a timer
  // or a search is pending); the result of the showing. What a timer's handler raised but the
  // closing of the program is shown in a box; "Finalized" is raised again here.
  ModalResult ShowModal(ServiceFormPresenter* presenter);
  // StopTimer1 set to ms, StartTimer1 started and the form shown: OK when the stop timer ended
  // the search; the ms count from the search's start, after the thru calibration.
  ModalResult RunTimed(int ms, ServiceFormPresenter* presenter);
  int GetSpurCount() const { return spurCount_; }
  // "Clear": no result row, the count 0.
  void ClearResults();

  // The buttons; a failure (an edit that is no number) shows its error box.
  void btHLStartClick();
  void btLLStartClick();
  void btStopClick() { stop_ = true; }
  void btClearClick() { ClearResults(); }
  // "Exit": the modal result Cancel (and a running search stops).
  void ExitClick();
  // A result row (0-based) selected: while no search runs its sweep comes back on the channel.
  void SelectRow(int row);

  // The steps, as the handlers run them.
  bool CalibrateThru();
  void SetupHighLevel();
  void SetupLowLevel();
  void RunHighLevelSearch();
  void RunLowLevelSearch();
  void SetRandomHighLevelSweep();
  void SetRandomLowLevelSweep();
  void SetSweep(int points, double stop, double start);
  bool CheckSpurs(int trace, bool highLevel, double threshold);
  void AddSpurRow(double frequency, double level);

  // The timers' handlers (run by the main loop once started).
  void StartTimer1Timer();
  void StopTimer1Timer();
  void StartTimer2Timer();
  void StopTimer2Timer();
  bool TimerPending() const { return startTimer1_ || stopTimer1_ || startTimer2_ || stopTimer2_; }

  // The result rows kept (at most kMaxRows), oldest first.
  const std::vector<Row>& Rows() const { return rows_; }
  bool Searching() const { return !stop_; }
  // The sweep of the last SetSweep as the range accepted it.
  double SweepStart() const { return start_; }
  double SweepStop() const { return stop_Hz_; }
  int SweepPoints() const { return points_; }
  const std::optional<ModalResult>& Result() const { return result_; }
  void Close(ModalResult result);

  // The generator's seed: none (the default) seeds it from the clock at every set-up, a
  // value at every set-up with that value (a repeatable search).
  void SetSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }
  // Runs after every change of the rows, the edits, the search state or the result.
  void SetView(std::function<void()> view) { view_ = std::move(view); }

private:
  using Handler = void (TNeedleTest::*)();
  double Random();
  void Seed();
  TChannel* Channel() const;
  void Setup(double scaleDiv, double refValue, Edit ifbw, double defaultIfbw);
  void RunSearch(bool highLevel);
  void StartTimer(platform::TimerId& id, std::chrono::milliseconds interval, Handler handler);
  void StopTimer(platform::TimerId& id);
  // A handler's body: a failure shows its box, the closing program's "Finalized" is kept for
  // ShowModal and closes the form.
  void Guarded(const std::function<void()>& body);
  void Changed() const;

  const AnalyzerContext* session_;
  std::array<std::string, kEditCount> edits_;
  std::vector<Row> rows_;
  int spurCount_ = 0;
  bool stop_ = true;
  double start_ = 0, stop_Hz_ = 0;
  int points_ = 0;
  std::optional<ModalResult> result_;
  std::chrono::milliseconds stopInterval1_ = kDefaultStopInterval, stopInterval2_ = kDefaultStopInterval;
  platform::TimerId startTimer1_ = 0, stopTimer1_ = 0, startTimer2_ = 0, stopTimer2_ = 0;
  std::optional<std::uint32_t> seed_;
  std::mt19937 generator_;
  std::vector<double> values_;    // reused by every check
  std::vector<SpurPoint> spurs_;
  std::exception_ptr finalized_;
  std::function<void()> view_;
};

}  // namespace orbel
