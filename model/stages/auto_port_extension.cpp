#include "model/stages/auto_port_extension.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "foundation/errors.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/numerics/fitting.h"
#include "foundation/alerts/misc_setup.h"
#include "model/channel/channel_accessors.h"
#include "foundation/numerics/numeric.h"
#include "foundation/waits/waits.h"
#include "model/channel/channel.h"
#include "model/stages/network_math.h"

namespace orbel {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
const char* const kSavedSection = "AutoExtensionExecutor";

// A step between neighbouring phases, brought back by one turn where it jumped.
double UnwrapStep(double d) {
  if (d > std::numbers::pi) return d - kTwoPi;
  if (d < -std::numbers::pi) return d + kTwoPi;
  return d;
}

void Unwrap(std::vector<double>& phase) {
  double prevRaw = phase.empty() ? 0.0 : phase[0];
  for (size_t i = 1; i < phase.size(); ++i) {
    const double raw = phase[i];
    phase[i] = phase[i - 1] + UnwrapStep(raw - prevRaw);
    prevRaw = raw;
  }
}

// 20 lg |s|, -200 for an exact zero.
double LevelDb(Complex s) { return IsZero(s) ? -200.0 : 20.0 * std::log10(Abs(s)); }

struct Sweep {
  const TScanRange& range;
  int port;
  int Count() const { return range.Plan().Count(); }
  double F(int i) const { return range.Plan().Point(i)->Stimulus; }
  Complex S(int i) const { return range.ScanPoint(i)->Data[port][port]; }
  // The reflection between points, by magnitude and phase.
  Complex At(double x) const {
    const int k = range.Plan().LocateStimulus(x);
    return InterpolateComplex(S(k - 1), S(k), x);
  }
};
}  // namespace

TAutoExtensionExecutor::TAutoExtensionExecutor(TChannel& channel) : OwnerChannel(channel) {}
TAutoExtensionExecutor::~TAutoExtensionExecutor() = default;

bool TAutoExtensionExecutor::IsMeasured(int port, int standard) const {
  if (port < 0 || port > 1 || standard < 0 || standard > 1) return false;
  return Measured[port][standard];
}

void TAutoExtensionExecutor::Reset() {
  for (auto& row : Measured) row[0] = row[1] = false;
}

void TAutoExtensionExecutor::RestoreChannel() {
  TScanRange& range = *OwnerChannel.ScanRange;
  range.Raw().ClearSweepCallbacks();
  // The store goes whatever the load does.
  const std::unique_ptr<TFastIni> saved = std::move(SavedState);
  if (saved) OwnerChannel.Load(*saved, kSavedSection, kSaveCalDataState);
}

// Without a sweep engine nothing would ever end the wait, so that counts as not completed.
bool TAutoExtensionExecutor::WaitForSweep() {
  TScanRange& range = *OwnerChannel.ScanRange;
  if (!range.Raw().OnSweepRequest) return false;
  range.Raw().RequestSweep(1);
  while (!range.Raw().SweepDone && !range.Raw().SweepAborted) PumpMessagesWait(1000);
  return range.Raw().SweepDone && !range.Raw().SweepAborted;
}

