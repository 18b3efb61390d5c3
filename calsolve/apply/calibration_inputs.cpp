/*
 * Turns the stored measurements of the calibration standards into solver inputs, pairing measured
 * values with what the kit models for the standard recorded at the same point. There are two
 * styles: readers that copy values out of the store, and in-place classes and lists that refer to
 * the store and serve one point per call. The in-place style depends on the store staying alive
 * and unchanged while it is used, and it indexes its lists without a length check, so completeness
 * has to be settled first. Position k in a frequency list also serves as the point index into the
 * store.
 */
#include "calsolve/apply/calibration_inputs.h"

#include "calkit/data/cal_data.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calsolve/solve_values.h"
#include "calkit/kits/cal_std.h"
#include "foundation/errors.h"

#include <algorithm>
#include <tuple>
#include "model/scan_range.h"
#include "trace/values/delay_length.h"

namespace orbel {

namespace {

using solve_values::Index;

// The matrix is filled row by row: S11, S12, then S21, S22.
TComplexMatrix2x2 ThruModel(const TCalKit& kit, int a, int b, double f, int standard) {
  const TStdSParams s = kit.CalcTwoPortStdSParams(a, b, f, standard);
  return {s.S11, s.S12, s.S21, s.S22};
}

}  // namespace

// A list is taken whole or not at all. A block measured with 201 points gives an empty list on a
// sweep of 101, so callers can test for emptiness instead of comparing lengths.
DataVector MergedOrEmpty(const TClassData& block, std::size_t points) {
  if (!block.Measured || block.MergedData.size() != points) return {};
  return block.MergedData;
}

// Throws when no library is current, so callers get a reference they need not test.
TCalKitsDM& CurrentKitLibrary() {
  TCalKitsDM* kits = TCalKitsDM::Current();
  if (!kits) throw StandardDoesNotExist();
  return *kits;
}

// The list keeps the plan's point order. The readers below rely on that, because they use the
// position in this list as the point index into the store.
std::vector<double> SweepFrequencies(const TScanRange& range) {
  std::vector<double> f(Index(range.Plan().Count()));
  for (int i = 0; i < range.Plan().Count(); ++i) f[Index(i)] = range.Plan().GetPointFrequency(i);
  return f;
}

// The standard is looked up at each point, not once per class, because the merged data of a class
// may come from different standards along the sweep. Entry k of measured and entry k of model
// belong to the same point and must stay paired.
MeasuredStandard ReadOnePortStandard(const TCalData& data, const TCalKit& kit, int port, OnePortClass cls,
                                     const std::vector<double>& frequencies) {
  MeasuredStandard s;
  s.measured.reserve(frequencies.size());
  s.model.reserve(frequencies.size());
  for (std::size_t k = 0; k < frequencies.size(); ++k) {
    const int i = static_cast<int>(k);
    int standard = -1;
    switch (cls) {
      case OnePortClass::Open:
        s.measured.push_back(data.GetMeasuredOpenData(port, i));
        standard = data.GetMeasuredOpenStd(port, i);
        break;
      case OnePortClass::Short:
        s.measured.push_back(data.GetMeasuredShortData(port, i));
        standard = data.GetMeasuredShortStd(port, i);
        break;
      case OnePortClass::Load:
        s.measured.push_back(data.GetMeasuredLoadData(port, i));
        standard = data.GetMeasuredLoadStd(port, i);
        break;
    }
    s.model.push_back(kit.CalcOnePortStdGamma(port, standard, frequencies[k]));
  }
  return s;
}

// The frequency is used only for the models and i only for the stored values. The caller must pass
// the frequency of point i, or measured values get paired with models of another frequency.
OnePortStandardsAt ReadOnePortStandardsAt(const TCalData& data, const TCalKit& kit, int port, double frequency,
                                          int i) {
  OnePortStandardsAt s;
  s.shortMeasured = data.GetMeasuredShortData(port, i);
  s.shortModel = kit.CalcOnePortStdGamma(port, data.GetMeasuredShortStd(port, i), frequency);
  s.openMeasured = data.GetMeasuredOpenData(port, i);
  s.openModel = kit.CalcOnePortStdGamma(port, data.GetMeasuredOpenStd(port, i), frequency);
  s.loadMeasured = data.GetMeasuredLoadData(port, i);
  s.loadModel = kit.CalcOnePortStdGamma(port, data.GetMeasuredLoadStd(port, i), frequency);
  return s;
}

// The solver takes load, open, short, first the measured values and then the models, while the
// standards are read as short, open, load. All six arguments have the same type, so a swapped pair
// would compile and give wrong terms.
OnePortErrorTerms SolveOnePortAt(const TCalData& data, const TCalKit& kit, int port, double frequency, int point) {
  const OnePortStandardsAt s = ReadOnePortStandardsAt(data, kit, port, frequency, point);
  return SolveOnePortErrorTerms(s.loadMeasured, s.openMeasured, s.shortMeasured, s.loadModel, s.openModel,
                                s.shortModel);
}

// Tests lengths only. A list longer than the sweep passes, while 200 values for 201 points fail.
// The subclass list is tested as well because it selects the standard, and so the model, at each
// point.
bool HasOnePortValues(const TCalData& data, int port, std::size_t points) {
  for (StdClass c : {StdClass::Short, StdClass::Open, StdClass::Load}) {
    const TClassData& block = data.Standards().Get(PortKey(c, port));
    if (block.MergedData.size() < points || block.PointSubclass.size() < points) return false;
  }
  return true;
}

// Resolves the kit's standards once per subclass, so that SolveAt need not search the kit at every
// point. The length of the lists is not tested here; HasOnePortValues checks exactly the lists
// that SolveAt indexes. The port is checked before it is used in a store key.
OnePortListsInPlace::OnePortListsInPlace(const TCalData& data, const TCalKit& kit, int port,
                                         OnePortModelMemo& models)
    : kit_(kit), port_(port), models_(models) {
  CheckCalPort(port);
  const MeasuredStandards& store = data.Standards();
  short_ = ListsOf(store.Get(PortKey(StdClass::Short, port)), &TCalKit::GetShortStd);
  open_ = ListsOf(store.Get(PortKey(StdClass::Open, port)), &TCalKit::GetOpenStd);
  load_ = ListsOf(store.Get(PortKey(StdClass::Load, port)), &TCalKit::GetLoadStd);
}

// The member pointer selects the kit lookup of the class, which lets one routine serve short, open
// and load. The result points at the block's own lists, so resizing them would invalidate it.
OnePortListsInPlace::ClassLists OnePortListsInPlace::ListsOf(const TClassData& block,
                                                             int (TCalKit::*standardOf)(int, int) const) const {
  ClassLists c{&block.MergedData, &block.PointSubclass, {}, {}};
  for (int k = 0; k < kCalSubclasses; ++k) {
    c.standard[Index(k)] = (kit_.*standardOf)(port_, k);
    // The memo's slot is kept beside the standard number. A negative slot makes At compute the
    // model from the kit instead.
    c.slot[Index(k)] = models_.Slot(kit_, port_, c.standard[Index(k)]);
  }
  return c;
}

// Returns the measured value and the model at point i. Both ways to the model use the same
// standard; they differ only in whether the memo or the kit evaluates it.
std::pair<Complex, Complex> OnePortListsInPlace::At(const ClassLists& c, int (TCalKit::*standardOf)(int, int) const,
                                                    std::size_t i, double frequency) const {
  const int k = (*c.subclass)[i];
  if (k >= 0 && k < kCalSubclasses && c.slot[Index(k)] >= 0) return {(*c.merged)[i], models_.At(c.slot[Index(k)], frequency)};
  // A subclass outside the table is never used as an index. With k = -1, for example, the kit
  // itself is asked for subclass -1, so its own answer or refusal applies.
  const int standard = k >= 0 && k < kCalSubclasses ? c.standard[Index(k)] : (kit_.*standardOf)(port_, k);
  return {(*c.merged)[i], kit_.CalcOnePortStdGamma(port_, standard, frequency)};
}

// The models are evaluated as short, open, load, the same order as in ReadOnePortStandardsAt.
// Where several standards would be refused, the same one is met first.
OnePortErrorTerms OnePortListsInPlace::SolveAt(std::size_t i, double frequency) const {
  const auto [shortMeasured, shortModel] = At(short_, &TCalKit::GetShortStd, i, frequency);
  const auto [openMeasured, openModel] = At(open_, &TCalKit::GetOpenStd, i, frequency);
  const auto [loadMeasured, loadModel] = At(load_, &TCalKit::GetLoadStd, i, frequency);
  return SolveOnePortErrorTerms(loadMeasured, openMeasured, shortMeasured, loadModel, openModel, shortModel);
}

SolvedTerms<OnePortErrorTerms> SolveOnePortFromStore(const TCalData& data, const TCalKit& kit, int port,
                                                     const std::vector<double>& frequencies) {
  SolvedTerms<OnePortErrorTerms> solved;
  solved.points.resize(frequencies.size());
  for (std::size_t k = 0; k < frequencies.size(); ++k)
    solved.points[k] = SolveOnePortAt(data, kit, port, frequencies[k], static_cast<int>(k));
  // Rated only after the loop has filled all points.
  RateFiniteness(solved);
  return solved;
}

// Lists each measured subclass as a standard of its own instead of the merged class data, so a
// port measured with two loads contributes both. The order is short, open, load of subclass 0,
// then of subclass 1, and so on. One standard number holds for the whole entry, so its model is
// computed over the full sweep.
std::vector<MeasuredStandard> ReadSubclassStandards(const TCalData& data, const TCalKit& kit, int port,
                                                    const std::vector<double>& frequencies) {
  CheckCalPort(port);
  std::vector<MeasuredStandard> list;
  for (int k = 0; k < kCalSubclasses; ++k)
    for (StdClass c : {StdClass::Short, StdClass::Open, StdClass::Load}) {
      const TSubclassData& sub = data.Standards().Get(PortKey(c, port)).Subclass(k);
      if (sub.StdIndex < 0 || sub.Data.empty()) continue;  // not measured
      MeasuredStandard s;
      s.measured = sub.Data;
      s.model.reserve(frequencies.size());
      for (double f : frequencies) s.model.push_back(kit.CalcOnePortStdGamma(port, sub.StdIndex, f));
      list.push_back(std::move(s));
    }
  return list;
}

// The second index of a key is the driving port: what is measured while a drives lies under
// [b][a]. A list that is unmeasured or of another length arrives empty and raises nothing here, so
// the user of the result has to test for it.
ThruMeasurement ReadThruMeasurement(const TCalData& data, int a, int b, std::size_t points) {
  CheckCalPair(a, b);
  ThruMeasurement m;
  m.fromA = {MergedOrEmpty(data.Standards().Get(PairKey(StdClass::ThruMatch, b, a)), points), MergedOrEmpty(data.Standards().Get(PairKey(StdClass::ThruTrans, b, a)), points)};
  m.fromB = {MergedOrEmpty(data.Standards().Get(PairKey(StdClass::ThruMatch, a, b)), points), MergedOrEmpty(data.Standards().Get(PairKey(StdClass::ThruTrans, a, b)), points)};
  // The switch-corrected two-port in the same places: [b][a] holds S11 and S21, [a][b] S22
  // and S12.
  m.correctedFromA = {MergedOrEmpty(data.Standards().Get(PairKey(StdClass::ThruMatchCorrected, b, a)), points),
                      MergedOrEmpty(data.Standards().Get(PairKey(StdClass::ThruTransCorrected, b, a)), points)};
  m.correctedFromB = {MergedOrEmpty(data.Standards().Get(PairKey(StdClass::ThruMatchCorrected, a, b)), points),
                      MergedOrEmpty(data.Standards().Get(PairKey(StdClass::ThruTransCorrected, a, b)), points)};
  // Isolation is optional and taken for each direction separately; without data the list keeps its
  // initial state.
  if (data.HasIsolationData(b, a)) m.isolationFromA = data.Vectors().Get(PairKey(CalVector::Isolation, b, a));
  if (data.HasIsolationData(a, b)) m.isolationFromB = data.Vectors().Get(PairKey(CalVector::Isolation, a, b));
  return m;
}

namespace {

// The block's merged list when it holds one of the sweep's length (as MergedOrEmpty).
const DataVector* MergedInPlace(const TClassData& block, std::size_t points) {
  return block.Measured && block.MergedData.size() == points ? &block.MergedData : nullptr;
}

}  // namespace

// Takes the same lists as ReadThruMeasurement, without the switch-corrected ones, as pointers
// instead of copies. A match or transmission list that is unmeasured or of the wrong length leaves
// a null pointer.
ThruListsInPlace::ThruListsInPlace(const TCalData& data, int a, int b, std::size_t points) {
  CheckCalPair(a, b);
  matchFromA_ = MergedInPlace(data.Standards().Get(PairKey(StdClass::ThruMatch, b, a)), points);
  transFromA_ = MergedInPlace(data.Standards().Get(PairKey(StdClass::ThruTrans, b, a)), points);
  matchFromB_ = MergedInPlace(data.Standards().Get(PairKey(StdClass::ThruMatch, a, b)), points);
  transFromB_ = MergedInPlace(data.Standards().Get(PairKey(StdClass::ThruTrans, a, b)), points);
  const DataVector& isolationA = data.Vectors().Get(PairKey(CalVector::Isolation, b, a));
  const DataVector& isolationB = data.Vectors().Get(PairKey(CalVector::Isolation, a, b));
  // Isolation counts only when both directions have the sweep's length. With 201 points, 201
  // values from a and none from b leave both pointers null, and At then reports zero isolation
  // both ways.
  if (isolationA.size() == points && isolationB.size() == points) {
    isolationFromA_ = &isolationA;
    isolationFromB_ = &isolationB;
  }
}

// All four match and transmission pointers must be set, since they are dereferenced without a
// test. Only isolation may be absent.
ThruPointData ThruListsInPlace::At(std::size_t i) const {
  return {(*matchFromA_)[i], (*transFromA_)[i], isolationFromA_ ? (*isolationFromA_)[i] : Complex{},
          (*matchFromB_)[i], (*transFromB_)[i], isolationFromB_ ? (*isolationFromB_)[i] : Complex{}};
}

// Goes through all points even after an unknown thru is found, so a refusal at a later point is
// still raised.
bool HasUnknownThru(const TCalData& data, const TCalKit& kit, int a, int b, std::size_t points) {
  bool unknown = false;
  for (std::size_t k = 0; k < points; ++k) {
    const int i = static_cast<int>(k);
    const int standard = data.GetMeasuredThruStd(a, b, i);
    data.GetMeasuredThruStd(b, a, i);  // read as ReadThruStandards reads it, so its refusals stay
    // The lookup stands left of the || on purpose: with the operands swapped, GetStd would be
    // skipped once unknown is true.
    unknown = kit.GetStd(standard).StdType == kStdUnknownThru || unknown;
  }
  return unknown;
}

ThruModelsInPlace::ThruModelsInPlace(const TCalData& data, const TCalKit& kit, int a, int b)
    : data_(data), kit_(kit), a_(a), b_(b) {}

// Keeps the line of the last standard, because neighbouring points usually share one. For the
// standards 3, 3, 5 the kit is asked at the first 3 and at the 5, and the second point reuses the
// line.
TComplexMatrix2x2 ThruModelsInPlace::At(double frequency, int point) {
  const int standard = data_.GetMeasuredThruStd(a_, b_, point);
  // A negative number goes to the kit at each point and is never answered from the kept line.
  if (standard != standard_ || standard < 0) {
    line_ = kit_.ThruStdModel(a_, b_, standard);
    standard_ = standard;
  }
  // A standard without a line description takes the full two-port calculation, also at each point.
  if (!line_) return ThruModel(kit_, a_, b_, frequency, standard);
  const TLineSParams s = ThruLineSParams(line_->line, line_->zr, frequency);
  // A line is symmetric and reciprocal, so S11 serves both reflections and S21 both transmissions.
  return {s.S11, s.S21, s.S21, s.S11};
}

std::vector<ThruStandardAt> ReadThruStandards(const TCalData& data, const TCalKit& kit, int a, int b,
                                              const std::vector<double>& frequencies) {
  // The braces evaluate left to right, so the a, b direction is looked up, and can refuse, before
  // b, a.
  return ThruStandardsOf(kit, a, b, frequencies, [&](int i) {
    return std::pair{data.GetMeasuredThruStd(a, b, i), data.GetMeasuredThruStd(b, a, i)};
  });
}

// The callback gives the standard numbers of both directions at a point, which keeps this routine
// independent of where they are recorded. Type and model follow from the first number alone; the
// second is only passed on.
std::vector<ThruStandardAt> ThruStandardsOf(const TCalKit& kit, int a, int b, const std::vector<double>& frequencies,
                                            const std::function<std::pair<int, int>(int point)>& recordedAt) {
  std::vector<ThruStandardAt> list(frequencies.size());
  for (std::size_t k = 0; k < frequencies.size(); ++k) {
    ThruStandardAt& at = list[k];
    std::tie(at.standard, at.reverseStandard) = recordedAt(static_cast<int>(k));
    const TCalStd& std = kit.GetStd(at.standard);
    at.unknown = std.StdType == kStdUnknownThru;
    if (at.unknown) {
      // No model is computed for an unknown thru. Its delay, waveguide flag and Fmin are handed on
      // instead.
      at.root = {std.OffsetDelay, std.StdMedia == kMediaWaveguide, std.Fmin};
    } else {
      at.model = ThruModel(kit, a, b, frequencies[k], at.standard);
    }
  }
  return list;
}

// Gives the thru's modelled transmission for receiver r and source s, one value per point.
std::vector<Complex> ReadThruTransmissionModel(const TCalData& data, const TCalKit& kit, int r, int s,
                                               const std::vector<double>& frequencies) {
  std::vector<Complex> t(frequencies.size());
  for (std::size_t k = 0; k < frequencies.size(); ++k) {
    const int standard = data.GetMeasuredThruStd(r, s, static_cast<int>(k));
    const TStdSParams p = kit.CalcTwoPortStdSParams(r, s, frequencies[k], standard);
    // The element depends on which port number is larger: r = 1, s = 0 takes S21, and r = 0, s = 1
    // takes S12.
    t[k] = s < r ? p.S21 : p.S12;
  }
  return t;
}

// Each group of four is S11, S12, S21, S22 with p1 as port 1. Reflections lie under [other
// port][driving port], so for ports 0 and 1 S11 comes from match [1][0] and S12 from transmission
// [0][1]. The thru's standard is taken from the p1, p2 direction, and the reflect is modelled at
// p1 only, although it is measured at both ports.
TrlPointData ReadTrlPoint(const TCalData& data, const TCalKit& kit, int p1, int p2, double frequency, int i) {
  return {{data.GetMeasuredTRLThruMatchData(p2, p1, i), data.GetMeasuredTRLThruTransData(p1, p2, i),
           data.GetMeasuredTRLThruTransData(p2, p1, i), data.GetMeasuredTRLThruMatchData(p1, p2, i)},
          {data.GetMeasuredTRLThruRawMatchData(p2, p1, i), data.GetMeasuredTRLThruRawTransData(p1, p2, i),
           data.GetMeasuredTRLThruRawTransData(p2, p1, i), data.GetMeasuredTRLThruRawMatchData(p1, p2, i)},
          {data.GetMeasuredTRLLineMatchData(p2, p1, i), data.GetMeasuredTRLLineTransData(p1, p2, i),
           data.GetMeasuredTRLLineTransData(p2, p1, i), data.GetMeasuredTRLLineMatchData(p1, p2, i)},
          data.GetMeasuredTRLReflData(p1, i),
          data.GetMeasuredTRLReflData(p2, i),
          kit.CalcTwoPortStdSParams(p1, p2, frequency, data.GetMeasuredTRLThruStd(p1, p2, i)).S21,
          kit.CalcOnePortStdGamma(p1, data.GetMeasuredTRLReflStd(p1, i), frequency)};
}

// Spreads the point records over seven parallel lists, in which index k is the same sweep point.
TrlPairData ReadTrlPair(const TCalData& data, const TCalKit& kit, int p1, int p2,
                        const std::vector<double>& frequencies) {
  CheckCalPair(p1, p2);
  const std::size_t n = frequencies.size();
  TrlPairData d;
  for (auto* v : {&d.thru, &d.thruOneWay, &d.line}) v->reserve(n);
  for (auto* v : {&d.reflect1, &d.reflect2, &d.thruModel, &d.reflectModel1}) v->reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    const TrlPointData p = ReadTrlPoint(data, kit, p1, p2, frequencies[k], static_cast<int>(k));
    d.thru.push_back(p.thru);
    d.thruOneWay.push_back(p.thruOneWay);
    d.line.push_back(p.line);
    d.reflect1.push_back(p.reflect1);
    d.reflect2.push_back(p.reflect2);
    d.thruModel.push_back(p.thruModel);
    d.reflectModel1.push_back(p.reflectModel1);
  }
  return d;
}

