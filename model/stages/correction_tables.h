#pragma once
// Correction tables: per-stimulus data that correct what the analyzer measures (calibration
// error terms, frequency-offset terms, receiver factors, source power corrections, fixture
// networks resampled onto a sweep). Each kind is a list of points in the order they were made.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/large_block.h"
#include "foundation/numerics/fitting.h"
#include "model/stages/network_math.h"

namespace orbel {

class TFastIni;
class TStimulusRange;
class TRawScanRange;

// Interpolation grades of a resampled table.
enum InterpolationGrade { kOnPoints = 0, kInterpolated = 1, kExtrapolated = 3 };

// Grades one fraction t as the resampling does: on a table point, between, or outside.
// Inline: a resampling grades every point.
inline int GradeFraction(double t) {
  if (std::fabs(t) <= 1e-6 || std::fabs(t - 1) <= 1e-6) return kOnPoints;
  return (t >= 0 && t <= 1) ? kInterpolated : kExtrapolated;
}

class TSRange {
public:
  virtual ~TSRange() = default;

  virtual int Count() const = 0;
  virtual double StimulusAt(int i) const = 0;

  // Sets the order flags from the present points.
  void DetectOrder() { DetectOrderOf([this](int i) { return StimulusAt(i); }); }
  // At least two points and a stimulus that runs one way.
  bool IsUsable() const { return Count() >= 2 && (Ascending != Descending); }
  // Finds the interval [r - 1, r] for x and turns x into the fraction t within it (clamped to
  // -1..2). The table must be usable. `hint`, the interval of the previous x of a loop, is
  // tried first, then the one after it: a sweep's stimuli run through the table in order.
  int LocateStimulus(double& x, int hint = 0) const {
    return LocateIn([this](int i) { return StimulusAt(i); }, x, hint);
  }

  // The date, time and temperature keys in the table's section: each table's Save and Load
  // begin with them. The load frees the points first, then reads the stamps.
  void SaveStamps(TFastIni& store, const std::string& section) const;
  void LoadStamps(const TFastIni& store, const std::string& section);

  bool Descending = false;
  bool Ascending = false;
  int InterpolationState = kOnPoints;
  std::string DateText, TimeText, TemperatureText;
  bool FrequencyFlag = true;

protected:
  // The two above on the stimulus s(i) of point i: the tables of plain points read theirs
  // without a virtual call at every point.
  template <class Stimulus>
  void DetectOrderOf(const Stimulus& s);
  template <class Stimulus>
  int LocateIn(const Stimulus& s, double& x, int hint) const;