bool TAutoExtensionExecutor::Measure(int port, int standard) {
  if (port < 0 || port > 1) throw InvalidPortIndex();
  if (standard != kStandardShort && standard != kStandardOpen) throw IllegalParameterValue();
  TScanRange& range = *OwnerChannel.ScanRange;
  const int n = range.Plan().Count();
  if (n < 2 || range.Plan().Point(n - 1)->Stimulus - range.Plan().Point(0)->Stimulus < 1.0) return false;
  if (!range.GetAutoExtPort(port)) return true;

  if (!SavedState) {
    SavedState = std::make_unique<TFastIni>();
    OwnerChannel.Save(*SavedState, kSavedSection, kSaveCalDataState);
  }
  OwnerChannel.SetTraceMeasurement(0, kMeasSParameter, port, port);
  OwnerChannel.SetTraceCount(1);
  range.SetPortExtensionsEnabled(false);
  const bool completed = WaitForSweep();
  if (!completed || !SavedState) {
    if (SavedState) {
      RestoreChannel();
      if (HasMiscSetup()) MiscSetup().BeepWarning();
    }
    return false;
  }

  // The span.
  const int method = range.GetAutoExtMethod();
  double fa, fb;
  if (method == kAutoExtActiveMarker) {
    ChannelMarkerSet& markers = OwnerChannel.ActiveTrace().Markers();
    if (!markers.Marker(markers.ActiveMarkerIndex()).IsEnabled()) markers.Marker(0).SetEnabled(true);
    fa = fb = markers.Marker(markers.ActiveMarkerIndex()).GetRelativeStimulus();
  } else if (method == kAutoExtUserSpan) {
    fa = range.GetAutoExtUserStart();
    fb = range.GetAutoExtUserStop();
  } else {  // the current span, also for methods the setter stored without knowing them
    fa = range.Plan().FrequencyStart;
    fb = range.Plan().FrequencyStop;
  }
  if (fa > fb) std::swap(fa, fb);

  const Sweep sw{range, port};
  const Complex sa = sw.At(fa), sb = sw.At(fb);
  const int ga = std::clamp(range.Plan().FindPointIndex(fa), 0, n - 1);
  const int gb = std::clamp(range.Plan().FindPointIndex(fb), 0, n - 1);
  const double f1 = RoundToSignificant(6, fa + 0.25 * (fb - fa));
  const double f2 = RoundToSignificant(6, fb - 0.25 * (fb - fa));
  const double a1 = -LevelDb(sw.At(f1));
  const double a2 = -LevelDb(sw.At(f2));

  // Round-trip delay from the mean phase slope over the window, widened until it spans 1 Hz.
  std::vector<double> phi(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) phi[static_cast<size_t>(i)] = Arg(sw.S(i));
  Unwrap(phi);
  int l = ga, u = gb;
  for (int c = 0; std::fabs(sw.F(u) - sw.F(l)) < 1.0; ++c) {
    if (c % 2 == 0) l = std::max(l - 1, 0);
    else u = std::min(u + 1, n - 1);
    if (l == 0 && u == n - 1) break;
  }
  double sum = 0.0;
  int terms = 0;
  for (int k = l + 1; k <= u; ++k) {
    const double df = sw.F(k) - sw.F(k - 1);
    if (std::fabs(df) <= 1e-12) continue;
    sum += (phi[static_cast<size_t>(k - 1)] - phi[static_cast<size_t>(k)]) / df / kTwoPi;
    ++terms;
  }
  double tau = terms > 0 ? sum / terms : 0.0;

  // What phase is left once that delay (and the short's half turn) is taken out.
  std::vector<double> psi(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    double v = kTwoPi * sw.F(i) * tau + phi[static_cast<size_t>(i)];
    if (standard == kStandardShort) v -= std::numbers::pi;
    psi[static_cast<size_t>(i)] = WrapPhase(v);
  }
  Unwrap(psi);
  // The residual counts as delay: psi / (2 pi f) at a single frequency, and over a window
  // the least-squares delay of psi[k] = 2 pi f[k] d, which reduces to that for one point.
  if (ga == gb) {
    double t = fa;
    const int k = range.Plan().LocateStimulus(t);
    const double at = psi[static_cast<size_t>(k - 1)] + t * (psi[static_cast<size_t>(k)] - psi[static_cast<size_t>(k - 1)]);
    if (fa != 0.0) tau -= at / (kTwoPi * fa);
  } else {
    double psiF = 0.0, ff = 0.0;
    for (int k = ga; k <= gb; ++k) {
      psiF += psi[static_cast<size_t>(k)] * sw.F(k);
      ff += sw.F(k) * sw.F(k);
    }
    if (ff > 0.0) tau -= psiF / (kTwoPi * ff);
  }

  // Results, averaged with the other standard of the port while it counts.
  const int other = 1 - standard;
  const bool both = Measured[port][other];
  Measured[port][standard] = true;
  RoundTripDelay[port][standard] = tau;
  const double extension = both ? (tau + RoundTripDelay[port][other]) / 4 : tau / 2;
  const bool includeLoss = range.GetAutoExtIncludeLoss();
  double loss1 = 0.0, loss2 = 0.0;
  if (includeLoss) {
    RoundTripLoss1[port][standard] = a1;
    loss1 = both ? (a1 + RoundTripLoss1[port][other]) / 4 : a1 / 2;
    if (method != 1) {
      RoundTripLoss2[port][standard] = a2;
      loss2 = both ? (a2 + RoundTripLoss2[port][other]) / 4 : a2 / 2;
    }
  }

  // The largest reduction that keeps every compensated reflection of the span at or below
  // 0 dB, the loss model being the one the new loss points give.
  double offset = 0.0;
  const bool adjustMismatch = range.GetAutoExtAdjustMismatch();
  if (adjustMismatch) {
    ExtLossSettings model;
    model.loss1Enabled = includeLoss;
    model.loss1 = loss1;
    model.freq1 = f1;
    model.loss2Enabled = includeLoss && method != 1;
    model.loss2 = loss2;
    model.freq2 = f2;
    for (int k = ga - 1; k <= gb; ++k) {
      const double f = k == ga - 1 ? fa : k == gb ? fb : sw.F(k);
      const Complex s = k == ga - 1 ? sa : k == gb ? sb : sw.S(k);
      if (f < fa || f > fb) continue;
      const double m = LevelDb(s);
      const double x = 2.0 * ExtLossModel(model, f);
      if (m + offset + x > 0.0) offset = -(m + x);
    }
  }

  RestoreChannel();
  const int selected = range.Fixture().ExtSelectPort;
  range.SetExtSelectPort(port);
  range.SetPortExtension(port, RoundToSignificant(6, extension));
  range.SetPortExtensionsEnabled(true);
  if (includeLoss) {
    range.SetExtLoss1(RoundToSignificant(6, loss1));
    range.SetExtFreq1(f1);
    range.SetExtLoss1Enabled(true);
    if (method == kAutoExtActiveMarker) {
      range.SetExtLoss2Enabled(false);
    } else {
      range.SetExtLoss2(RoundToSignificant(6, loss2));
      range.SetExtFreq2(f2);
      range.SetExtLoss2Enabled(true);
    }
  }
  if (adjustMismatch) range.SetExtLossAtDC(RoundToSignificant(6, offset / 2));
  range.SetExtSelectPort(selected);
  return true;
}

void MeasureAutoPortExtensionOnPorts(const ChannelViews& views, int channel, int standard) {
  for (int port = 0; port < 2; ++port) {
    TChannel& c = GetChannel(views, channel);
    if (!c.ScanRange->GetAutoExtPort(port)) continue;
    if (!c.MeasureAutoPortExtension(port, standard)) throw ExecutionError();
  }
}

}  // namespace orbel
