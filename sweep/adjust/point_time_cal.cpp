/*
 * Measures how long a sweep takes per point at the ladder's bandwidths and stores the times in two
 * files. Run readies the analyzer through the host and has the presenter show the CW pass and, if
 * that ends Ok, the typical pass. Each pass configures the active range, times sweeps with
 * ShortestOfFive and writes per-point values. The parts are linked by result_: the waits last
 * while it is None, and setting it ends them. Built-in versions of host and presenter serve when
 * none is installed.
 */
#include "sweep/adjust/point_time_cal.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundation/files/data_folders.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/numerics/numeric.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/waits/waits.h"
#include "link/device.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "platform/event_loop.h"
#include "sweep/adjust/point_time_model.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

// Falling order matters: the typical pass carries a reduced point count on to the next, narrower
// bandwidth.
const double kPointTimeLadder[kPointTimeLadderSize] = {
    2000000, 1500000, 1000000, 700000, 500000, 300000, 200000, 150000, 100000, 70000, 50000,
    30000,   20000,   15000,   10000,  7000,   5000,   3000,   2000,   1500,   1000,  700,
    500,     300,     200,     150,    100,    70,     50,     30,     20,     15,    10};

namespace {

class NoPointTimeCalHost final : public PointTimeCalHost {
public:
  void PresetAnalyzer() override {}
  void SetDisplayUpdate(bool) override {}
  void SetSynthDelayState(bool) override {}
  void SetSynthDelayValue(double) override {}
};

// Without a form: the pass starts 50 ms later on the main loop, and the showing lasts until the
// calibration has its result.
class LoopPointTimeCalPresenter final : public PointTimeCalPresenter {
public:
  void ShowModal(TPointTimeCal& cal) override {
    platform::EventLoop& loop = platform::mainLoop();
    // RunPass blocks while it measures, so it is started from the loop that the wait below pumps.
    // The timer holds cal by reference, and both ways out stop it.
    const platform::TimerId timer = loop.startTimer(std::chrono::milliseconds(50), [&cal] { cal.RunPass(); });
    try {
      while (cal.Result() == TPointTimeCalResult::None) PumpMessagesWait(1000);
    } catch (...) {
      loop.stopTimer(timer);
      throw;
    }
    loop.stopTimer(timer);
  }
};

PointTimeCalHost*& HostSlot() {
  static PointTimeCalHost* host = nullptr;
  return host;
}
PointTimeCalPresenter*& PresenterSlot() {
  static PointTimeCalPresenter* presenter = nullptr;
  return presenter;
}

// A point count from a sized sweep: clamped to the model's range in the double first, so a
// time of zero or below (an infinite or negative count) never reaches the conversion.
int SizedCount(double x, int maxPoints) {
  // The negated test also turns NaN into 1. A count of 5000.7 with 1601 allowed gives 1601.
  if (!(x >= 1)) x = 1;
  return TruncSaturated<int>(std::min(x, static_cast<double>(std::max(maxPoints, 1))));
}

void WriteValue(TFastIni& file, const std::string& section, const std::string& key, double value) {
  file.WriteFloat(section, key, RoundToSignificant(6, value));
}

}  // namespace

PointTimeCalHost& InstalledPointTimeCalHost() {
  static NoPointTimeCalHost none;
  return HostSlot() ? *HostSlot() : none;
}
void InstallPointTimeCalHost(PointTimeCalHost* host) { HostSlot() = host; }

PointTimeCalPresenter& InstalledPointTimeCalPresenter() {
  static LoopPointTimeCalPresenter loop;
  return PresenterSlot() ? *PresenterSlot() : loop;
}
void InstallPointTimeCalPresenter(PointTimeCalPresenter* presenter) { PresenterSlot() = presenter; }

void TPointTimeCal::SetResult(TPointTimeCalResult result) {
  // A value other than None also ends the wait in MeasureSweepTime, so a cancel set during a sweep
  // takes effect there.
  result_ = result;
  if (OnShow) OnShow();
}

void TPointTimeCal::SetProgress(int progress) {
  progress_ = progress;
  if (OnShow) OnShow();
}

TScanRange& TPointTimeCal::Range() const { return GetActiveScanRange(*channels_); }

std::string TPointTimeCal::IdentitySuffix() const {
  const TDevice& device = TDevice::Instance();
  std::string suffix = device.TimingId;
  if (device.FreqExtCapable && device.FreqExtType == 4) suffix += " & " + device.GetFreqExtTypeName();
  return suffix;
}

bool TPointTimeCal::MeasureSweepTime() {
  TScanRange& range = Range();
  range.Raw().RequestSweep(0, [this] { OnSweepTimed(); });
  // The time is read in the sweep's own callback, so the wait loop's delay in noticing the end
  // doesn't count.
  TimerStart(SweepStart);
  struct ClearCallbacks {
    TScanRange& range;
    ~ClearCallbacks() { range.Raw().ClearSweepCallbacks(); }
  } clear{range};
  while (!range.Raw().SweepDone && !range.Raw().SweepAborted && result_ == TPointTimeCalResult::None) PumpMessagesWait(1000);
  return !range.Raw().SweepAborted && result_ == TPointTimeCalResult::None;
}

