/*
 * Builds the tables of correction values over a stimulus axis and interpolates in them. A
 * constructor creates one point per stimulus and then calls DetectOrder, whose direction flag
 * LocateStimulus needs for its search. The InterpolateAt methods share one pattern: LocateStimulus
 * picks the interval and turns the stimulus into a fraction, and the two neighbouring points are
 * blended with it.
 */
#include "model/correction_tables.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

#include "model/raw_scan_range.h"
#include "model/sweep_services.h"

namespace orbel {

// The tolerance is tested first, so a fraction of 1.0000005 counts as on a point and not as
// extrapolated.
int GradeFraction(double t) {
  if (std::fabs(t) <= 1e-6 || std::fabs(t - 1) <= 1e-6) return kOnPoints;
  return (t >= 0 && t <= 1) ? kInterpolated : kExtrapolated;
}

// A list that both rises and falls sets both flags. A single point or all equal stimuli count as
// ascending, and an empty list leaves both flags false.
void TSRange::DetectOrder() {
  Ascending = Descending = false;
  const int n = Count();
  if (n == 0) return;
  for (int i = 1; i < n; ++i) {
    if (StimulusAt(i) < StimulusAt(i - 1)) Descending = true;
    if (StimulusAt(i) > StimulusAt(i - 1)) Ascending = true;
  }
  if (!Ascending && !Descending) Ascending = true;
}

// x goes in as a stimulus and comes back as the fraction within the interval r-1..r, where r is
// returned. At least two points are needed, or the clamp to 1..n-1 has no valid range. With
// stimuli 10, 20, 30, x = 25 gives r = 2 and 0.5; x = 50 gives r = 2 and a fraction of 3, cut to
// 2.
int TSRange::LocateStimulus(double& x) const {
  const int n = Count();
  const bool asc = Ascending;
  auto s = [&](int i) { return StimulusAt(i); };
  int r;
  if (asc ? x <= s(0) : x >= s(0)) r = 0;
  else if (asc ? x > s(n - 1) : x < s(n - 1)) r = n;
  else {
    // Smallest r with s[r] >= x (ascending) or s[r] <= x (descending).
    int lo = 0, hi = n - 1;
    // s(lo) stays before x and s(hi) at or past it; the two tests above make this true at the
    // start.
    while (hi - lo > 1) {
      const int mid = lo + (hi - lo) / 2;
      if (asc ? s(mid) >= x : s(mid) <= x) hi = mid;
      else lo = mid;
    }
    r = hi;
  }
  // A stimulus outside the table uses the nearest end interval, which makes its fraction negative
  // or above 1.
  r = std::clamp(r, 1, n - 1);
  const double d = s(r) - s(r - 1);
  // Equal neighbours would divide by zero; 0 selects the lower point.
  double t = std::fabs(d) <= 1e-12 ? 0.0 : (x - s(r - 1)) / d;
  x = std::clamp(t, -1.0, 2.0);
  return r;
}

void TSRange::Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y/%m/%d", &tm);
  DateText = buf;
  std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
  TimeText = buf;
  const double t = std::floor(AnalyzerTemperature() * 10 + 0.5) * 0.1;
  char num[32];
  auto res = std::to_chars(num, num + sizeof num, t);
  // The literal is split because C is a hex digit and would otherwise be read as part of the
  // escape before it.
  TemperatureText = std::string(num, res.ptr) + " \xC2\xB0" "C";
}

// A power sweep takes its axis from the source power at index 0, every other sweep from the
// point's stimulus; the flag reports which one was used.
std::vector<double> TSRange::PlanStimuli(const TStimulusRange& plan, bool* frequencyFlag) {
  *frequencyFlag = plan.SweepType != kSweepPow;
  std::vector<double> v(static_cast<size_t>(plan.Count()));
  for (int i = 0; i < plan.Count(); ++i)
    v[static_cast<size_t>(i)] = *frequencyFlag ? plan.Point(i)->Stimulus : plan.Point(i)->SourcePower[0];
  return v;
}

// ---- TCorrRange

TCorrRange::TCorrRange(int type, const int ports[2], const TStimulusRange& plan) : Type(type) {
  CalPorts[0] = ports[0];
  CalPorts[1] = ports[1];
  const auto stimuli = PlanStimuli(plan, &FrequencyFlag);
  Points.reserve(stimuli.size());
  for (double v : stimuli) CreatePoint(v);
  // Must follow the creation of the points, because the order is read from them.
  DetectOrder();
  Stamp();
}

// An unusable table leaves x and the three outputs untouched, so the caller's own values stand.
// Otherwise x returns as the fraction, the form GradeFraction takes.
void TCorrRange::InterpolateAt(double& x, Complex& tracking, Complex& directivity, Complex& match) const {
  if (!IsUsable()) return;
  const int r = LocateStimulus(x);
  const TCorrPoint& a = Points[static_cast<size_t>(r - 1)];
  const TCorrPoint& b = Points[static_cast<size_t>(r)];
  tracking = InterpolateComplex(a.Tracking, b.Tracking, x);
  directivity = InterpolateComplex(a.Directivity, b.Directivity, x);
  match = InterpolateComplex(a.Match, b.Match, x);
}