  // Stamps the present date, time and analyzer temperature.
  void Stamp();
  virtual void ClearPoints() = 0;
  // The stimulus of point i of a table made on a sweep plan: its frequency, or the port-1
  // power of a power sweep (frequencyFlag says which).
  static double PlanStimulus(const TStimulusRange& plan, int i, bool frequencyFlag);
  static bool PlanIsFrequency(const TStimulusRange& plan);
  static int PlanCount(const TStimulusRange& plan);
};

struct TCorrPoint {
  double Stimulus = 0;
  Complex Tracking{1, 0}, Directivity{}, Match{};
  bool IsEqual(const TCorrPoint& o) const {
    return Stimulus == o.Stimulus && Tracking == o.Tracking && Directivity == o.Directivity && Match == o.Match;
  }
};

struct TFOMCorrPoint {
  double Stimulus = 0;
  Complex Tracking{1, 0}, Directivity{}, Match{};
  double Factor = 1.0;
  bool IsEqual(const TFOMCorrPoint& o) const {
    return Stimulus == o.Stimulus && Tracking == o.Tracking && Directivity == o.Directivity &&
           Match == o.Match && Factor == o.Factor;
  }
};

struct TRcvCorrPoint {
  double Stimulus = 0;
  double Factor = 1.0;
  bool IsEqual(const TRcvCorrPoint& o) const { return Stimulus == o.Stimulus && Factor == o.Factor; }
};

struct TPowerCorrPoint {
  double Stimulus = 0;
  double Correction = 0.0;
  bool IsEqual(const TPowerCorrPoint& o) const { return Stimulus == o.Stimulus && Correction == o.Correction; }
};

struct TFixtPoint {
  double Stimulus = 0;
  Complex S11{}, S21{}, S12{}, S22{};
};

template <class Stimulus>
void TSRange::DetectOrderOf(const Stimulus& s) {
  Ascending = Descending = false;
  const int n = Count();
  if (n == 0) return;
  double previous = 0;
  for (int i = 0; i < n; ++i) {
    const double v = s(i);
    // A stimulus that is not finite (from a file) has no place in either order.
    if (!std::isfinite(v)) {
      Ascending = Descending = true;
      return;
    }
    if (i > 0 && v < previous) Descending = true;
    if (i > 0 && v > previous) Ascending = true;
    previous = v;
  }
  if (!Ascending && !Descending) Ascending = true;
}

template <class Stimulus>
int TSRange::LocateIn(const Stimulus& s, double& x, int hint) const {
  const int n = Count();
  const bool asc = Ascending;
  // Interval r holds x when r is the smallest index with s[r] >= x (ascending) or s[r] <= x
  // (descending) and lies inside the table: what the search below finds, in two comparisons.
  auto holdsBetween = [&](double lo, double hi) { return asc ? lo < x && x <= hi : lo > x && x >= hi; };
  auto holds = [&](int r) { return r >= 1 && r <= n - 1 && holdsBetween(s(r - 1), s(r)); };
  // A resampling walks the points in order: x mostly lies in the hinted interval, whose ends
  // are then read once for the test and the fraction.
  if (hint >= 1 && hint <= n - 1) {
    const double lo = s(hint - 1), hi = s(hint);
    if (holdsBetween(lo, hi)) {
      const double d = hi - lo;
      const double t = std::fabs(d) <= 1e-12 ? 0.0 : (x - lo) / d;
      x = std::clamp(t, -1.0, 2.0);
      return hint;
    }
  }
  int r;
  if (holds(hint + 1)) r = hint + 1;
  else if (asc ? x <= s(0) : x >= s(0)) r = 0;
  else if (asc ? x > s(n - 1) : x < s(n - 1)) r = n;
  else {
    // Smallest r with s[r] >= x (ascending) or s[r] <= x (descending).
    int lo = 0, hi = n - 1;
    while (hi - lo > 1) {
      const int mid = lo + (hi - lo) / 2;
      if (asc ? s(mid) >= x : s(mid) <= x) hi = mid;
      else lo = mid;
    }
    r = hi;
  }
  r = std::clamp(r, 1, n - 1);
  const double d = s(r) - s(r - 1);
  double t = std::fabs(d) <= 1e-12 ? 0.0 : (x - s(r - 1)) / d;
  x = std::clamp(t, -1.0, 2.0);
  return r;
}

// Tables whose points are plain values of one kind.
template <class P>
class TSRangeOf : public TSRange {
public:
  int Count() const override { return static_cast<int>(Points.size()); }
  double StimulusAt(int i) const override { return Points[static_cast<size_t>(i)].Stimulus; }
  P& CreatePoint(double stimulus) {
    Points.push_back(P{});
    Points.back().Stimulus = stimulus;
    return Points.back();
  }
  // Resampled copies and calibrations make these anew at every change: large blocks.
  LargeVector<P> Points;

protected:
  void ClearPoints() override { Points.clear(); }
  auto PointStimulus() const {
    return [this](int i) { return Points[static_cast<size_t>(i)].Stimulus; };
  }

public:
  // As the base's, reading the points directly.
  void DetectOrder() { DetectOrderOf(PointStimulus()); }
  int LocateStimulus(double& x, int hint = 0) const { return LocateIn(PointStimulus(), x, hint); }

protected:
  // One default point per point of the plan, stamped now; the block the points had is kept
  // when it is large enough.
  void MakeOnPlan(const TStimulusRange& plan) {
    FrequencyFlag = PlanIsFrequency(plan);
    Points.clear();
    Points.reserve(static_cast<size_t>(PlanCount(plan)));
    for (int i = 0; i < PlanCount(plan); ++i) CreatePoint(PlanStimulus(plan, i, FrequencyFlag));
    DetectOrder();
    Stamp();
  }
};

// The calibration methods by their codes: the codes "Type=" stores and the remote clients'
// method numbers. Tables of the codes from 9 on (and of codes a file may hold beyond them)
// correct nothing.
enum class CalMethod : int {
  ResponseThru = 0,   // "RESPT": transmission response
  ResponseOpen = 1,   // "RESPO"
  ResponseShort = 2,  // "RESPS"
  OnePort = 3,        // "SOLT1"
  OnePath = 4,        // "1PATH": one-path two-port (enhanced response)
  TwoPort = 5,        // "SOLT2": full two-port, twelve terms
  Trl = 6,            // TRL2 terms, stored but not applied
  ThreePort = 7,      // "SOLT3"
  FourPort = 8,       // "SOLT4"
  ThreePortTrl = 9,   // "TRL3"
  FourPortTrl = 10,   // "TRL4"
  AdapterRemoval = 11,         // "AREM"
  ThreePortThruAddition = 12,  // a third port's thru added to a two-port set
  FourPortThruAddition = 13,
};

class TCorrRange final : public TSRangeOf<TCorrPoint> {
public:
  TCorrRange() = default;
  // On a sweep plan: one point per sweep point, stamped now.
  TCorrRange(int type, const int ports[2], const TStimulusRange& plan);
  TCorrRange(const TFastIni& store, const std::string& section) { Load(store, section); }
  // Makes the table anew on a sweep plan as the constructor above does, in the block it had.
  void ResetOnPlan(int type, const int ports[2], const TStimulusRange& plan);

