// The trace's processing chain: measured value, data math, phase offset, delay, the time
// domain, conversion and format, smoothing and hold, per batch of new points or over the
// whole trace.
#include <cmath>
#include <numbers>

#include "foundation/abort.h"
#include "model/channel.h"
#include "trace/hold.h"
#include "trace/parameter_names.h"
#include "trace/scan_range_reads.h"
#include "trace/trace.h"
#include "trace/value_conversion.h"

namespace orbel {

namespace {
size_t At(int i) { return static_cast<size_t>(i); }
}  // namespace

// ---- one point

Complex TTrace::GetMeasuredValue(int i) const {
  if (IsBalanced()) return {};
  const int r = RPort, s = SPort;
  switch (MeasType) {
    case kMeasSParameter:
      if (r < 0 || r > 1 || s < 0 || s > 1) throw EAbort("Invalid port index", 221);
      return range_.ScanPoint(i)->Data[r][s];
    case kMeasRefWave: return range_.GetRefWave(r, s, i);
    case kMeasTestWave: return range_.GetTestWave(r, s, i);
    case kMeasPowerSensor: return {range_.GetPowerSensorValue(s, i), 0.0};
    case kMeasVoltmeter1: return {AuxReading(*range_.RawPoint(i), 0, s), 0.0};
    case kMeasVoltmeter2: return {AuxReading(*range_.RawPoint(i), 1, s), 0.0};
    default: return {};
  }
}

Complex TTrace::ComputeValue(int i, bool data, int m) const {
  Complex z = data ? GetMeasuredValue(i) : RawMemories[At(m)][At(i)];
  if (data && DataMath != kMathOff && ActiveMemory >= 0 && ActiveMemory < MemoryCount()) {
    const Complex mem = RawMemories[At(ActiveMemory)][At(i)];
    switch (DataMath) {
      case kMathDivide: z = IsZero(mem) ? Complex{} : z / mem; break;
      case kMathMultiply: z = z * mem; break;
      case kMathSubtract: z = z - mem; break;
      case kMathAdd: z = z + mem; break;
      default: break;
    }
  }
  if (std::fabs(PhaseOffset) > 1e-12) {
    if (PhaseOffset != rotatedOffset_) {
      rotatedOffset_ = PhaseOffset;
      offsetRotation_ = Polar(1.0, -PhaseOffset * std::numbers::pi / 180.0);
    }
    z = z * offsetRotation_;
  }
  if (ElectricalDelay != 0) z = z * DelayRotation(i);
  return z;
}

// e^(j k 2 pi f tau) per point, built once per delay, media, cut-off and point list: the chain
// then multiplies instead of evaluating a sine and cosine per point. The turn is reduced to
// one before the angle is formed, so long delays at high frequencies keep their digits.
const Complex& TTrace::DelayRotation(int i) const {
  if (rotationDelay_ != ElectricalDelay || rotationMedia_ != EDMedia || rotationCutoff_ != EDCutoff ||
      delayRotation_.size() != frequencies_.size()) {
    rotationDelay_ = ElectricalDelay;
    rotationMedia_ = EDMedia;
    rotationCutoff_ = EDCutoff;
    delayRotation_.resize(frequencies_.size());
    for (size_t j = 0; j < frequencies_.size(); ++j) {
      const double f = frequencies_[j];
      double k = 1.0;
      if (EDMedia == kMediaWaveguide) k = std::sqrt(1.0 - (EDCutoff / f) * (EDCutoff / f));
      delayRotation_[j] = Polar(1.0, 2.0 * std::numbers::pi * std::remainder(k * f * ElectricalDelay, 1.0));
    }
  }
  return delayRotation_[At(i)];
}

void TTrace::ComputePoint(int i, bool data, int m) { PointData[At(i)] = ComputeValue(i, data, m); }

Complex TTrace::Convert(Complex z) const {
  if (!Conversion) return z;
  const double k = GetBalancedImpedanceFactor();
  const Complex zS = range_.GetPortRefImpedance(SPort) * k;
  const Complex zR = range_.GetPortRefImpedance(RPort) * k;
  return ConvertValue(static_cast<orbel::ConvFunction>(ConvFunction), z, zS, zR);
}

int TTrace::GetSmoothingHalfWidth() const { return SmoothingHalfWidth(DisplayData.size(), SmoAperture); }

// ---- format, smoothing, hold

double TTrace::ExpandPhase(int i, double phase, const std::vector<Complex>& source, const std::vector<ValuePair>& target) {
  PassState& p = Pass();
  const bool reversed = IsReversedSweep();
  const int start = reversed ? PointCount() - 1 : 0;
  const int neighbour = reversed ? i + 1 : i - 1;
  if (i == start) {
    p.valid = false;
  } else if (p.lastIndex != neighbour) {
    // Not continuing the pass: start again from the neighbour as it is shown.
    p.lastPhase = PhaseDegrees(Convert(source[At(neighbour)]));
    p.lastExpanded = target[At(neighbour)].first;
    p.valid = std::isfinite(p.lastPhase) && std::isfinite(p.lastExpanded);
  }
  p.lastIndex = i;
  if (!std::isfinite(phase)) return phase;
  const double expanded = p.valid ? p.lastExpanded + WrapDegreesOnce(phase - p.lastPhase) : phase;
  p.lastPhase = phase;
  p.lastExpanded = expanded;
  p.valid = true;
  return expanded;
}

void TTrace::FormatPoint(int i, const std::vector<Complex>& source, bool data, std::vector<ValuePair>& target) {
  const bool display = &target == &DisplayData;
  const auto format = static_cast<orbel::FormatType>(FormatType);
  if (format == orbel::FormatType::GDelay) {
    const auto step = GetGroupDelayTarget(At(i), source.size(), IsReversedSweep());
    if (!step) return;
    const double delay = GroupDelay(Convert(source[step->low]), Convert(source[step->written]),
                                    frequencies_[step->low], frequencies_[step->written]);
    const auto write = [&](size_t w) {
      const ValuePair prev = target[w];
      target[w] = {delay, 0.0};
      if (display) ApplyHold(static_cast<int>(w), prev);
    };
    write(step->written);
    if (step->alsoPointZero) write(0);
    return;
  }
  const ValuePair prev = target[At(i)];
  const Complex z = Convert(source[At(i)]);
  if (format == orbel::FormatType::ExpPhase) {
    target[At(i)] = {ExpandPhase(i, PhaseDegrees(z), source, target), 0.0};
  } else {
    const bool absolute = MeasType == kMeasRefWave || MeasType == kMeasTestWave || MeasType == kMeasPowerSensor;
    const LinMagForm linMag = GetLinMagForm(absolute, IsBalanced(), data,
                                            DataMath == kMathDivide || DataMath == kMathMultiply);
    target[At(i)] = FormatValue(format, z, linMag);
  }
  if (display) ApplyHold(i, prev);
}

void TTrace::SmoothPoint(int i, const std::vector<ValuePair>& input, std::vector<ValuePair>& target) {
  const ValuePair prev = target[At(i)];
  const int h = GetSmoothingHalfWidth();
  // Narrow weighted windows are summed directly; wide ones slide their sums.
  constexpr int kSlidingFrom = 16;
  if (!UsesWeightedMean(h, target.size())) target[At(i)] = Pass().mean.At(input, At(i), h);
  else if (h < kSlidingFrom) target[At(i)] = WeightedMean(input, At(i), h);
  else target[At(i)] = Pass().weighted.At(input, At(i), h);
  if (&target == &DisplayData) ApplyHold(i, prev);
}

void TTrace::ApplyHold(int i, const ValuePair& prev) {
  if (HoldType == 0 || HoldRestartPending) return;
  const ChartKind chart = orbel::GetChartKind(static_cast<orbel::FormatType>(FormatType));
  DisplayData[At(i)] = orbel::ApplyHold(HoldType == 1 ? HoldType::Max : HoldType::Min, chart, prev, DisplayData[At(i)]);
}

void TTrace::FormatAll(const std::vector<Complex>& source, bool data, std::vector<ValuePair>& formatted,
                       std::vector<ValuePair>& target) {
  const int n = static_cast<int>(source.size());
  const bool reversed = IsReversedSweep();
  PassState& p = Pass();
  p.lastIndex = -2;
  p.mean.Restart();
  p.weighted.Restart();
  std::vector<ValuePair>& out = Smoothing ? formatted : target;
  for (int k = 0; k < n; ++k) FormatPoint(reversed ? n - 1 - k : k, source, data, out);
  if (!Smoothing) return;
  p.mean.Restart();
  p.weighted.Restart();
  for (int k = 0; k < n; ++k) SmoothPoint(reversed ? n - 1 - k : k, formatted, target);
}

void TTrace::RunTransformAndGate(const std::vector<Complex>& input, std::vector<Complex>& output) {
  TimeAxis axis;
  axis.unit = static_cast<orbel::TransformUnit>(TransformUnit);
  axis.reflection = static_cast<orbel::ReflectionType>(ReflectionType);
  axis.cableCorrection = channel_.CableCorrection;
  axis.velocityFactor = channel_.VelocityFactor;
  const DCSource dc{ExtrapolateDC, DCValue};
  TransformSettings ts;
  ts.type = static_cast<orbel::TransformType>(TransformType);
  ts.start = TransformStart;
  ts.stop = TransformStop;
  ts.axis = axis;
  ts.kaiserBeta = TransformKiser;
  ts.dc = dc;
  ts.cable = {channel_.CoaxLoss, channel_.LossFrequency};
  ts.span = range_.GetSpanFrequency();
  ts.startFrequency = range_.FrequencyStart;
  GatingSettings gs;
  gs.start = GatingStart;
  gs.stop = GatingStop;
  gs.axis = axis;
  gs.type = static_cast<orbel::GatingType>(GatingType);
  gs.shape = static_cast<orbel::GatingShape>(GatingShape);
  gs.transformType = ts.type;
  gs.dc = dc;
  gs.span = ts.span;
  TransformAndGate(Transform, Gating, ts, gs, frequencies_, timeDomain_, input, output);
}

// ---- per batch

const std::vector<int>& TTrace::NewPoints() const {
  if (IsBalanced()) {
    static const std::vector<int> none;
    const int p = range_.GetBalancedPortIndex();
    return p < 0 ? none : range_.GetReadyPoints(kMeasSParameter, p, p);
  }
  return range_.GetReadyPoints(MeasType, RPort, SPort);
}

void TTrace::AfterNewValues() {
  TrackMarkers();
  TrackReferenceLevel();
  RunTests();
}

bool TTrace::ProcessSweepPoints() {
  NewPointsShown = false;
  const std::vector<int>& list = NewPoints();
  if (list.empty()) return false;
  if (frequencies_.size() != PointData.size()) FillFrequencies();
  if (Transform || Gating) {
    for (int i : list) {
      LastUpdatedPoint = i;
      ComputePoint(i, true, ActiveMemory);
    }
    return false;
  }
  std::vector<ValuePair>& target = Smoothing ? FormattedData : DisplayData;
  for (int i : list) {
    ComputePoint(i, true, ActiveMemory);
    FormatPoint(i, PointData, true, target);
  }
  const int n = PointCount();
  const bool reversed = IsReversedSweep();
  int a = list.front(), b = list.back();
  if (FormatType == static_cast<int>(orbel::FormatType::GDelay)) {
    if (!reversed) {
      if (b == 0) return false;
      if (a == 1) a = 0;
    } else {
      if (b == n - 1) return false;
      if (b > 0) b = b + 1;
      a = std::min(a + 1, n - 1);
    }
  }
  if (Smoothing) {
    const int h = GetSmoothingHalfWidth();
    const auto smooth = [&](int i) {
      SmoothPoint(i, FormattedData, DisplayData);
      NewPointsShown = true;
      LastUpdatedPoint = i;
    };
    if (!reversed) {
      const int last = b == n - 1 ? b : b - h;
      for (int i = std::max(a - h, 0); i <= last; ++i) smooth(i);
    } else {
      const int last = b == 0 ? 0 : b + h;
      for (int i = std::min(a + h, n - 1); i >= last; --i) smooth(i);
    }
  } else {
    LastUpdatedPoint = b;
    NewPointsShown = true;
  }
  if (NewPointsShown) AfterNewValues();
  return NewPointsShown;
}

bool TTrace::ProcessSweepEnd() {
  HoldRestartPending = false;
  if (!Transform && !Gating) return false;
  RunTransformAndGate(PointData, DomainData);
  FormatAll(DomainData, true, FormattedData, DisplayData);
  AfterNewValues();
  return true;
}

// ---- whole trace

void TTrace::Recalculate() {
  RecalcPending = true;
  HoldRestartPending = true;
  if (frequencies_.size() != PointData.size()) FillFrequencies();
  for (int i = 0; i < PointCount(); ++i) ComputePoint(i, true, ActiveMemory);
  RunTransformAndGate(PointData, DomainData);
  FormatAll(DomainData, true, FormattedData, DisplayData);
  RecalcPending = false;
}

void TTrace::RecalculateAll() {
  if (!RawMemories.empty()) RecalculateMemories();
  Recalculate();
}

void TTrace::RecalculateMemories() {
  MemoryRecalcPending = true;
  for (int m = 0; m < MemoryCount(); ++m) RecalculateMemory(m);
  MemoryRecalcPending = false;
}

void TTrace::RecalculateMemory(int m) {
  const size_t n = PointData.size();
  if (frequencies_.size() != n) FillFrequencies();
  struct MemoryPass {
    bool& flag;
    explicit MemoryPass(bool& f) : flag(f) { flag = true; }
    ~MemoryPass() { flag = false; }
  } pass(formattingMemory_);
  memoryPoints_.resize(n);
  memoryFormatted_.resize(n);
  for (size_t i = 0; i < n; ++i) memoryPoints_[i] = ComputeValue(static_cast<int>(i), false, m);
  RunTransformAndGate(memoryPoints_, memoryDomain_);
  std::vector<ValuePair>& target = FormattedMemories[At(m)];
  target.resize(n);
  FormatAll(memoryDomain_, false, memoryFormatted_, target);
}

void TTrace::SetFormattedData(const std::vector<double>& values) {
  if (values.size() != 2 * DisplayData.size()) throw EAbort("Execution error", 200);
  for (size_t i = 0; i < DisplayData.size(); ++i) {
    const Complex v = ValuePairToData({values[2 * i], values[2 * i + 1]});
    DisplayData[i] = {v.re, v.im};
  }
  AfterNewValues();
}

}  // namespace orbel