void TPointTimeCal::OnSweepTimed() { SweepTime = static_cast<double>(TimerElapsedSec(SweepStart)); }

bool TPointTimeCal::ShortestOfFive(const std::function<double()>& value, double& best) {
  // Disturbances make a sweep longer, not shorter, so the smallest value is kept. The value
  // function runs after each sweep and reads the fresh SweepTime.
  best = 1e6;
  for (int i = 0; i < kPointTimeSweepsPerValue; ++i) {
    if (!MeasureSweepTime()) {
      SetResult(TPointTimeCalResult::Cancel);
      return false;
    }
    best = std::min(best, value());
  }
  return true;
}

bool TPointTimeCal::BuildSegments(bool delaysZero, double bandwidth, double overhead, TSegments& out) {
  const TDevice& device = TDevice::Instance();
  // A step of 2 us gives 5 segments with delays of 5, 7, 9, 11 and 13 us, on average 9 us.
  const int k = device.DelayStep < 1e-6 ? 20 : 5;
  const double perPoint = 1 / bandwidth + overhead;
  // The overhead comes from a measurement and can be negative enough to cancel 1 / bandwidth,
  // which would leave no usable time to divide by.
  if (!(perPoint > 0) || !std::isfinite(perPoint)) return false;
  // Shares the target time among k segments, with at least 1 point each; integer division keeps k
  // * m within MaxPoints when the device allows k points or more.
  const int m = RoundSaturated(std::clamp(kPointTimeTargetSweep / perPoint / k, 1.0,
                                          std::max(1.0, static_cast<double>(device.MaxPoints / k))));
  TScanRange& range = Range();
  range.Plan().ResetSegments();
  range.Plan().SetListDelay(true);
  range.Plan().SetSweepType(kSweepSegm);
  double delaySum = 0;
  for (int i = 0; i < k; ++i) {
    range.Plan().SetSegmentStart(i, kPointTimeFrequency);
    range.Plan().SetSegmentStop(i, kPointTimeFrequency);
    const double delay = delaysZero ? 0 : 5e-6 + i * device.DelayStep;
    range.Plan().SetSegmentDelay(i, delay);
    delaySum += delay;
    if (i + 1 < k) range.Plan().InsertSegment(i);
  }
  for (int i = 0; i < range.Plan().GetSegmentCount(); ++i) range.Plan().SetSegmentPoints(i, m);
  out.points = range.Plan().GetSegmentPointTotal();
  out.averageDelay = delaySum / k;
  return out.points > 0;
}

void TPointTimeCal::RunPass() {
  if (pass_ == Pass::Cw)
    RunCwPass();
  else
    RunTypicalPass();
}

void TPointTimeCal::RunCwPass() {
  TFastIni file(std::filesystem::path(GetDataFolder(DataFolder::System, true)) / "CWTime.dat");
  file.EraseEverySection("CW time id=" + IdentitySuffix());
  SetProgress(2);
  if (!RunCwPassBody(file)) return;
  SetResult(TPointTimeCalResult::Ok);
  file.Save();
}

bool TPointTimeCal::RunCwPassBody(TFastIni& file) {
  const TDevice& device = TDevice::Instance();
  const std::string section = "CW time id=" + IdentitySuffix();
  const double maxIfbw = device.MaxIfBandwidth;
  TScanRange& range = Range();
  // 2 MHz gives 10000 points and 300 kHz 1500, limited by MaxPoints.
  int n = SizedCount(std::trunc(10000 * maxIfbw / 2000000), device.MaxPoints);
  range.Plan().BeginUpdate();
  range.Plan().SetSweepType(kSweepLin);
  range.Plan().SetIFBW(maxIfbw);
  range.Plan().SetStartFrequency(kPointTimeFrequency);
  range.Plan().SetStopFrequency(kPointTimeFrequency);
  range.Plan().SetPoints(n);
  range.Plan().EndUpdate();
  double t1 = 0, t2 = 0;
  if (!ShortestOfFive([this] { return SweepTime; }, t1)) return false;
  // The first timing only sizes the second: a sweep that took half the target time gets twice the
  // points, as far as MaxPoints allows.
  n = SizedCount(n * kPointTimeTargetSweep / t1, device.MaxPoints);
  range.Plan().SetPoints(n);
  if (!ShortestOfFive([this] { return SweepTime; }, t2)) return false;
  // Per-point time beyond 1 / IFBW. If 50000 points at 1 MHz take 0.5 s net of the sweep overhead,
  // a point takes 10 us and h is 9 us.
  const double h = (t2 - kPointTimeSweepOverhead) / n - 1 / maxIfbw;

  TSegments segments;
  // Works on the segments of the latest build, so build has to come first. The segments are given
  // equal point counts, which is why subtracting the plain average delay is enough.
  const auto measure = [&](const std::string& key) {
    double best = 0;
    if (!ShortestOfFive(
            [&] { return (SweepTime - kPointTimeSweepOverhead) / segments.points - segments.averageDelay; }, best))
      return false;
    WriteValue(file, section, key, best);
    return true;
  };
  const auto build = [&](bool delaysZero, double ifbw) {
    range.Plan().BeginUpdate();
    range.Plan().SetIFBW(ifbw);
    const bool built = BuildSegments(delaysZero, ifbw, h, segments);
    range.Plan().EndUpdate();
    // A per-point time that sizes no sweep ends the pass as a failed sweep.
    if (!built) SetResult(TPointTimeCalResult::Cancel);
    return built;
  };
  if (!build(true, maxIfbw) || !measure("limit")) return false;
  for (int j = 0; j < kPointTimeLadderSize; ++j) {
    const double f = kPointTimeLadder[j];
    if (f > maxIfbw) continue;
    // Runs from 5 at j = 0 to 100 at j = 32; skipped bandwidths don't report.
    SetProgress((j * 100 + 200) / 34);
    if (!build(false, f) || !measure(PointTimeKey(f))) return false;
  }
  return true;
}