// Finds the lists and the kit's standards once, so that At only has to index them. Short lists are
// not refused here but recorded in complete_; At may be used only for points that all the lists
// cover.
TrlListsInPlace::TrlListsInPlace(const TCalData& data, const TCalKit& kit, int p1, int p2, std::size_t points)
    : kit_(kit), p1_(p1), p2_(p2) {
  CheckCalPair(p1, p2);
  const MeasuredStandards& store = data.Standards();
  const auto merged = [&](StdKey key) { return &store.Get(key).MergedData; };
  std::size_t at = 0;
  // Fills the twelve slots in the order At reads them: 0 to 3 the thru, 4 to 7 the raw thru, 8 to
  // 11 the line, each as S11, S12, S21, S22. Changing the order here means changing the indices in
  // At.
  for (const auto& [match, trans] : {std::pair{StdClass::TRLThruMatch, StdClass::TRLThruTrans},
                                     std::pair{StdClass::TRLThruRawMatch, StdClass::TRLThruRawTrans},
                                     std::pair{StdClass::TRLLineMatch, StdClass::TRLLineTrans}})
    for (const StdKey key : {PairKey(match, p2, p1), PairKey(trans, p1, p2), PairKey(trans, p2, p1),
                             PairKey(match, p1, p2)})
      pairs_[at++] = merged(key);
  reflect1_ = merged(PortKey(StdClass::TRLRefl, p1));
  reflect2_ = merged(PortKey(StdClass::TRLRefl, p2));
  // Only two subclass lists are needed: the thru's model follows the p1, p2 transmission and the
  // reflect's model follows p1.
  thruSubclass_ = &store.Get(PairKey(StdClass::TRLThruTrans, p1, p2)).PointSubclass;
  reflectSubclass_ = &store.Get(PortKey(StdClass::TRLRefl, p1)).PointSubclass;
  for (int k = 0; k < kCalSubclasses; ++k) {
    thruStandard_[Index(k)] = kit.GetTRLThruStd(p1, p2, k);
    reflectStandard_[Index(k)] = kit.GetTRLReflStd(p1, k);
  }
  // Lists longer than the sweep are accepted, as only the first points are read.
  complete_ = reflect1_->size() >= points && reflect2_->size() >= points && thruSubclass_->size() >= points &&
              reflectSubclass_->size() >= points &&
              std::all_of(pairs_.begin(), pairs_.end(), [&](const DataVector* l) { return l->size() >= points; });
}

