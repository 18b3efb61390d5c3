/*
 * Runs a peak search as a chain of sweeps. Execute saves the channel into SavedState, sets up a
 * 33-point sweep and requests it; after that OnSweepDone is called back per sweep, measures the
 * peak, narrows the sweep and requests the next one. SavedState also marks an adjustment as
 * running, and Finish loads it back into the channel. The host's busy state and engine bracket are
 * taken in Execute and given back by Finish or by the destructor.
 */
#include "sweep/adjust/offset_adjust.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/errors.h"
#include "foundation/settings/fast_ini.h"
#include "model/channel/channel.h"
#include "model/measurement_kind.h"
#include "sweep/adjust/offset_adjust_fit.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

namespace {
const char* const kSavedSection = "OffsetAdjustExecutor";
constexpr double kFirstIfbw = 30000;  // Hz
constexpr int kAdjustPoints = 33;
// Entry 0 isn't read: step 0 skips the lookup, and step 4 ends before indexing the array.
constexpr std::array<double, 4> kIfbwLadder = {30000, 3000, 300, 30};  // Hz, by step
constexpr int kLastStep = 4;
constexpr int kPeakWindow = 7;  // points below the peak; the window ends 6 above it
constexpr int kFreeRun = 0;

void CheckPort(int port) {
  if (port < 0 || port > 1) throw InvalidPortIndex();
}
}  // namespace

bool ScannerOffsetAdjustHost::EngineStarted() const { return scanner_.Started(); }
void ScannerOffsetAdjustHost::BeginEngineUpdate() { scanner_.BeginUpdate(); }
void ScannerOffsetAdjustHost::EndEngineUpdate() { scanner_.EndUpdate(); }

TOffsetAdjustExecutor::TOffsetAdjustExecutor(TChannel& channel, OffsetAdjustHost& host)
    : Channel(&channel), host_(host) {}

// The channel goes with its executor: the range's handlers must not outlive it, and the
// engine and the main window must not stay held by an adjustment that will never finish.
TOffsetAdjustExecutor::~TOffsetAdjustExecutor() {
  if (!IsRunning()) return;
  if (Channel->ScanRange) Channel->ScanRange->Raw().ClearSweepCallbacks();
  host_.LeaveBusy(SavedDisplayUpdate);
  host_.EndEngineUpdate();
}

void TOffsetAdjustExecutor::ChoosePorts() {
  const TScanRange& range = *Channel->ScanRange;
  if (range.Raw().FomAdjPath % 2 == 1) {
    RcvPort = 0;
    SrcPort = 1;
  } else {
    RcvPort = 1;
    SrcPort = 0;
  }
  if (range.Raw().OffsetType == kOffsetPort) {
    const bool rcvAdjusted = range.Raw().GetFomAdjPort(RcvPort);
    AdjPort = rcvAdjusted ? RcvPort : SrcPort;
    OtherPort = rcvAdjusted ? SrcPort : RcvPort;
  } else {
    AdjPort = range.Raw().FomAdjRcvSrcSelector == kFomAdjReceiver ? 1 : 0;
    OtherPort = 1 - AdjPort;
  }
}

void TOffsetAdjustExecutor::Execute() {
  TScanRange& range = *Channel->ScanRange;
  if (!host_.EngineStarted() || !range.Raw().IsFomAdjApplicable() || IsRunning()) return;
  SavedDisplayUpdate = host_.DisplayUpdate();
  host_.EnterBusy();
  host_.BeginEngineUpdate();
  // From here IsRunning is true, so the catch block's Finish releases what was taken above.
  SavedState = std::make_unique<TFastIni>();
  try {
    Channel->Save(*SavedState, kSavedSection, kSaveCalDataState);
    ChoosePorts();

    // The nominal frequencies and the bandwidth are read before the plan changes, since the
    // setters below replace what they are derived from.
    const int m = range.Plan().Count() / 2;
    NominalFrequency = range.Raw().GetFomPointFrequency(AdjPort, m);
    SavedIfbw = range.Plan().IFBW;
    AdjustValue = 0;
    const double center = range.Plan().GetPointFrequency(m);
    const double otherFrequency = range.Raw().GetFomPointFrequency(OtherPort, m);

    range.Plan().BeginUpdate();
    range.Plan().SetIFBW(kFirstIfbw);
    range.Plan().SetSweepType(kSweepLin);
    range.Plan().SetPoints(kAdjustPoints);
    range.Plan().SetCenterFrequency(center);
    // 33 points at 30 kHz give 32 * 30 kHz = 960 kHz, so neighbouring points lie one bandwidth
    // apart.
    range.Plan().SetSpanFrequency((range.Plan().Points - 1) * range.Plan().IFBW);
    range.Raw().SetFomAdjValue(0);
    // The other port stays on its middle frequency at every point.
    range.Raw().SetFomOffset(OtherPort, otherFrequency);
    range.Raw().SetFomMultiplier(OtherPort, 0);
    range.Raw().SetFomDivider(OtherPort, 1);
    range.Plan().EndUpdate();

    Channel->SetTraceMeasurement(0, kMeasTestWave, RcvPort, SrcPort);
    Channel->SetTraceCount(1);
    Step = 0;
    RequestNextSweep();
  } catch (...) {
    Finish();
    throw;
  }
}

