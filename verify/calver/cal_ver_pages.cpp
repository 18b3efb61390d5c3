// The display pages of the verification dialog: "Error Bounds" and "Cal Terms" compare the
// two calibrations' terms, "Measure" measures a DUT under both and plots one S-parameter.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/main_window.h"
#include "app/waiting_for.h"
#include "calkit/ecal_front_end.h"
#include "display/view_accessors.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "model/stages/correction_tables.h"
#include "verify/calver/cal_ver3.h"

namespace orbel {

namespace {
// Stands for "no bound at this point": it passes through the arithmetic that follows and the chart
// panel breaks the trace there.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The ten error terms of "Cal Terms", one list each.
enum Term { kEdf, kEdr, kEsf, kEsr, kErf, kErr, kEtf, kEtr, kElf, kElr, kTermCount };
// One selectable trace of "Cal Terms". The secondTierOnly terms are filled just by the
// table-reading branch of PlotCalTerms; in the other branch their lists stay at zero, so they must
// not be offered there.
struct TermCurve {
  const char* name;
  Term term;
  int item;  // of cbEffParameters; "All" (5) shows every one
  bool secondTierOnly;
};
constexpr TermCurve kTermCurves[] = {
    {"Forward Directivity - Edf", kEdf, 0, false},
    {"Reverse Directivity - Edr", kEdr, 0, false},
    {"Forward Source Match - Esf", kEsf, 1, false},
    {"Reverse Source Match - Esr", kEsr, 1, false},
    {"Forward Reflection Tracking - Erf", kErf, 2, false},
    {"Reverse Reflection Tracking - Err", kErr, 2, false},
    {"Forward Transmission Tracking - Etf", kEtf, 3, true},
    {"Reverse Transmission Tracking - Etr", kEtr, 3, true},
    {"Forward Load Match - Elf", kElf, 4, true},
    {"Reverse Load Match - Elr", kElr, 4, true},
};
constexpr int kTermsAll = 5;

// The curves of "Error Bounds" and the cbDetailedParameter items that show each.
enum BoundList { kBoundMax, kBoundS11, kBoundS21, kBoundS12, kBoundS22 };
// The items list holds each cbDetailedParameter index that shows the curve: item 1 picks S11 and
// S22, while item 7 picks the four single parameters but not the maximum.
struct BoundCurve {
  const char* name;
  BoundList list;
  std::initializer_list<int> items;
};
const BoundCurve kBoundCurves[] = {
    {"Max|Sij-Sij'|", kBoundMax, {0}},
    {"Max|S11-S11'|", kBoundS11, {1, 3, 7}},
    {"Max|S21-S21'|/|S21|", kBoundS21, {2, 4, 7}},
    {"Max|S12-S12'|/|S12|", kBoundS12, {2, 5, 7}},
    {"Max|S22-S22'|", kBoundS22, {1, 6, 7}},
};

// The corrected S-parameter of (receiver, source) for each list of the DUT data.
constexpr int kDutPaths[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
}  // namespace

// ---- "Error Bounds"

void TCalVer3::SetDutClass(int item) {
  dutClass_ = item;
  std::array<std::string, 3> texts;
  // The texts come back with S21 first, unlike the S11, S22, S21 order in which
  // ReadDutClassMagnitudes takes them.
  if (DutClassPresetTexts(item, texts)) {
    edDUTS21 = texts[0];
    edDUTS11 = texts[1];
    edDUTS22 = texts[2];
  }
  Changed();
}

void TCalVer3::SetBoundsToDb(bool on) {
  boundsToDb_ = on;
  // Sets the preset texts of the current class again and reports the change; with "User Defined"
  // the typed texts survive.
  SetDutClass(dutClass_);
}

std::array<std::string, 3> TCalVer3::DutLabels() const {
  if (boundsToDb_) return {"|S11| = ", "|S22| = ", "|S21| = "};
  return {"max |S11|", "max |S22|", "max |S21|"};
}

void TCalVer3::btCalcMaxDiffClick() {
  if (!refLamp_.Lit() || !verLamp_.Lit()) return;
  // The reference must be applied last: for a second-tier reference PlotCalTerms reads the
  // correction tables of the active channel, which then have to be the reference's.
  if (!ApplyVerifiedCal() || !ApplyReferenceCal()) return;
  chart_->SetXStart(calStart_);
  chart_->SetXStop(calStop_);
  const bool st = ReferenceSecondTier();
  if (displayPage_ == kDisplayErrorBounds) PlotErrorBounds(st);
  else PlotCalTerms(st);
}

void TCalVer3::PlotErrorBounds(bool secondTier) {
  const DutClassMagnitudes m = ReadDutClassMagnitudes(edDUTS11, edDUTS22, edDUTS21);
  DifferenceBoundVectors b;
  // One edit serves both transmission directions, so the third magnitude, the product of S21 and
  // S12, is its square: 0.5 gives 0.25.
  CalcCalibrationDifferences(verA_, verB_, refA_, refB_, secondTier, {m.s11, m.s22, m.s21 * m.s21}, b);
  std::vector<double>* lists[] = {&b.max, &b.dS11, &b.dS21, &b.dS12, &b.dS22};
  // One value per point of the verified calibration; points without terms are gaps.
  for (std::vector<double>* l : lists) l->resize(static_cast<std::size_t>(calPoints_), kNaN);
  // The ratios index all lists by the length of the first, which holds because the resize above
  // made them equally long.
  if (boundsToDb_) {
    for (std::size_t i = 0; i < b.max.size(); ++i) {
      b.dS11[i] = BoundRatio(m.s11, b.dS11[i]);
      b.dS22[i] = BoundRatio(m.s22, b.dS22[i]);
      // The transmission bounds are already relative to the transmission itself, hence the
      // magnitude 1.0: a relative bound of 0.1 gives 1 / 0.9, about 1.11. The reflection bounds
      // are absolute and need the DUT's magnitude.
      b.dS12[i] = BoundRatio(1.0, b.dS12[i]);
      b.dS21[i] = BoundRatio(1.0, b.dS21[i]);
      // The maximum is rebuilt from the ratios, since the linear maximum no longer tells which
      // magnitude it belongs to. fmax passes over NaN, so the result is a gap only where all four
      // ratios are NaN.
      b.max[i] = std::fmax(std::fmax(b.dS11[i], b.dS22[i]), std::fmax(b.dS12[i], b.dS21[i]));
    }
  }
  // The dB switch belongs to the whole chart: traces kept by accumulateTraces are shown on the new
  // scale too.
  chart_->SetDbScale(boundsToDb_);
  if (!accumulateTraces) chart_->Clear();
  for (const BoundCurve& c : kBoundCurves)
    if (std::find(c.items.begin(), c.items.end(), detailedParameter) != c.items.end())
      chart_->AddCurve(*lists[c.list], c.name);
}

// ---- "Cal Terms"

void TCalVer3::PlotCalTerms(bool secondTier) {
  const std::size_t n = static_cast<std::size_t>(calPoints_);
  std::array<std::vector<double>, kTermCount> terms;
  // Points for which no term is found stay 0 here, not NaN; on the dB scale the panel draws them
  // at -200.
  for (auto& t : terms) t.assign(n, 0.0);
  if (secondTier) {
    // The reference, measured through the verified calibration, holds the residuals itself.
    ErrorCorrectionStage& c = Range().Corrections();
    // Maps the correction table of receiver r and source s to the lists its three terms go to.
    struct Table {
      int r, s;
      Term tracking, directivity, match;  // kTermCount: not read
    };
    // Equal receiver and source give the reflection terms. Unequal ones give transmission tracking
    // and load match, whose directivity is left out: (1, 0) is the forward path with Etf and Elf.
    constexpr Table tables[] = {{0, 0, kErf, kEdf, kEsf}, {1, 0, kEtf, kTermCount, kElf},
                                {1, 1, kErr, kEdr, kEsr}, {0, 1, kEtr, kTermCount, kElr}};
    for (const Table& t : tables) {
      const TCorrRange* table = c.GetInterpolatedCorrection(t.r, t.s);
      // An absent table leaves its terms at zero without stopping the others.
      if (!table) continue;
      const std::size_t m = std::min(n, table->Points.size());
      for (std::size_t i = 0; i < m; ++i) {
        const TCorrPoint& p = table->Points[i];
        terms[t.tracking][i] = Abs(p.Tracking);
        if (t.directivity != kTermCount) terms[t.directivity][i] = Abs(p.Directivity);
        terms[t.match][i] = Abs(p.Match);
      }
    }
  } else {
    AdapterVector r1, r2;
    // For a reference that is not second-tier the residual errors are computed from the two
    // calibrations' adapters, one error adapter per port and point.
    CalcResidualErrorAdapters(verA_, verB_, refA_, refB_, false, r1, r2);
    const std::size_t m = std::min(n, r1.size());
    for (std::size_t i = 0; i < m; ++i) {
      // The adapters come as T-matrices; as S-matrices their elements can be read as error terms.
      // m00 is the directivity, m11 the source match, and the product of m01 and m10 the
      // reflection tracking, as the signal crosses the adapter both ways.
      const TComplexMatrix2x2 a = TToSMatrix(r1[i]), b = TToSMatrix(r2[i]);
      terms[kEdf][i] = Abs(a.m00);
      terms[kEdr][i] = Abs(b.m00);
      terms[kEsf][i] = Abs(a.m11);
      terms[kEsr][i] = Abs(b.m11);
      terms[kErf][i] = Abs(a.m01 * a.m10);
      terms[kErr][i] = Abs(b.m01 * b.m10);
    }
  }
  if (!accumulateTraces) chart_->Clear();
  chart_->SetDbScale(effParameterDb);
  for (const TermCurve& c : kTermCurves)
    if ((effParameter == c.item || effParameter == kTermsAll) && (secondTier || !c.secondTierOnly))
      chart_->AddCurve(terms[c.term], c.name);
}

// ---- "Measure"

void TCalVer3::rbTracePairClick(CalVerChartKind kind) {
  chartKind_ = kind;
  // The reference line is placed for the new chart kind before the redraw.
  PlaceReference();
  btUpdateDisplayClick();
}

bool TCalVer3::MeasureDut(CalVerDutData& out) {
  Hide();
  TScanRange& range = Range();
  const bool completed = waiting_.WaitMeasurement(range.Raw());
  // The dialog comes back before the result is looked at, so an incomplete sweep does not leave it
  // hidden.
  Show();
  if (!completed) return false;
  const std::size_t n = static_cast<std::size_t>(calPoints_);
  // A negative count cast to an unsigned size would become huge, hence the limit at 0.
  const std::size_t have = static_cast<std::size_t>(std::max(range.Plan().Count(), 0));
  for (int k = 0; k < 4; ++k) {
    std::vector<Complex>& list = out[static_cast<std::size_t>(k)];
    // Each list gets exactly calPoints_ values, the size btUpdateDisplayClick checks for. With 201
    // calibration points and 101 measured ones the last 100 stay 0, and so does a whole list whose
    // path has no values.
    list.assign(n, Complex{});
    const Complex* values = range.PathValues(kDutPaths[k][0], kDutPaths[k][1]);
    if (values) std::copy_n(values, std::min(n, have), list.begin());
  }
  return true;
}

void TCalVer3::btMeasDUTClick() {
  if (!ApplyVerifiedCal()) return;
  // Nothing selected (-1) and "None" (0) leave the VoviZor alone. The items 1 to 4 become the
  // states 0 to 3, so "Thru" sets state 3.
  if (setVoviZor > 0) {
    const AnalyzerContext& ctx = main_.Context();
    if (ctx.ecalModules) ctx.ecalModules->RefreshModules();
    RequireECal(ctx.ecal).SetSwitchStateSettled(setVoviZor - 1);
  }
  // Both sets are replaced only when both sweeps completed: a pair is always of one measurement.
  CalVerDutData ver, ref;
  if (!MeasureDut(ver)) return;
  // The channel changes to the reference calibration only after the first sweep has been copied
  // out, because MeasureDut reads the active channel's values.
  if (!ApplyReferenceCal()) return;
  if (!MeasureDut(ref)) return;
  verDut_ = std::move(ver);
  refDut_ = std::move(ref);
  // The redraw applies both calibrations again, the reference last, so the channel ends with the
  // reference's state.
  btUpdateDisplayClick();
  dutLamp_.SetLit(true);
  Changed();
}

void TCalVer3::btUpdateDisplayClick() {
  if (!ApplyVerifiedCal() || !ApplyReferenceCal()) return;
  const std::size_t n = static_cast<std::size_t>(calPoints_);
  // Fails before the first measurement, or when the calibration now has another number of points
  // than the data. Testing one list is enough, as MeasureDut gives all four the same size.
  if (verDut_[0].size() != n || refDut_[0].size() != n) return;
  if (!accumulateTraces) chart_->Clear();
  const CalVerFormat f = static_cast<CalVerFormat>(std::clamp(format, 0, 2));
  chart_->SetXStart(calStart_);
  chart_->SetXStop(calStop_);
  chart_->SetDbScale(f == CalVerFormat::LogMag);
  const bool st = ReferenceSecondTier();
  // The fifth, empty item names no parameter: no curve.
  if (sparSelect < 0 || sparSelect > 3) return;
  // The item order S11, S21, S12, S22 is shared by the enumeration, kDutPaths and the data lists,
  // so one index serves them all. The empty item has returned after the clearing above, which
  // leaves a blank chart unless traces accumulate.
  const CalVerParameter p = static_cast<CalVerParameter>(sparSelect);
  const std::vector<Complex>& v = verDut_[static_cast<std::size_t>(sparSelect)];
  const std::vector<Complex>& r = refDut_[static_cast<std::size_t>(sparSelect)];
  const std::string base = std::string(CalVerParameterName(p)) + " " + CalVerFormatName(f);

  // The bound of point i always comes from the measurement under the verified calibration.
  const std::size_t adapters = std::min({verA_.size(), verB_.size(), refA_.size(), refB_.size(), n});
  // Gives the absolute error bound at point i, or NaN past the shortest adapter list, so that
  // indexing stays in range and the chart shows a gap.
  const auto bound = [&](std::size_t i) {
    if (i >= adapters) return kNaN;
    // The order is |S11|, |S22|, |S12 S21|, while the data lists run S11, S21, S12, S22; hence
    // index 3 in second place.
    const DutMagnitudes m{Abs(verDut_[0][i]), Abs(verDut_[3][i]), Abs(verDut_[2][i] * verDut_[1][i])};
    const DifferenceBounds d = DifferenceBoundsAtPoint(st, verA_[i], verB_[i], refA_[i], refB_[i], m);
    switch (p) {
      case CalVerParameter::S11: return d.dS11;
      // The transmission bounds are relative, so they are scaled by the measured magnitude: 0.5
      // with a bound of 0.02 gives 0.01.
      case CalVerParameter::S21: return Abs(v[i]) * d.dS21;
      case CalVerParameter::S12: return Abs(v[i]) * d.dS12;
      default: return d.dS22;
    }
  };

  std::vector<double> values(n), lower, upper;
  switch (chartKind_) {
    case CalVerChartKind::TracePair: {
      for (std::size_t i = 0; i < n; ++i) values[i] = FormatValue(v[i], f);
      chart_->AddCurve(values, base + " (Verified Calibration)");
      // The buffer can be reused for the second trace because AddCurve copies the values.
      for (std::size_t i = 0; i < n; ++i) values[i] = FormatValue(r[i], f);
      chart_->AddCurve(values, base + " (Reference Calibration)");
      break;
    }
    case CalVerChartKind::TraceDifference:
      for (std::size_t i = 0; i < n; ++i) values[i] = TraceDifference(v[i], r[i], f);
      chart_->AddCurve(values, base + " Difference");
      break;
    case CalVerChartKind::UncertaintyTube:
      lower.resize(n);
      upper.resize(n);
      for (std::size_t i = 0; i < n; ++i) {
        values[i] = FormatValue(v[i], f);
        // The band is formed in linear units and turned into dB only by the panel, so it is not
        // symmetric there: 0.5 with half width 0.1 gives 0.4 and 0.6, about -8.0 and -4.4 dB
        // around -6.0.
        const double d = TubeHalfWidth(v[i], bound(i), f);
        lower[i] = values[i] - d;
        upper[i] = values[i] + d;
      }
      chart_->AddCurve(values, base + " Uncertainty", &lower, &upper);
      break;
    case CalVerChartKind::DutErrorBounds:
      for (std::size_t i = 0; i < n; ++i) values[i] = DutErrorBound(v[i], bound(i), f);
      chart_->AddCurve(values, base + " DUT Error Bounds");
      break;
  }
}

}  // namespace orbel