// Gives the same record as ReadTrlPoint, from the lists found in the constructor.
TrlPointData TrlListsInPlace::At(std::size_t i, double frequency) const {
  const auto v = [&](std::size_t k) { return (*pairs_[k])[i]; };
  TrlPointData d{{v(0), v(1), v(2), v(3)}, {v(4), v(5), v(6), v(7)}, {v(8), v(9), v(10), v(11)},
                 (*reflect1_)[i], (*reflect2_)[i], {}, {}};
  // The thru's standard and model before the reflect's, as ReadTrlPoint refuses them.
  const int t = (*thruSubclass_)[i];
  // A subclass outside the table is passed to the kit at this point, as in the one-port lists,
  // instead of being used as an index.
  const int thru = t >= 0 && t < kCalSubclasses ? thruStandard_[Index(t)] : kit_.GetTRLThruStd(p1_, p2_, t);
  d.thruModel = kit_.CalcTwoPortStdSParams(p1_, p2_, frequency, thru).S21;
  const int r = (*reflectSubclass_)[i];
  const int reflect = r >= 0 && r < kCalSubclasses ? reflectStandard_[Index(r)] : kit_.GetTRLReflStd(p1_, r);
  d.reflectModel1 = kit_.CalcOnePortStdGamma(p1_, reflect, frequency);
  return d;
}