void TOffsetAdjustExecutor::RequestNextSweep() {
  // An aborted sweep goes to Finish directly, so the channel returns without a new adjustment
  // value. Both handlers hold this object, hence the clearing in Finish and the destructor.
  Channel->ScanRange->Raw().RequestSweep(kFreeRun, [this] { OnSweepDone(); }, [this] { Finish(); });
}

void TOffsetAdjustExecutor::OnSweepDone() {
  if (!IsRunning()) return;
  TScanRange& range = *Channel->ScanRange;
  try {
    if (Step == 0) {
      // The range's adjustment value is still 0, so this is the whole offset.
      AdjustValue = range.Raw().GetFomPointFrequency(AdjPort, FindPeakPoint(RcvPort, SrcPort)) - NominalFrequency;
    } else {
      AdjustValue = EstimatePeakFrequency(AdjPort, RcvPort, SrcPort) - NominalFrequency;
    }
    if (Step > 0) {
      if (Step >= kLastStep || range.Plan().IFBW <= SavedIfbw) {
        // The result goes into the saved copy, because Finish loads that copy over the channel and
        // would undo a value set there.
        SavedState->EraseKey(kSavedSection, "FOMAdjValue");
        SavedState->WriteFloat(kSavedSection, "FOMAdjValue", AdjustValue);
        Finish();
        return;
      }
      // The bandwidth isn't taken below the channel's own. With 1000 Hz saved, the sweeps after
      // the first run at 30000, 3000 and 1000 Hz over spans of 60, 6 and 2 kHz, and the last one
      // ends the adjustment.
      range.Plan().SetIFBW(std::max(kIfbwLadder[static_cast<std::size_t>(Step)], std::min(SavedIfbw, kFirstIfbw)));
    }
    range.Plan().BeginUpdate();
    range.Plan().SetSpanFrequency(2 * range.Plan().IFBW);
    range.Raw().SetFomAdjValue(AdjustValue);
    range.Plan().EndUpdate();
    ++Step;
    RequestNextSweep();
  } catch (...) {
    Finish();
    throw;
  }
}

void TOffsetAdjustExecutor::Finish() {
  if (!IsRunning()) return;
  TScanRange& range = *Channel->ScanRange;
  range.Raw().ClearSweepCallbacks();
  // The store goes, the busy state ends and the engine leaves its bracket whatever the load does.
  const std::unique_ptr<TFastIni> saved = std::move(SavedState);
  // SavedState is empty by now, so a Finish or OnSweepDone called from inside the load returns at
  // once. The destructor runs after the load, which keeps the engine held until then.
  struct EndOfAdjustment {
    OffsetAdjustHost& host;
    bool displayUpdate;
    ~EndOfAdjustment() {
      host.LeaveBusy(displayUpdate);
      host.EndEngineUpdate();
    }
  } end{host_, SavedDisplayUpdate};
  Channel->Load(*saved, kSavedSection, kSaveCalDataState);
}

int TOffsetAdjustExecutor::FindPeakPoint(int rcvPort, int srcPort) const {
  CheckPort(rcvPort);
  CheckPort(srcPort);
  const TScanRange& range = *Channel->ScanRange;
  int best = 0;
  double bestMagnitude = 0;
  for (int i = 0; i < range.Plan().Count(); ++i) {
    const double magnitude = Abs(range.Raw().RawPoint(i)->TestWave[rcvPort][srcPort]);
    // The strict comparison keeps the first of equal peaks and gives point 0 when every magnitude
    // is zero.
    if (magnitude > bestMagnitude) {
      bestMagnitude = magnitude;
      best = i;
    }
  }
  return best;
}

double TOffsetAdjustExecutor::EstimatePeakFrequency(int freqPort, int rcvPort, int srcPort) const {
  const TScanRange& range = *Channel->ScanRange;
  const int c = FindPeakPoint(rcvPort, srcPort);
  // With 33 points, a peak at 16 takes points 9 to 22, and one at 2 only points 0 to 8.
  const int lo = std::max(c - kPeakWindow, 0);
  const int hi = std::min(range.Plan().Count(), c + kPeakWindow);
  const double f0 = range.Raw().GetFomPointFrequencyAdjusted(freqPort, c);
  std::vector<double> x, y;
  for (int j = lo; j < hi; ++j) {
    x.push_back(range.Raw().GetFomPointFrequencyAdjusted(freqPort, j) - f0);
    y.push_back(Abs(range.Raw().RawPoint(j)->TestWave[rcvPort][srcPort]));
  }
  // The vertex offset is 0 when the fit is unusable, which leaves the peak point's own frequency.
  return f0 + ParabolaVertexOffset(x, y);
}

std::unique_ptr<OffsetAdjustRunner> CreateOffsetAdjustExecutor(TChannel& channel, OffsetAdjustHost& host) {
  return std::make_unique<TOffsetAdjustExecutor>(channel, host);
}

}  // namespace orbel