void TPointTimeCal::RunTypicalPass() {
  TFastIni file(std::filesystem::path(GetDataFolder(DataFolder::System, true)) / "TypTime.dat");
  SetProgress(0);
  if (!RunTypicalPassBody(file)) return;
  SetResult(TPointTimeCalResult::Ok);
  file.Save();
}

bool TPointTimeCal::RunTypicalPassBody(TFastIni& file) {
  const TDevice& device = TDevice::Instance();
  TScanRange& range = Range();
  int progress = 0;
  for (const int size : {201, 401, 1601}) {
    const std::string section = "Typ time " + std::to_string(size) + " points id=" + IdentitySuffix();
    file.EraseEverySection(section);
    int n = size;
    for (const double f : kPointTimeLadder) {
      // Counted before the skips, so three sizes of 33 bandwidths end at 99 whatever the device's
      // limit.
      SetProgress(++progress);
      if (f > device.MaxIfBandwidth) continue;
      if (size != 201 && f < 1000) continue;
      range.Plan().BeginUpdate();
      range.Plan().SetSweepType(kSweepLin);
      range.Plan().SetPoints(n);
      range.Plan().SetIFBW(f);
      range.Plan().EndUpdate();
      double t = 0;
      if (!ShortestOfFive([this] { return SweepTime; }, t)) return false;
      // Divides by the n just swept, so this must come before n shrinks.
      WriteValue(file, section, PointTimeKey(f), t / n);
      // Shortens slow sweeps for the bandwidths that follow: 201 points taking four times the
      // target become 50, and no count falls below 5.
      if (size == 201 && t > kPointTimeTargetSweep) n = std::max(5, SizedCount(n * kPointTimeTargetSweep / t, n));
    }
  }
  return true;
}

bool TPointTimeCal::Run() {
  const TDevice& device = TDevice::Instance();
  if (device.DemoMode) return true;
  TScanner* scanner = engine_;
  // Without a scanner the setting can't be read, so the question is asked then too.
  if (device.HasVariableRcvGain && !(scanner && scanner->Receiver().ExtendedDynamic()) &&
      !AskWarningYesNo("Extended Dynamic is not active. Continue Anyway?"))
    return false;
  PointTimeCalHost& host = InstalledPointTimeCalHost();
  PointTimeCalPresenter& presenter = InstalledPointTimeCalPresenter();
  host.PresetAnalyzer();
  host.SetDisplayUpdate(false);
  host.SetSynthDelayState(true);
  host.SetSynthDelayValue(0);
  if (scanner) scanner->BeginUpdate();
  // The engine's bracket, the synthesizer delay and the display come back however the
  // calibration ends (also when the program shuts down inside a wait).
  struct Restore {
    TScanner* scanner;
    PointTimeCalHost& host;
    bool synthDelay = true;
    ~Restore() {
      if (synthDelay) host.SetSynthDelayState(false);
      host.SetDisplayUpdate(true);
      if (scanner) scanner->EndUpdate();
    }
  } restore{scanner, host};

  result_ = TPointTimeCalResult::None;
  pass_ = Pass::Cw;
  message_ = device.GetModelName() + " " + "CW Time Calibration...";
  presenter.ShowModal(*this);
  // Only the CW pass runs with the synthesizer delay; the flag keeps the guard from switching it
  // off again.
  host.SetSynthDelayState(false);
  restore.synthDelay = false;
  if (result_ == TPointTimeCalResult::Ok) {
    host.PresetAnalyzer();
    host.SetDisplayUpdate(false);
    // Without this reset the typical pass's first wait would end at once and be taken for a
    // cancel.
    result_ = TPointTimeCalResult::None;
    pass_ = Pass::Typical;
    message_ = device.GetModelName() + " " + "Typical Time Calibration...";
    presenter.ShowModal(*this);
  }
  host.PresetAnalyzer();
  // After a failed CW pass this still holds that pass's result, so true needs both passes.
  return result_ == TPointTimeCalResult::Ok;
}

}  // namespace orbel