namespace {

// The four S-parameter lists and the switch terms of one subclass of a two-direction TRL
// class, port 1 = a, as the store holds them.
TrlStandardLists SubclassLists(const MeasuredStandards& store, StdClass trans, StdClass match, StdClass sw, int a,
                               int b, int k) {
  // The explicit reference return type is needed: without it the lambda would return a copy, and
  // the lists would refer to a temporary.
  const auto data = [&](StdClass c, int r, int s) -> const DataVector& {
    return store.Get(PairKey(c, r, s)).Subclass(k).Data;
  };
  // The switch terms are stored under [source][other port].
  return {data(match, b, a), data(trans, a, b), data(trans, b, a), data(match, a, b), data(sw, a, b), data(sw, b, a)};
}

// The same copied, with the two-port per point; empty lists where it holds no data.
TrlStandardData Copied(const TrlStandardLists& l) {
  TrlStandardData d;
  // The shortest list decides. Lengths of 201, 201, 0 and 201 give n = 0, so a two-port with one
  // part missing comes out empty, not partly filled.
  const std::size_t n = std::min({l.s11.size(), l.s21.size(), l.s12.size(), l.s22.size()});
  d.s.resize(n);
  for (std::size_t i = 0; i < n; ++i) d.s[i] = {l.s11[i], l.s12[i], l.s21[i], l.s22[i]};
  // The switch terms keep their own lengths and may be empty while the two-port is not.
  d.switchFromA.assign(l.switchFromA.begin(), l.switchFromA.end());
  d.switchFromB.assign(l.switchFromB.begin(), l.switchFromB.end());
  return d;
}

bool IsLoadType(int type) { return type == kStdLoad || type == kStdSlidingLoad; }

// Every multiline candidate of the pair in subclass order, handed to add(entry) with its
// standard's lists read in place.
template <class Add>
void ForEachMultilineCandidate(const TCalData& data, const TCalKit& kit, int a, int b, Add add) {
  const MeasuredStandards& store = data.Standards();
  // Whether a subclass was measured is judged by its [b][a] transmission alone. The standard's
  // type then decides the kind: a load becomes a match in either class, anything else in the line
  // class is a line, and in the thru class only a thru standard counts. Other standards are left
  // out without an error.
  const auto candidate = [&](TrlEntryKind lengthKind, StdClass trans, StdClass match, StdClass sw, int k) {
    const TClassData& block = store.Get(PairKey(trans, b, a));
    const TSubclassData& sub = block.Subclass(k);
    if (sub.StdIndex < 0 || sub.Data.empty()) return;  // not measured
    const TCalStd& std = kit.GetStd(sub.StdIndex);
    TrlLineEntryLists e;
    if (IsLoadType(std.StdType)) {
      e.kind = TrlEntryKind::Match;
    } else if (lengthKind == TrlEntryKind::Line || std.StdType == kStdThru) {
      e.kind = lengthKind;
      // The length follows from the standard's delay and the kit's permittivity. A match gets no
      // length.
      e.length = DelayToLength(std.OffsetDelay, kit.OffsetEpsilon);
    } else {
      return;
    }
    e.standard = sub.StdIndex;
    e.subclass = k;
    e.data = SubclassLists(store, trans, match, sw, a, b, k);
    add(e);
  };
  for (int k = 0; k < kCalSubclasses; ++k) {
    candidate(TrlEntryKind::Line, StdClass::TRLLineTrans, StdClass::TRLLineMatch, StdClass::TRLLineSwitch, k);
    candidate(TrlEntryKind::Thru, StdClass::TRLThruTrans, StdClass::TRLThruMatch, StdClass::TRLThruSwitch, k);
  }
}

}  // namespace

