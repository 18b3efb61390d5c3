// The trace's processing chain: measured value, data math, phase offset, delay, the time
// domain, conversion and format, smoothing and hold, per batch of new points or over the
// whole trace.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "foundation/errors.h"
#include "model/channel/channel.h"
#include "trace/values/hold.h"
#include "trace/parameter_names.h"
#include "trace/scan_range_reads.h"
#include "trace/trace.h"
#include "trace/values/value_conversion.h"

namespace orbel {

namespace {
size_t At(int i) { return static_cast<size_t>(i); }
}  // namespace

// Points first, first + step, ... of a pass over the whole trace (step -1 on reversed sweeps).
struct TTrace::PointRun {
  int first = 0, step = 1;
  size_t count = 0;
  size_t size() const { return count; }
  int operator[](size_t k) const { return first + step * static_cast<int>(k); }
};

// ---- one point

Complex TTrace::GetMeasuredValue(int i) const {
  if (IsBalanced()) return GetBalancedValue(i);
  const int r = RPort, s = SPort;
  switch (MeasType) {
    case kMeasSParameter:
      if (r < 0 || r > 1 || s < 0 || s > 1) throw InvalidPortIndex();
      return range_.ScanPoint(i)->Data[r][s];
    case kMeasRefWave: return range_.GetRefWave(r, s, i);
    case kMeasTestWave: return range_.GetTestWave(r, s, i);
    case kMeasPowerSensor: return {range_.GetPowerSensorValue(s, i), 0.0};
    case kMeasVoltmeter1: return {AuxReading(*range_.Raw().RawPoint(i), 0, s), 0.0};
    case kMeasVoltmeter2: return {AuxReading(*range_.Raw().RawPoint(i), 1, s), 0.0};
    default: return {};
  }
}

// The scan range's run of an S-parameter trace's measured values, or null for any other trace.
const Complex* TTrace::MeasuredRun() const {
  if (MeasType != kMeasSParameter || IsBalanced()) return nullptr;
  const int r = RPort, s = SPort;
  if (r < 0 || r > 1 || s < 0 || s > 1) throw InvalidPortIndex();
  return range_.PathValues(r, s);
}

std::span<const Complex> TTrace::MeasuredValues() const {
  const size_t n = At(PointCount());
  if (const Complex* run = MeasuredRun()) return {run, n};
  gatheredMeasured_.resize(n);
  for (size_t i = 0; i < n; ++i) gatheredMeasured_[i] = GetMeasuredValue(static_cast<int>(i));
  return gatheredMeasured_;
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

void TTrace::ComputePoint(int i, bool data, int m) { ComputePoints(PointRun{i, 1, 1}, data, m, PointData); }

// Measured value (or memory m), data math, phase offset and delay over many points, each
// setting read once. The measured values are copied first in a loop of their own: an
// S-parameter trace reads them from the scan range's array of its path, in point order; the
// steps then run over the plain array.
template <class Points>
void TTrace::ComputePoints(const Points& points, bool data, int m, std::vector<Complex>& out) const {
  const size_t count = points.size();
  if (count == 0) return;
  const bool math = data && DataMath != kMathOff && ActiveMemory >= 0 && ActiveMemory < memories_.MemoryCount();
  const Complex* memory = math ? RawMemories[At(ActiveMemory)].data() : nullptr;
  const int mathKind = DataMath;
  const bool offset = std::fabs(PhaseOffset) > 1e-12;
  if (offset && PhaseOffset != rotatedOffset_) {
    rotatedOffset_ = PhaseOffset;
    offsetRotation_ = Polar(1.0, -PhaseOffset * std::numbers::pi / 180.0);
  }
  const Complex rotation = offsetRotation_;
  const Complex* delay = nullptr;
  if (ElectricalDelay != 0) {
    DelayRotation(points[0]);  // brings the table up to date
    delay = delayRotation_.data();
  }
  // The settings are the same for every point, so these branches always go one way.
  const auto steps = [&](size_t i, Complex z) {
    if (memory) {
      const Complex v = memory[i];
      switch (mathKind) {
        case kMathDivide: z = IsZero(v) ? Complex{} : z / v; break;
        case kMathMultiply: z = z * v; break;
        case kMathSubtract: z = z - v; break;
        case kMathAdd: z = z + v; break;
        default: break;
      }
    }
    if (offset) z = z * rotation;
    if (delay) z = z * delay[i];
    return z;
  };
  if (!data) {
    const std::vector<Complex>& stored = RawMemories[At(m)];
    for (size_t k = 0; k < count; ++k) out[At(points[k])] = steps(At(points[k]), stored[At(points[k])]);
    return;
  }
  if (const Complex* values = MeasuredRun()) {
    for (size_t k = 0; k < count; ++k) out[At(points[k])] = values[At(points[k])];
  } else {
    for (size_t k = 0; k < count; ++k) out[At(points[k])] = GetMeasuredValue(points[k]);
  }
  if (memory || offset || delay)
    for (size_t k = 0; k < count; ++k) out[At(points[k])] = steps(At(points[k]), out[At(points[k])]);
}

void TTrace::GetConversionImpedances(Complex& sourceZ, Complex& receiverZ) const {
  const double k = GetBalancedImpedanceFactor();
  sourceZ = range_.GetPortRefImpedance(SPort) * k;
  receiverZ = range_.GetPortRefImpedance(RPort) * k;
}

Complex TTrace::Convert(Complex z) const {
  if (!Conversion) return z;
  Complex zS, zR;
  GetConversionImpedances(zS, zR);
  return ConvertValue(static_cast<orbel::ConvFunction>(ConvFunction), z, zS, zR);
}

int TTrace::GetSmoothingHalfWidth() const { return SmoothingHalfWidth(DisplayData.size(), SmoAperture); }

// ---- format, smoothing, hold

// What the format step reads of the trace's settings, read once per pass or batch.
struct TTrace::FormatPass {
  orbel::FormatType format;
  LinMagForm linMag;
  bool reversed;
  int start;  // the pass's first point
  bool converting;
  orbel::ConvFunction function;
  Complex sourceZ, receiverZ;
  bool hold;  // the target is the display and hold acts on it
  orbel::HoldType holdType;
  ChartKind chart;
  Complex Convert(Complex z) const { return converting ? ConvertValue(function, z, sourceZ, receiverZ) : z; }
  // The last point whose converted value and phase the group delay formed: the next step of
  // the pass shares it.
  size_t phaseIndex = SIZE_MAX;
  bool phaseZero = false;
  double phase = 0.0;
  // Whether source[i], converted, is exactly 0, and its phase (Arg) otherwise.
  bool PhaseAt(const std::vector<Complex>& source, size_t i, double& arg) {
    if (i != phaseIndex) {
      const Complex z = Convert(source[i]);
      phaseIndex = i;
      phaseZero = IsZero(z);
      phase = phaseZero ? 0.0 : Arg(z);
    }
    arg = phase;
    return !phaseZero;
  }
};

TTrace::FormatPass TTrace::MakeFormatPass(bool data, bool display) const {
  FormatPass f{};
  f.format = static_cast<orbel::FormatType>(FormatType);
  const bool absolute = MeasType == kMeasRefWave || MeasType == kMeasTestWave || MeasType == kMeasPowerSensor;
  f.linMag = GetLinMagForm(absolute, IsBalanced(), data, DataMath == kMathDivide || DataMath == kMathMultiply);
  f.reversed = IsReversedSweep();
  f.start = f.reversed ? PointCount() - 1 : 0;
  f.converting = Conversion;
  if (Conversion) {
    f.function = static_cast<orbel::ConvFunction>(ConvFunction);
    GetConversionImpedances(f.sourceZ, f.receiverZ);
  }
  f.hold = display && HoldType != 0 && !HoldRestartPending;
  f.holdType = HoldType == 1 ? HoldType::Max : HoldType::Min;
  f.chart = orbel::GetChartKind(f.format);
  return f;
}

double TTrace::ExpandPhase(const FormatPass& f, int i, double phase, const std::vector<Complex>& source,
                           const std::vector<ValuePair>& target) {
  PassState& p = Pass();
  const int neighbour = f.reversed ? i + 1 : i - 1;
  if (i == f.start) {
    p.valid = false;
  } else if (p.lastIndex != neighbour) {
    // Not continuing the pass: start again from the neighbour as it is shown.
    p.lastPhase = PhaseDegrees(f.Convert(source[At(neighbour)]));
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

void TTrace::FormatPoint(FormatPass& f, int i, const std::vector<Complex>& source, std::vector<ValuePair>& target) {
  if (f.format == orbel::FormatType::GDelay) {
    const auto step = GetGroupDelayTarget(At(i), source.size(), f.reversed);
    if (!step) return;
    // The point the pass met before first, so the newer one stays remembered.
    const size_t older = f.reversed ? step->written : step->low, newer = f.reversed ? step->low : step->written;
    double phaseOlder = 0.0, phaseNewer = 0.0;
    const bool finiteOlder = f.PhaseAt(source, older, phaseOlder);
    const bool finiteNewer = f.PhaseAt(source, newer, phaseNewer);
    const double delay =
        finiteOlder && finiteNewer
            ? GroupDelayOfPhases(f.reversed ? phaseNewer : phaseOlder, f.reversed ? phaseOlder : phaseNewer,
                                 frequencies_[step->low], frequencies_[step->written])
            : 0.0;
    const auto write = [&](size_t w) {
      const ValuePair prev = target[w];
      target[w] = {delay, 0.0};
      if (f.hold) ApplyHold(f, static_cast<int>(w), prev);
    };
    write(step->written);
    if (step->alsoPointZero) write(0);
    return;
  }
  const ValuePair prev = target[At(i)];
  const Complex z = f.Convert(source[At(i)]);
  if (f.format == orbel::FormatType::ExpPhase) {
    target[At(i)] = {ExpandPhase(f, i, PhaseDegrees(z), source, target), 0.0};
  } else {
    target[At(i)] = FormatValue(f.format, z, f.linMag);
  }
  if (f.hold) ApplyHold(f, i, prev);
}

template <class Points>
void TTrace::FormatPoints(const Points& points, const std::vector<Complex>& source, bool data,
                          std::vector<ValuePair>& target) {
  FormatPass f = MakeFormatPass(data, &target == &DisplayData);
  // Without hold or conversion the formats of one value each run as loops of their own, the
  // format chosen once per pass: each point is what FormatValue makes of it.
  if (!f.hold && !f.converting) {
    const auto run = [&](auto format) {
      for (size_t k = 0; k < points.size(); ++k) {
        const size_t i = At(points[k]);
        target[i] = {format(source[i]), 0.0};
      }
    };
    switch (f.format) {
      case orbel::FormatType::LogMag: return run([](Complex z) { return LogMagnitude(z); });
      case orbel::FormatType::LinMag: return run([&f](Complex z) { return LinearMagnitude(z, f.linMag); });
      case orbel::FormatType::Phase: return run([](Complex z) { return PhaseDegrees(z); });
      default: break;
    }
  }
  for (size_t k = 0; k < points.size(); ++k) FormatPoint(f, points[k], source, target);
}

template <class Points>
void TTrace::SmoothPoints(const Points& points, const std::vector<ValuePair>& input, std::vector<ValuePair>& target) {
  const int h = GetSmoothingHalfWidth();
  const bool running = !UsesWeightedMean(h, target.size());
  const FormatPass f = MakeFormatPass(true, &target == &DisplayData);
  PassState& pass = Pass();
  // Narrow weighted windows are summed directly; wide ones slide their sums.
  constexpr int kSlidingFrom = 16;
  for (size_t k = 0; k < points.size(); ++k) {
    const size_t i = At(points[k]);
    const ValuePair prev = target[i];
    if (running) target[i] = pass.mean.At(input, i, h);
    else if (h < kSlidingFrom) target[i] = WeightedMean(input, i, h);
    else target[i] = pass.weighted.At(input, i, h);
    if (f.hold) ApplyHold(f, points[k], prev);
  }
}

void TTrace::ApplyHold(const FormatPass& f, int i, const ValuePair& prev) {
  DisplayData[At(i)] = orbel::ApplyHold(f.holdType, f.chart, prev, DisplayData[At(i)]);
}

void TTrace::FormatAll(const std::vector<Complex>& source, bool data, std::vector<ValuePair>& formatted,
                       std::vector<ValuePair>& target) {
  const int n = static_cast<int>(source.size());
  const PointRun pass = IsReversedSweep() ? PointRun{n - 1, -1, At(n)} : PointRun{0, 1, At(n)};
  PassState& p = Pass();
  p.lastIndex = -2;
  p.mean.Restart();
  p.weighted.Restart();
  FormatPoints(pass, source, data, Smoothing ? formatted : target);
  if (!Smoothing) return;
  p.mean.Restart();
  p.weighted.Restart();
  SmoothPoints(pass, formatted, target);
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
  ts.span = range_.Plan().GetSpanFrequency();
  ts.startFrequency = range_.Plan().FrequencyStart;
  GatingSettings gs;
  gs.start = GatingStart;
  gs.stop = GatingStop;
  gs.axis = axis;
  gs.type = static_cast<orbel::GatingType>(GatingType);
  gs.shape = static_cast<orbel::GatingShape>(GatingShape);
  gs.transformType = ts.type;
  gs.dc = dc;
  gs.span = ts.span;
  TransformAndGate(Transform, Gating, ts, gs, frequencies_, timeWorkspace_, input, output);
}

// ---- per batch

const std::vector<int>& TTrace::NewPoints() const {
  return IsBalanced() ? GetBalancedUpdatedPoints() : range_.GetReadyPoints(MeasType, RPort, SPort);
}

void TTrace::AfterNewValues() {
  TrackMarkers();
  scales_.TrackReferenceLevel();
  limits_.RunTests();
}

bool TTrace::ProcessSweepPoints() {
  NewPointsShown = false;
  const std::vector<int>& list = NewPoints();
  if (list.empty()) return false;
  if (frequencies_.size() != PointData.size()) FillFrequencies();
  if (Transform || Gating) LastUpdatedPoint = list.front();
  ComputePoints(list, true, ActiveMemory, PointData);
  if (Transform || Gating) {
    LastUpdatedPoint = list.back();
    return false;
  }
  FormatPoints(list, PointData, true, Smoothing ? FormattedData : DisplayData);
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
    PointRun run;
    if (!reversed) {
      const int first = std::max(a - h, 0), last = b == n - 1 ? b : b - h;
      run = PointRun{first, 1, last >= first ? At(last - first + 1) : 0};
    } else {
      const int first = std::min(a + h, n - 1), last = b == 0 ? 0 : b + h;
      run = PointRun{first, -1, first >= last ? At(first - last + 1) : 0};
    }
    SmoothPoints(run, FormattedData, DisplayData);
    if (run.size() > 0) {
      NewPointsShown = true;
      LastUpdatedPoint = run[run.size() - 1];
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
  ComputePoints(PointRun{0, 1, At(PointCount())}, true, ActiveMemory, PointData);
  RunTransformAndGate(PointData, DomainData);
  FormatAll(DomainData, true, FormattedData, DisplayData);
  RecalcPending = false;
}

void TTrace::RecalculateAsPorts(int rport, int sport) {
  RPort = rport;
  SPort = sport;
  Recalculate();
}

void TTrace::RecalculateAll() {
  if (!RawMemories.empty()) RecalculateMemories();
  Recalculate();
}

void TTrace::RecalculateMemories() {
  MemoryRecalcPending = true;
  for (int m = 0; m < memories_.MemoryCount(); ++m) RecalculateMemory(m);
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
  ComputePoints(PointRun{0, 1, n}, false, m, memoryPoints_);
  RunTransformAndGate(memoryPoints_, memoryDomain_);
  std::vector<ValuePair>& target = FormattedMemories[At(m)];
  target.resize(n);
  FormatAll(memoryDomain_, false, memoryFormatted_, target);
}

void TTrace::SetFormattedData(const std::vector<double>& values) {
  if (values.size() != 2 * DisplayData.size()) throw ExecutionError();
  for (size_t i = 0; i < DisplayData.size(); ++i) {
    const Complex v = ValuePairToData({values[2 * i], values[2 * i + 1]});
    DisplayData[i] = {v.re, v.im};
  }
  AfterNewValues();
}

}  // namespace orbel
