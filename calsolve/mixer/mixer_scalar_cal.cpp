/*
 * Computes the scalar correction tables of a port pair with frequency offset from mixer standards
 * and power sensor readings. ApplyScalarMixerCal makes one pass per port plan: PlanSweep puts the
 * channel on that plan, two-port terms are read from the store or solved from short, open, load
 * and thru, and the sensor reflections are corrected with them. Once both passes are done and the
 * sweep is restored, terms of both plans are combined into offset tables, which are installed in
 * one update. The measurements are cleared last, so a call that throws earlier leaves them for
 * another try.
 */
#include "calsolve/mixer/mixer_scalar_cal.h"

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/kits/cal_std.h"
#include "calsolve/apply/apply_calibration.h"
#include "calsolve/apply/calibration_inputs.h"
#include "calsolve/calibration_messages.h"
#include "calsolve/apply/calibration_tables.h"
#include "calsolve/mixer/mixer_scalar_terms.h"
#include "calsolve/solvers/solt_pair.h"
#include "calsolve/solve_values.h"
#include "foundation/errors.h"
#include "model/channel/channel.h"
#include "model/stages/correction_tables.h"
#include "model/scan_range.h"

#include <cmath>
#include <memory>

namespace orbel {

namespace {


using solve_values::Index;

// The channel swept on one port's plan for the length of a pass: frequency offset off and
// the sweep on that port's offset start and stop. Restored when the pass ends, failed or not.
// The store is locked meanwhile: a plan change would otherwise clear the measurements.
class PlanSweep {
public:
  // With frequency offset off nothing is changed, and both passes run on the channel's ordinary
  // plan. lock_ keeps the state found here, so a store that was already locked stays locked
  // afterwards.
  PlanSweep(TScanRange& range, TCalData& data, int port)
      : range_(range), data_(data), fom_(range.Raw().FomState), lock_(data.IsClearLocked()) {
    if (!fom_) return;
    // The lock has to be on before the first plan change and released only after the last, which
    // is why the destructor restores it after EndUpdate.
    data.SetClearLock(true);
    start_ = range.Plan().FrequencyStart;
    stop_ = range.Plan().FrequencyStop;
    const double start = range.Raw().GetFomPortStart(port), stop = range.Raw().GetFomPortStop(port);
    range.Plan().BeginUpdate();
    range.Raw().SetFomState(false);
    range.Plan().SetStartFrequency(start);
    range.Plan().SetStopFrequency(stop);
    range.Plan().EndUpdate();
  }
  ~PlanSweep() {
    if (!fom_) return;
    range_.Plan().BeginUpdate();
    range_.Plan().SetStartFrequency(start_);
    range_.Plan().SetStopFrequency(stop_);
    range_.Raw().SetFomState(true);
    range_.Plan().EndUpdate();
    data_.SetClearLock(lock_);
  }
  PlanSweep(const PlanSweep&) = delete;
  PlanSweep& operator=(const PlanSweep&) = delete;

private:
  TScanRange& range_;
  TCalData& data_;
  bool fom_, lock_;
  double start_ = 0, stop_ = 0;
};

// Pairs each measured value with the model of the standard recorded at that same point, since the
// standard number is read per point. The frequencies must be those of the plan now swept, because
// the model is computed at them.
MeasuredStandard ReadMixerStandard(const TCalData& data, const TCalKit& kit, int port, int f, OnePortClass cls,
                                   const std::vector<double>& frequencies) {
  // A cleared block keeps its merged values; only the measured flag tells.
  const bool measured = cls == OnePortClass::Open    ? data.IsMixerOpenMeasured(port, f)
                        : cls == OnePortClass::Short ? data.IsMixerShortMeasured(port, f)
                                                     : data.IsMixerLoadMeasured(port, f);
  if (!measured) throw NoCalibrationMeasurementData();
  MeasuredStandard s;
  for (std::size_t k = 0; k < frequencies.size(); ++k) {
    const int i = static_cast<int>(k);
    int standard = -1;
    switch (cls) {
      case OnePortClass::Open:
        s.measured.push_back(data.GetMeasuredMixerOpenData(port, f, i));
        standard = data.GetMeasuredMixerOpenStd(port, f, i);
        break;
      case OnePortClass::Short:
        s.measured.push_back(data.GetMeasuredMixerShortData(port, f, i));
        standard = data.GetMeasuredMixerShortStd(port, f, i);
        break;
      case OnePortClass::Load:
        s.measured.push_back(data.GetMeasuredMixerLoadData(port, f, i));
        standard = data.GetMeasuredMixerLoadStd(port, f, i);
        break;
    }
    s.model.push_back(kit.CalcOnePortStdGamma(port, standard, frequencies[k]));
  }
  return s;
}

// Keys name the receiver first: readings with a as the source are stored under (b, a), so fromA
// asks for b, a and fromB for a, b.
ThruMeasurement ReadMixerThru(const TCalData& data, int a, int b, int f, std::size_t points) {
  ThruMeasurement m;
  m.fromA = {MergedOrEmpty(data.Standards().Get(PairKey(StdClass::MixerThruMatch, b, a, f)), points), MergedOrEmpty(data.Standards().Get(PairKey(StdClass::MixerThruTrans, b, a, f)), points)};
  m.fromB = {MergedOrEmpty(data.Standards().Get(PairKey(StdClass::MixerThruMatch, a, b, f)), points), MergedOrEmpty(data.Standards().Get(PairKey(StdClass::MixerThruTrans, a, b, f)), points)};
  m.correctedFromA = {MergedOrEmpty(data.Standards().Get(PairKey(StdClass::MixerThruMatchCorrected, b, a, f)), points),
                      MergedOrEmpty(data.Standards().Get(PairKey(StdClass::MixerThruTransCorrected, b, a, f)), points)};
  m.correctedFromB = {MergedOrEmpty(data.Standards().Get(PairKey(StdClass::MixerThruMatchCorrected, a, b, f)), points),
                      MergedOrEmpty(data.Standards().Get(PairKey(StdClass::MixerThruTransCorrected, a, b, f)), points)};
  return m;  // the mixer calibration measures no isolation
}

std::vector<ThruStandardAt> ReadMixerThruStandards(const TCalData& data, const TCalKit& kit, int a, int b, int f,
                                                   const std::vector<double>& frequencies) {
  return ThruStandardsOf(kit, a, b, frequencies, [&](int i) {
    // The point comes before the plan here, while the one-port getters take the plan first; both
    // are int, so a mix-up would still compile.
    return std::pair{data.GetMeasuredMixerThruStd(b, a, i, f), data.GetMeasuredMixerThruStd(a, b, i, f)};
  });
}

// The two-port terms of the pair on the plan the channel now sweeps, from the mixer standards.
std::vector<TwoPortErrorTerms> SolveMixerTwoPortTerms(const TCalData& data, const TCalKit& kit, int p0, int p1,
                                                      int f, const TScanRange& range) {
  // The frequencies below come from the range itself, so the offset must already be switched off,
  // as PlanSweep does.
  if (range.Raw().FomState) throw ExecutionError();
  const std::vector<double> frequencies = SweepFrequencies(range);
  const std::size_t n = frequencies.size();
  std::vector<OnePortErrorTerms> ports[2];
  for (int k = 0; k < 2; ++k) {
    const int p = k == 0 ? p0 : p1;
    const MeasuredStandard shortStd = ReadMixerStandard(data, kit, p, f, OnePortClass::Short, frequencies);
    const MeasuredStandard openStd = ReadMixerStandard(data, kit, p, f, OnePortClass::Open, frequencies);
    const MeasuredStandard loadStd = ReadMixerStandard(data, kit, p, f, OnePortClass::Load, frequencies);
    SolvedTerms<OnePortErrorTerms> solved = SolveOnePortExact(shortStd, openStd, loadStd, n);
    if (solved.outcome == SolveOutcome::Degenerate) throw CalibrationExecutionError(DegenerateAtPortLine(p));
    ports[k] = std::move(solved.points);
  }
  if (!data.IsMixerThruMeasured(p1, p0, f) || !data.IsMixerThruMeasured(p0, p1, f))
    throw NoCalibrationMeasurementData();
  const ThruMeasurement thru = ReadMixerThru(data, p0, p1, f, n);
  const SoltPairResult pair = SolveSoltPair(false, frequencies, ports[0], ports[1], thru,
                                            ReadMixerThruStandards(data, kit, p0, p1, f, frequencies));
  if (pair.terms.outcome == SolveOutcome::ForwardReverseThruDiffer) throw InvalidThruMeasurementData();
  if (pair.terms.outcome == SolveOutcome::Degenerate)
    throw CalibrationExecutionError(DegenerateBetweenPortsLine(p0, p1));
  return pair.terms.points;
}

// The pair's terms stored by the calibration module procedure for plan f.
std::vector<TwoPortErrorTerms> StoredMixerTerms(const TCalData& data, int p0, int p1, int f, const TScanRange& range) {
  const int ports[2] = {p0, p1};
  // Blank terms only give the tables their size; FillMixerCorrection writes the stored values into
  // them, and they are never installed.
  std::vector<TwoPortErrorTerms> blank(Index(range.Plan().Count()));
  auto t = MakePairTables(CalMethod::TwoPort, ports, range.Plan(), blank, false);  // (p0,p0), (p1,p0), (p0,p1), (p1,p1)
  // The tables go in reverse order: (p1, p1), (p0, p1), (p1, p0), (p0, p0). The lines below rely
  // on the same positions, so b comes from t[3] and reverse from t[2].
  data.FillMixerCorrection(p0, p1, *t[3], *t[2], *t[1], *t[0], f);
  const auto a = ReflectionTermsOf(*t[0]), b = ReflectionTermsOf(*t[3]);
  const auto forward = TransmissionTermsOf(*t[1]), reverse = TransmissionTermsOf(*t[2]);
  std::vector<TwoPortErrorTerms> terms(blank.size());
  for (std::size_t i = 0; i < terms.size(); ++i) terms[i] = {a[i], b[i], forward[i], reverse[i]};
  return terms;
}

// Points into the store without owning anything, so it is valid only while those vectors live. One
// empty vector makes the whole set count as absent.
struct SensorData {
  const std::vector<double>* power;
  const DataVector* match;
  const std::vector<double>* reference;
  bool present() const { return !power->empty() && !match->empty() && !reference->empty(); }
};

}  // namespace

void ApplyScalarMixerCal(const CalibrationRecord&, TChannel& channel, const std::vector<int>& ports) {
  // Only a list starting 0, 1 gets past both checks: 1, 0 gives an execution error and 0, 0 an
  // invalid port index. Port numbers can therefore index the two-element arrays below.
  if (ports.size() < 2 || ports[0] > 1 || ports[0] < 0 || ports[1] > 1 || ports[1] < 0 || ports[0] == ports[1])
    throw InvalidPortIndex();
  if (ports[1] < ports[0]) throw ExecutionError();
  const int p0 = ports[0], p1 = ports[1];
  TScanRange& range = *channel.ScanRange;
  TCalData& data = GetTCalData(channel);
  const std::size_t n = Index(range.Plan().Count());

  // Sensor data [port][plan]; the plan of a port is the plan of its own index.
  SensorData sensor[2][2];
  for (int p = 0; p < 2; ++p)
    for (int f = 0; f < 2; ++f) {
      SensorData& s = sensor[p][f];
      s = {&data.GetMixerPowerReadings(p, f), &data.GetMixerReceiverReadings(p, f), &data.GetMixerPowerOffsets(p, f)};
      if (s.present() && (s.power->size() < n || s.match->size() < n || s.reference->size() < n))
        throw ExecutionError();
    }
  // Both plans are needed, because a port's reflection factor uses its readings on its own plan
  // and its transmission factor those on the partner's.
  auto hasPower = [&](int p) { return sensor[p][0].present() && sensor[p][1].present(); };

  // Plan terms and, per port and plan, the corrected sensor reflection (a copy: the stored
  // readings stay as measured for a retry).
  std::vector<TwoPortErrorTerms> plan[2];
  DataVector corrected[2][2];
  for (int c : {p0, p1}) {
    // Destroyed at the end of each turn, so the channel's own sweep is back before the next pass
    // begins, and also when something below throws.
    PlanSweep sweep(range, data, c);
    // The results of both passes are later combined point by point up to n, so a plan with another
    // count is refused.
    if (Index(range.Plan().Count()) != n) throw ExecutionError();
    plan[c] = data.IsPortPairDataComplete(p0, p1)
                  ? StoredMixerTerms(data, p0, p1, c, range)
                  : SolveMixerTwoPortTerms(data, CurrentKitLibrary().SelectedKit(), p0, p1, c, range);
    for (int l : {p0, p1}) {
      const DataVector& g = *sensor[l][c].match;
      if (g.empty()) continue;
      DataVector& out = corrected[l][c];
      out.resize(n);
      for (std::size_t i = 0; i < n; ++i) {
        const OnePortErrorTerms& t = l == p0 ? plan[c][i].a : plan[c][i].b;
        out[i] = BilinearCorrect(g[i], t.ed, t.er, t.es);  // a zero denominator keeps g
      }
    }
  }

  // Call only when hasPower(a) holds, as the readings are indexed unchecked. The source match es
  // comes from the same plan f as the readings.
  auto factor = [&](int a, int f, std::size_t i) {
    const OnePortErrorTerms& t = a == p0 ? plan[f][i].a : plan[f][i].b;
    const SensorData& s = sensor[a][f];
    return ScalarMixerSourceFactor((*s.power)[i], corrected[a][f][i], (*s.reference)[i], t.es);
  };

  const int pair[2] = {p0, p1};
  std::unique_ptr<TFOMCorrRange> tables[2][2];  // [receiver][source]
  for (int a : {p0, p1}) {
    const int b = a == p0 ? p1 : p0;
    auto refl = std::make_unique<TFOMCorrRange>(range.Raw(), a, pair);
    const bool power = hasPower(a);
    std::unique_ptr<TFOMCorrRange> trans = power ? std::make_unique<TFOMCorrRange>(range.Raw(), b, pair) : nullptr;
    if (refl->Points.size() != n || (trans && trans->Points.size() != n)) throw ExecutionError();
    for (std::size_t i = 0; i < n; ++i) {
      const OnePortErrorTerms& t = a == p0 ? plan[a][i].a : plan[a][i].b;
      TFOMCorrPoint& r = refl->Points[i];
      r.Tracking = t.er;
      r.Directivity = t.ed;
      r.Match = t.es;
      // Without sensor data on both plans, port a still gets its reflection table, but no factor
      // is computed and no transmission table is made.
      if (!power) continue;
      r.Factor = factor(a, a, i);
      // The signal leaves a but is received at b, so these terms come from plan b: for a = 0 that
      // is plan[1].forward, for a = 1 plan[0].reverse.
      const TransmissionErrorTerms& ab = a == p0 ? plan[b][i].forward : plan[b][i].reverse;
      trans->Points[i].Match = ab.el;
      // Only the magnitude of the tracking enters, so its phase is dropped. A magnitude of 0.5 and
      // a source factor of 2 give 0.25.
      trans->Points[i].Factor = Abs(ab.et) / factor(a, b, i);
    }
    tables[a][a] = std::move(refl);
    tables[b][a] = std::move(trans);
  }

  // All tables are complete by now, so a failed read or solve above cannot leave a half-replaced
  // set.
  range.Plan().BeginUpdate();
  try {
    for (int a : {p0, p1}) {
      const int b = a == p0 ? p1 : p0;
      range.Corrections().SetFomCorrection(a, a, std::move(tables[a][a]));
      if (tables[b][a]) range.Corrections().SetFomCorrection(b, a, std::move(tables[b][a]));
    }
  } catch (...) {
    range.Plan().EndUpdate();
    throw;
  }
  range.Plan().EndUpdate();
  data.ClearMixerData();
}

}  // namespace orbel