// Copies everything the multiline solver needs, so the measured lists in the result do not depend
// on the store afterwards. Candidates keep their standard and subclass numbers, which tell apart
// several lines of one pair.
MultilineTrlData ReadMultilineTrl(const TCalData& data, const TCalKit& kit, int a, int b,
                                  const std::vector<double>& frequencies) {
  CheckCalPair(a, b);
  MultilineTrlData d;
  d.frequencies = frequencies;
  d.offsetEpsilon = kit.OffsetEpsilon;
  ForEachMultilineCandidate(data, kit, a, b, [&](const TrlLineEntryLists& e) {
    d.candidates.push_back({e.kind, e.length, e.standard, e.subclass, Copied(e.data)});
  });
  const std::size_t n = frequencies.size();
  d.reflectA.resize(n);
  d.reflectB.resize(n);
  d.reflectModelA.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    const int i = static_cast<int>(k);
    d.reflectA[k] = data.GetMeasuredTRLReflData(a, i);
    d.reflectB[k] = data.GetMeasuredTRLReflData(b, i);
    // Only the reflect at a is modelled; b contributes its measured values alone.
    d.reflectModelA[k] = kit.CalcOnePortStdGamma(a, data.GetMeasuredTRLReflStd(a, i), frequencies[k]);
  }
  return d;
}