  // Writes its outputs and turns x into the fraction used; writes nothing (x unchanged) when
  // the table can't be interpolated.
  void InterpolateAt(double& x, Complex& tracking, Complex& directivity, Complex& match) const;
  // The interval last interpolated in, in polar form, which a loop over many points keeps;
  // along it the phases turn from a base (ComplexInterval::Walk), within 2 ulp of a single
  // lookup's values.
  struct IntervalCache {
    int interval = -1;
    ComplexInterval tracking, directivity, match;
  };
  void InterpolateAt(double& x, Complex& tracking, Complex& directivity, Complex& match, IntervalCache& cache) const;
  std::string GetTypeLabel() const;
  std::string GetDescriptionText() const;
  void Save(TFastIni& store, const std::string& section) const;
  void Load(const TFastIni& store, const std::string& section);

  CalMethod Method() const { return static_cast<CalMethod>(Type); }
  // Full two-, three- and four-port sets: every table of the set corrects the whole block.
  bool IsMultiPortSet() const {
    return Method() == CalMethod::TwoPort || Method() == CalMethod::ThreePort || Method() == CalMethod::FourPort;
  }
  // Methods whose reflection table carries source match and directivity of the port.
  bool HasReflectionTerms() const {
    return Method() == CalMethod::OnePort || Method() == CalMethod::OnePath || IsMultiPortSet();
  }

  int Type = 0;  // a CalMethod code
  int CalPorts[2] = {0, 0};
  bool Isol = false;
  std::string CalTypeEx, KitLabel, KitDescription, CalIFBW, CalPower;
};

class TFOMCorrRange final : public TSRangeOf<TFOMCorrPoint> {
public:
  TFOMCorrRange() = default;
  // One point per sweep point at the port frequency of port k (index 1 in offset type 1).
  TFOMCorrRange(const TRawScanRange& range, int port, const int ports[2]);
  TFOMCorrRange(const TFastIni& store, const std::string& section) { Load(store, section); }

  void InterpolateAt(double& x, Complex& tracking, Complex& directivity, Complex& match, double& factor) const;
  void Save(TFastIni& store, const std::string& section) const;
  void Load(const TFastIni& store, const std::string& section);

  int CalPorts[2] = {0, 0};
};

class TRcvCorrRange final : public TSRangeOf<TRcvCorrPoint> {
public:
  TRcvCorrRange() = default;
  explicit TRcvCorrRange(const TStimulusRange& plan);
  TRcvCorrRange(const TFastIni& store, const std::string& section) { Load(store, section); }

  void InterpolateAt(double& x, double& value) const;
  void Save(TFastIni& store, const std::string& section) const;
  void Load(const TFastIni& store, const std::string& section);
};

class TPowerCorrRange final : public TSRangeOf<TPowerCorrPoint> {
public:
  TPowerCorrRange() = default;
  TPowerCorrRange(const TRawScanRange& range, int port);
  // Pairs of frequency and correction; lists of different length give an empty table.
  TPowerCorrRange(const std::vector<double>& frequencies, const std::vector<double>& corrections);
  TPowerCorrRange(const TFastIni& store, const std::string& section) { Load(store, section); }

  void InterpolateAt(double& x, double& value) const;
  void Save(TFastIni& store, const std::string& section) const;
  void Load(const TFastIni& store, const std::string& section);
};

class TFixtRange final : public TSRangeOf<TFixtPoint> {
public:
  explicit TFixtRange(const TStimulusRange& plan) { ResetOnPlan(plan); }
  // Makes the range anew on a sweep plan, in the blocks it had (Cascades one per point).
  void ResetOnPlan(const TStimulusRange& plan);
  // The cascade elements of every point, formed with the points so that the simulator stages
  // don't convert the network at every arrival.
  LargeVector<PortCascade> Cascades;
};

}  // namespace orbel