std::string TCorrRange::GetTypeLabel() const {
  static const char* labels[] = {"RT", "RO", "RS", "F1", "OP", "F2", "TRL", "F3", "F4"};
  // A code outside 0..8 gives an empty label and never indexes past the list.
  return Type >= 0 && Type <= 8 ? labels[Type] : "";
}

std::string TCorrRange::GetDescriptionText() const {
  std::string t = DateText + " " + TimeText + ", " + GetTypeLabel();
  // Empty texts are skipped, so no doubled commas appear.
  for (const std::string* s : {&CalTypeEx, &CalIFBW, &CalPower, &TemperatureText, &KitLabel, &KitDescription})
    if (!s->empty()) t += ", " + *s;
  return t;
}

// ---- TFOMCorrRange

TFOMCorrRange::TFOMCorrRange(const TRawScanRange& range, int port, const int ports[2]) {
  CalPorts[0] = ports[0];
  CalPorts[1] = ports[1];
  FrequencyFlag = range.SweepType != kSweepPow;
  // With OffsetType 1 every port shares the frequency at index 1; otherwise the port's own is
  // used.
  const int k = range.OffsetType == 1 ? 1 : port;
  Points.reserve(static_cast<size_t>(range.Count()));
  for (int i = 0; i < range.Count(); ++i) CreatePoint(range.RawPoint(i)->PortFrequency[k]);
  DetectOrder();
}

void TFOMCorrRange::InterpolateAt(double& x, Complex& tracking, Complex& directivity, Complex& match,
                                  double& factor) const {
  if (!IsUsable()) return;
  const int r = LocateStimulus(x);
  const TFOMCorrPoint& a = Points[static_cast<size_t>(r - 1)];
  const TFOMCorrPoint& b = Points[static_cast<size_t>(r)];
  tracking = InterpolateComplex(a.Tracking, b.Tracking, x);
  directivity = InterpolateComplex(a.Directivity, b.Directivity, x);
  match = InterpolateComplex(a.Match, b.Match, x);
  // The factor is real and is blended linearly; x already holds the fraction here. Factors 2 and 4
  // at 0.25 give 2.5.
  factor = a.Factor + (b.Factor - a.Factor) * x;
}

// ---- TRcvCorrRange

TRcvCorrRange::TRcvCorrRange(const TStimulusRange& plan) {
  const auto stimuli = PlanStimuli(plan, &FrequencyFlag);
  Points.reserve(stimuli.size());
  for (double v : stimuli) CreatePoint(v);
  DetectOrder();
  Stamp();
}

void TRcvCorrRange::InterpolateAt(double& x, double& value) const {
  if (!IsUsable()) return;
  const int r = LocateStimulus(x);
  const double a = Points[static_cast<size_t>(r - 1)].Factor, b = Points[static_cast<size_t>(r)].Factor;
  // Fractions outside 0..1 extend the line: factors 1 and 3 at a fraction of 2 give 5.
  value = a + (b - a) * x;
}

// ---- TPowerCorrRange

TPowerCorrRange::TPowerCorrRange(const TRawScanRange& range, int port) {
  FrequencyFlag = range.SweepType != kSweepPow;
  const int k = range.OffsetType == 1 ? 0 : port;
  Points.reserve(static_cast<size_t>(range.Count()));
  // In a power sweep the axis is this port's own source power, unlike PlanStimuli, which reads
  // index 0.
  for (int i = 0; i < range.Count(); ++i)
    CreatePoint(FrequencyFlag ? range.RawPoint(i)->PortFrequency[k] : range.Point(i)->SourcePower[port]);
  DetectOrder();
}

TPowerCorrRange::TPowerCorrRange(const std::vector<double>& frequencies, const std::vector<double>& corrections) {
  // Lists of unequal length give an empty table and no error.
  if (frequencies.size() == corrections.size())
    for (size_t i = 0; i < frequencies.size(); ++i) CreatePoint(frequencies[i]).Correction = corrections[i];
  DetectOrder();
}

void TPowerCorrRange::InterpolateAt(double& x, double& value) const {
  if (!IsUsable()) return;
  const int r = LocateStimulus(x);
  const double a = Points[static_cast<size_t>(r - 1)].Correction, b = Points[static_cast<size_t>(r)].Correction;
  value = a + (b - a) * x;
}

// ---- TFixtRange

TFixtRange::TFixtRange(const TStimulusRange& plan) {
  const auto stimuli = PlanStimuli(plan, &FrequencyFlag);
  Points.reserve(stimuli.size());
  for (double v : stimuli) CreatePoint(v);
  DetectOrder();
  Stamp();
}

}  // namespace orbel