// Gives the data of ReadMultilineTrl as views into the store. Reflect lists shorter than the sweep
// give nullopt before any candidate is read. The subclass list of b is not tested, because only
// the reflect at a needs a standard.
std::optional<MultilineTrlLists> ReadMultilineTrlLists(const TCalData& data, const TCalKit& kit, int a, int b,
                                                       const std::vector<double>& frequencies) {
  CheckCalPair(a, b);
  const std::size_t n = frequencies.size();
  const TClassData& reflectA = data.Standards().Get(PortKey(StdClass::TRLRefl, a));
  const TClassData& reflectB = data.Standards().Get(PortKey(StdClass::TRLRefl, b));
  if (reflectA.MergedData.size() < n || reflectB.MergedData.size() < n || reflectA.PointSubclass.size() < n)
    return std::nullopt;
  MultilineTrlLists d;
  d.frequencies = frequencies;
  d.offsetEpsilon = kit.OffsetEpsilon;
  ForEachMultilineCandidate(data, kit, a, b, [&](const TrlLineEntryLists& e) { d.candidates.push_back(e); });
  // The length test above is what makes first(n) valid; it also trims a longer list to the sweep.
  d.reflectA = std::span<const Complex>(reflectA.MergedData).first(n);
  d.reflectB = std::span<const Complex>(reflectB.MergedData).first(n);
  // The model is computed on request, one point at a time. The function holds data, kit and
  // frequencies by reference, so the result must not outlive them; a is copied because it is a
  // parameter of this call.
  d.reflectModelA = [&data, &kit, &frequencies, a](std::size_t k) {
    return kit.CalcOnePortStdGamma(a, data.GetMeasuredTRLReflStd(a, static_cast<int>(k)), frequencies[k]);
  };
  return d;
}

}  // namespace orbel
