/*
 * Solves two-port error terms from several lines, optional matches and a reflect at each port.
 * Both input forms are reduced to SolverInputs and an entry list with the different lengths first
 * and the matches last, then go through SolveOrdered. For each frequency EstimateGamma finds the
 * propagation constant and picks the common line, and Terms uses both, so they must run in that
 * order. The result at one point supplies the start estimate for the next, which makes the sweep
 * sequential. Terms leave point by point through the store callback.
 */
#include "calsolve/solvers/multiline_trl.h"

#include "calsolve/solve_values.h"
#include "foundation/numerics/numeric.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <cmath>
#include <numbers>

namespace orbel {

namespace {
using solve_values::kOne;
constexpr double kPi = std::numbers::pi;
constexpr double kLightSpeed = 299792458.0;

Complex Exp(Complex z) { return Polar(std::exp(z.re), z.im); }
// exp(z) and exp(-z) from one sine and cosine: the same values as two calls of Exp, since the
// cosine is even and the sine odd to the last bit.
struct ExpPair {
  Complex plus, minus;
};
ExpPair ExpBoth(Complex z) {
  const double c = std::cos(z.im), s = std::sin(z.im);
  const double up = std::exp(z.re), down = std::exp(-z.re);
  return {{up * c, up * s}, {down * c, -(down * s)}};
}
// Arg gives the angle only within one turn, so phases of longer lines lose whole turns;
// EstimateGamma puts them back with Unwrapped.
Complex Log(Complex z) { return {std::log(Abs(z)), Arg(z)}; }
int Sign(double x) { return (x > 0) - (x < 0); }

// The lossless start estimate of a medium of the kit's permittivity.
Complex LosslessGamma(double f, double epsilon) {
  // The imaginary part is the phase per metre: at 1 GHz and a permittivity of 1.000649 it is about
  // 20.97 rad/m.
  return {0.0, 2.0 * kPi * f * std::sqrt(epsilon) / kLightSpeed};
}

// z / k for a real k other than 0: the quotient of each part, as the complex division gives
// it for finite parts.
Complex Over(Complex z, double k) { return {z.re / k, z.im / k}; }

// y = -ln(w) moved by the whole turn that brings it nearest to s * estimate.
Complex Unwrapped(Complex y, double s, Complex estimate) {
  // Adding 0.5 before the floor rounds to the nearest whole turn. With a target phase of 7 and
  // y.im = 0.5, 6.5 / 2π + 0.5 is about 1.53, so n = 1 and the phase becomes about 6.78.
  const double n = std::floor(((s * estimate).im - y.im) / (2 * kPi) + 0.5);
  return {y.re, y.im + 2 * kPi * n};
}

// A standard's values as the solver reads them: the owned two-port list, or the four lists
// read in place when that is empty.
struct StandardValues {
  // A view, not a copy: the entry it was made from must stay alive while the solver runs.
  std::span<const TComplexMatrix2x2> matrices;
  TrlStandardLists lists;  // the switch terms in either case
  TComplexMatrix2x2 S(std::size_t k) const {
    if (!matrices.empty()) return matrices[k];
    return {lists.s11[k], lists.s12[k], lists.s21[k], lists.s22[k]};
  }
  // A list shorter than the sweep refuses the solve.
  void RequirePointsOf(std::size_t points) const {
    // The shortest of the four lists counts. An entry whose owned list is empty falls to lists
    // that ForSolver left empty, so its length is 0 and a sweep with points is refused.
    const std::size_t sizes[] = {matrices.empty() ? std::min({lists.s11.size(), lists.s12.size(), lists.s21.size(),
                                                              lists.s22.size()})
                                                  : matrices.size(),
                                 lists.switchFromA.size(), lists.switchFromB.size()};
    for (std::size_t have : sizes) RequirePoints(have, points, NoCalibrationMeasurementData);
  }
};

struct SolverEntry {
  TrlEntryKind kind = TrlEntryKind::Line;
  double length = 0;
  StandardValues data;
};

SolverEntry ForSolver(const TrlLineEntry& e) {
  return {e.kind, e.length, {e.data.s, {{}, {}, {}, {}, e.data.switchFromA, e.data.switchFromB}}};
}
SolverEntry ForSolver(const TrlLineEntryLists& e) { return {e.kind, e.length, {{}, e.data}}; }

template <class Entry>
TrlEntryListOf<SolverEntry> ForSolver(const TrlEntryListOf<Entry>& list) {
  // shortest is an index into entries, so it may be copied only because the conversion keeps their
  // order.
  TrlEntryListOf<SolverEntry> out{{}, list.lengthCount, list.shortest, list.minLength, list.maxLength};
  out.entries.reserve(list.entries.size());
  for (const Entry& e : list.entries) out.entries.push_back(ForSolver(e));
  return out;
}

// The per-point inputs besides the standards.
struct SolverInputs {
  std::span<const double> frequencies;
  std::span<const Complex> reflectA, reflectB;
  std::function<Complex(std::size_t)> reflectModelA;
  std::size_t reflectModelPoints = 0;  // how many points the model holds
  double offsetEpsilon = 1.000649;
};

template <class Entry>
TrlEntryListOf<Entry> OrderEntries(std::vector<Entry> candidates) {
  // Drops repeated lengths and sorts matches to the back. Lengths 5, 2, 2, 9 with a match among
  // them give 5, 2, 9, match, with shortest = 1, minLength = 2, maxLength = 9 and lengthCount = 3.
  TrlEntryListOf<Entry> list;
  std::vector<Entry> matches;
  for (Entry& c : candidates) {
    if (c.kind == TrlEntryKind::Match) {
      matches.push_back(std::move(c));
      continue;
    }
    // The first entry of a length wins. Two equal lengths would give a difference of 0, by which
    // the solver divides.
    const bool duplicate = std::any_of(list.entries.begin(), list.entries.end(),
                                       [&](const Entry& e) { return IsSameDouble(e.length, c.length); });
    if (duplicate) continue;
    if (list.entries.empty()) {
      list.minLength = list.maxLength = c.length;
    } else if (c.length < list.minLength) {
      list.minLength = c.length;
      // The size before the push is the index this entry is about to receive, so this must precede
      // the push_back.
      list.shortest = list.entries.size();
    } else if (c.length > list.maxLength) {
      list.maxLength = c.length;
    }
    list.entries.push_back(std::move(c));
  }
  // Taken before the matches are appended: the solver relies on each index below lengthCount being
  // a length entry.
  list.lengthCount = list.entries.size();
  for (Entry& m : matches) list.entries.push_back(std::move(m));
  return list;
}

class MultilineSolver {
public:
  // Holds references to both arguments, which must outlive the solver. The shortest line is the
  // common line until a point finds a better one.
  MultilineSolver(const SolverInputs& data, const TrlEntryListOf<SolverEntry>& list)
      : data_(data), list_(list), commonLine_(list.shortest) {}

  Complex EstimateGamma(std::size_t k, Complex gamma0) {
    // Terms reads the choice made here, so this method has to run first at each point.
    ChooseCommonLine(gamma0);
    const auto& e = list_.entries;
    const std::size_t s0 = list_.shortest;
    const double l0 = e[s0].length;
    std::vector<Complex>& x = x_;
    std::vector<double>& dl = dl_;
    x.clear();
    dl.clear();
    for (std::size_t g = 0; g < list_.lengthCount; ++g) {
      if (g == s0) continue;
      const double d = e[g].length - l0;
      const TrlPairMatrix m = MakeTrlPairMatrix(e[g].data.S(k), e[s0].data.S(k));
      // The two eigenvalues of the pair matrix divided by p are exp(-gamma * d) and exp(gamma *
      // d), but the root's sign does not tell which is which. That is settled below against the
      // estimate.
      const Complex root = Sqrt((m.m11 - m.m22) * (m.m11 - m.m22) + 4.0 * m.m12 * m.m21);
      const Complex lp = (m.m11 + m.m22 + root) / (2.0 * m.p);
      const Complex lm = (m.m11 + m.m22 - root) / (2.0 * m.p);
      // The eigenvalues should be reciprocals of each other, so each exponential is averaged from
      // one eigenvalue and the inverse of the other.
      const Complex e1 = (lp + kOne / lm) * 0.5;
      const Complex e2 = (lm + kOne / lp) * 0.5;
      const Complex big = gamma0 * d;
      const double gAbs = Abs(big);
      const Complex y1 = -Log(e1), y2 = -Log(e2);
      // x1 and x2 assume that lp belongs to the decaying wave, x3 and x4 assume the opposite. Each
      // is unwrapped towards plus or minus the estimate, and d1 to d4 are their relative distances
      // from it.
      const Complex x1 = Unwrapped(y1, 1, gamma0 * d), x2 = Unwrapped(y2, -1, gamma0 * d);
      const Complex x3 = Unwrapped(y2, 1, gamma0 * d), x4 = Unwrapped(y1, -1, gamma0 * d);
      const double d1 = Abs(x1 - big) / gAbs, d2 = Abs(x2 + big) / gAbs;
      const double d3 = Abs(x3 - big) / gAbs, d4 = Abs(x4 + big) / gAbs;
      const Complex g1 = Over(x1, d), g2 = Over(x2, d), g3 = Over(x3, d), g4 = Over(x4, d);
      bool swap = false;
      // An assignment ten times closer wins outright: sums of 0.05 against 1.9 keep the order,
      // since 0.05 is below 0.19. Only less clear cases look at the signs and sizes of the real
      // parts.
      if (d1 + d2 < 0.1 * (d3 + d4))
        swap = false;
      else if (d3 + d4 < 0.1 * (d1 + d2))
        swap = true;
      else if (Sign(g1.re) != Sign(g2.re))
        swap = d3 + d4 < d1 + d2;
      else if (std::fabs((g1 - g2).re) < 0.1 * std::fabs((g3 + g4).re) &&
               std::fabs(g1.re / g1.im) > 0.001 && g1.re > 0)
        swap = d3 + d4 < 0.2;
      else
        swap = d3 + d4 < d1 + d2;
      x.push_back(swap ? x3 : x1);
      dl.push_back(d);
    }
    // Generalized least squares with the covariance of the shared reference line.
    const double n = static_cast<double>(x.size());
    Complex num{};
    double den = 0;
    // c applies the inverse of a matrix with 2 on the diagonal and 1 elsewhere, the shared line
    // being in each difference. For dl = {1, 3} the weights are -1/3 and 5/3, and den is 14/3. If
    // each x is exactly gamma * dl, the quotient is gamma itself.
    for (std::size_t q = 0; q < x.size(); ++q) {
      double c = 0;
      for (std::size_t p = 0; p < x.size(); ++p)
        c += (p == q ? 1.0 - 1.0 / (n + 1) : -1.0 / (n + 1)) * dl[p];
      num += c * x[q];
      den += c * dl[q];
    }
    return num / den;
  }

  // Solves the error terms at point k for the gamma that EstimateGamma returned for the same
  // point. Each entry is paired with the common line to give estimates of dA, kA, dB and kB; these
  // are averaged, blended with the matches, and completed from the shortest line and the reflects.
  TwoPortErrorTerms Terms(std::size_t k, Complex gamma) {
    const auto& e = list_.entries;
    const std::size_t c = commonLine_;
    const double lc = e[c].length;
    std::vector<Complex>&da = da_, &ka = ka_, &db = db_, &kb = kb_;
    for (std::vector<Complex>* v : {&da, &ka, &db, &kb}) v->clear();
    const TComplexMatrix2x2 sc = e[c].data.S(k);
    for (std::size_t v = 0; v < e.size(); ++v) {
      if (v == c) continue;
      const TComplexMatrix2x2 sv = e[v].data.S(k);
      // The line's turn against the common line, the same on both sides.
      const ExpPair turn = e[v].kind == TrlEntryKind::Match ? ExpPair{} : ExpBoth(gamma * (e[v].length - lc));
      // Side 1 runs the same formulas on port-swapped matrices, so what comes out for port a on
      // side 0 comes out for port b here.
      for (int side = 0; side < 2; ++side) {
        const TrlPairMatrix m = side == 0 ? MakeTrlPairMatrix(sv, sc)
                                          : MakeTrlPairMatrix(SwapPortsMatrix2x2(sv),
                                                              SwapPortsMatrix2x2(sc));
        const Complex root = Sqrt((m.m11 - m.m22) * (m.m11 - m.m22) + 4.0 * m.m12 * m.m21);
        const Complex mu1 = (m.m11 + m.m22 + root) * 0.5;
        const Complex mu2 = (m.m11 + m.m22 - root) * 0.5;
        // Both eigenvalues give a candidate for each quantity, and only one of the two is the
        // wanted term. The selection below decides.
        const Complex dir1 = m.m12 / (mu1 - m.m11), dir2 = m.m12 / (mu2 - m.m11);
        const Complex rat1 = m.m21 / (mu1 - m.m22), rat2 = m.m21 / (mu2 - m.m22);
        Complex dir, rat;
        if (e[v].kind == TrlEntryKind::Match) {
          // A match has no line turn to predict from, so the candidate of smaller magnitude is
          // taken.
          dir = Abs(dir2) > Abs(dir1) ? dir1 : dir2;
          rat = Abs(rat2) > Abs(rat1) ? rat1 : rat2;
        } else {
          // Predicts the eigenvalue from gamma and the length difference, then keeps the candidate
          // nearest to the prediction. Only the choice depends on the prediction; the value kept
          // comes from the measured eigenvalue.
          const Complex pd = m.m12 / (m.p * turn.plus - m.m11);
          const Complex pk = m.m21 / (m.p * turn.minus - m.m22);
          dir = Abs(dir1 - pd) / Abs(pd) < Abs(dir2 - pd) / Abs(pd) ? dir1 : dir2;
          rat = Abs(rat1 - pk) / Abs(pk) < Abs(rat2 - pk) / Abs(pk) ? rat1 : rat2;
        }
        (side == 0 ? da : db).push_back(dir);
        (side == 0 ? ka : kb).push_back(rat);
      }
    }

    // Covariance of the length entries' estimates, and the weights from its inverse: the
    // column sums of the inverse, found as the solution of the transposed system for ones.
    std::vector<std::size_t>& lengths = lengths_;
    // Lists the length entries in the order in which the loop above pushed their estimates.
    // Because matches come last, the first n values of da, ka, db and kb line up with the weights.
    lengths.clear();
    for (std::size_t v = 0; v < list_.lengthCount; ++v)
      if (v != c) lengths.push_back(v);
    const int n = static_cast<int>(lengths.size());
    // n does not change within one solve, so the matrices are sized at the first point. All their
    // cells are written again below before they are used.
    if (o_.rows() != n) o_ = kk_ = ComplexMatrix(n, n);
    ComplexMatrix &o = o_, &kk = kk_;
    const Complex ec = Exp(-(gamma * lc));
    const double ec2 = Norm(ec);
    std::vector<Complex>&ei = ei_, &big = big_, &di = di_;
    ei.resize(static_cast<std::size_t>(n));
    big.resize(static_cast<std::size_t>(n));
    di.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const double li = e[lengths[i]].length;
      ei[i] = Exp(-(gamma * li));
      big[i] = Exp(-(gamma * (li - lc)));
      // This difference nears 0 when the two lengths differ by almost a whole number of half
      // wavelengths. As it divides the covariance cells, such a line gets a large variance and
      // little weight.
      di[i] = big[i] - kOne / big[i];
    }
    // Both matrices are Hermitian: the transpose holds the conjugates.
    for (int i = 0; i < n; ++i) {
      const double bi2 = Norm(big[i]), di2 = Norm(di[i]), ei2 = Norm(ei[i]);
      o[i][i] = {(bi2 + 1.0 / bi2 + 2.0 * ei2 * ec2) / di2, 0.0};
      kk[i][i] = {(bi2 + 1.0 / bi2 + 2.0 / (ei2 * ec2)) / di2, 0.0};
      for (int j = i + 1; j < n; ++j) {
        const Complex dd = di[i] * Conj(di[j]);
        const Complex oij = (big[i] * Conj(big[j]) + ec2 * (ei[i] * Conj(ei[j]))) / dd;
        const Complex kij = (kOne / (big[i] * Conj(big[j])) + kOne / (ec2 * (ei[i] * Conj(ei[j])))) / dd;
        o[j][i] = oij;
        kk[j][i] = kij;
        o[i][j] = Conj(oij);
        kk[i][j] = Conj(kij);
      }
    }
    std::vector<Complex>&ow = ow_, &kw = kw_;
    // The right-hand side of ones is replaced in place by the weights. They need no scaling, as
    // average divides by their sum.
    ow.assign(static_cast<std::size_t>(n), kOne);
    kw.assign(static_cast<std::size_t>(n), kOne);
    SolveComplexSystem(o, ow.data());
    SolveComplexSystem(kk, kw.data());
    auto average = [n](const std::vector<Complex>& values, const std::vector<Complex>& w) {
      Complex sum{}, weights{};
      for (int i = 0; i < n; ++i) {
        sum += w[i] * values[i];
        weights += w[i];
      }
      return sum / weights;
    };
    Complex dA = average(da, ow), dB = average(db, ow);
    Complex kA = average(ka, kw), kB = average(kb, kw);

    const std::size_t matches = e.size() - list_.lengthCount;
    if (matches > 0) {
      // t grows with the phase across the longest length difference and reaches 1 at about 0.349
      // rad, or 20 degrees. w then rises smoothly from 0 to 1, being 0.5 at 10 degrees.
      const double t =
          std::min(gamma.im * (list_.maxLength - list_.minLength) * 2.8647889756541162, 1.0);
      const double w = (1.0 - std::cos(kPi * t)) / 2.0;
      const double mcount = static_cast<double>(matches);
      auto blend = [&](Complex x, const std::vector<Complex>& values) {
        Complex sum{};
        // The estimates from index n on are those of the matches. At w = 1 the lines alone count,
        // at w = 0 the plain mean of the matches, and at w = 0.5 with one match both count
        // equally.
        for (std::size_t i = static_cast<std::size_t>(n); i < values.size(); ++i) sum += values[i];
        return (w * x + (1.0 - w) * sum) / (w + mcount * (1.0 - w));
      };
      dA = blend(dA, da);
      dB = blend(dB, db);
      kA = blend(kA, ka);
      kB = blend(kB, kb);
    }

    // The remaining root from the reflects, its sign from a's reflect model.
    const SolverEntry& s0 = e[list_.shortest];
    const TComplexMatrix2x2 s = s0.data.S(k);
    const Complex s11 = s.m00, s12 = s.m01, s21 = s.m10, s22 = s.m11;
    const Complex delta = s11 * s22 - s21 * s12;
    const Complex cf = s0.data.lists.switchFromA[k], cr = s0.data.lists.switchFromB[k];
    const Complex ga = data_.reflectA[k], gb = data_.reflectB[k];
    const Complex n1 = kOne - kA * s11 - kB * s22 + kA * kB * delta;
    // q is the ratio of port a's remaining factor to port b's, obtained by requiring the same
    // reflect at both ports. The shortest line gives their product, so product times ratio is the
    // square of a's factor, and its root is known except for the sign.
    const Complex q = ((ga - dA) / (kOne - ga * kA)) * ((kOne - gb * kB) / (gb - dB));
    const Complex z = -((dA * dB - dA * s22 - dB * s11 + delta) / n1) * q;
    Complex r = Sqrt(z);
    const Complex shift = Exp(gamma * s0.length);
    const Complex modelTurn = data_.reflectModelA(k) * shift;
    const Complex u1 = modelTurn / Abs(modelTurn);
    const Complex w = (ga - dA) / (r * (kOne - ga * kA));
    const Complex u2 = w / Abs(w);
    // Unit vectors more than 90 degrees apart are more than sqrt(2) apart, so the other root lies
    // nearer to the model. At 120 degrees the distance is 1.73, and flipping leaves 60 degrees.
    if (Abs(u1 - u2) > std::sqrt(2.0)) r = -r;

    const Complex a = r * shift;
    // Dividing the signed root by q gives b the matching sign, so a * b does not depend on the
    // choice of root.
    const Complex b = (r / q) * shift;
    TwoPortErrorTerms p;
    p.a = {dA, a * (kOne - dA * kA), -(kA * a)};
    p.b = {dB, b * (kOne - dB * kB), -(kB * b)};
    // The switch term of each direction enters its tracking and load match. If cf is 0, forward.el
    // reduces to -(kB * b), the same value as the last term of p.b.
    p.forward.et = a * b / ((s12 / n1) * shift * (kOne - dB * cf));
    p.forward.el = b * (cf - kB) / (kOne - dB * cf);
    p.reverse.et = a * b / ((s21 / n1) * shift * (kOne - dA * cr));
    p.reverse.el = a * (cr - kA) / (kOne - dA * cr);
    return p;
  }

private:
  // The length entry farthest from 90 degrees to its nearest neighbour; the previous point's
  // choice stays when none beats 0.
  // The angle asin(v) of a pair (0 for v of 1 or more) is compared by v itself, which orders
  // the same; a pair's v is the same from either end, so each is formed once.
  void ChooseCommonLine(Complex gamma0) {
    const auto& e = list_.entries;
    const std::size_t n = list_.lengthCount;
    nearest_.assign(n, 1.0);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = i + 1; j < n; ++j) {
        const ExpPair d = ExpBoth(gamma0 * (e[j].length - e[i].length));
        // Without loss this is the absolute sine of the phase difference, so lines half a
        // wavelength apart score as badly as equal ones.
        const double v = Abs(d.plus - d.minus) / 2.0;
        const double key = v < 1.0 ? v : 0.0;
        nearest_[i] = std::min(nearest_[i], key);
        nearest_[j] = std::min(nearest_[j], key);
      }
    double best = 0.0;
    // Picks the entry whose worst partner is best. With pair values AB 0.5, AC 0.9 and BC 0.6 the
    // minima are 0.5, 0.5 and 0.6, so C becomes the common line.
    for (std::size_t i = 0; i < n; ++i)
      if (nearest_[i] > best) {
        best = nearest_[i];
        commonLine_ = i;
      }
  }

  const SolverInputs& data_;
  const TrlEntryListOf<SolverEntry>& list_;
  std::size_t commonLine_;
  // Per-point scratch, kept across points so a point allocates nothing.
  std::vector<Complex> x_, da_, ka_, db_, kb_, ei_, big_, di_, ow_, kw_;
  std::vector<double> dl_, nearest_;
  std::vector<std::size_t> lengths_;
  ComplexMatrix o_, kk_;
};
}  // namespace

TrlEntryList BuildTrlEntryList(std::vector<TrlLineEntry> candidates) { return OrderEntries(std::move(candidates)); }

// The transfer matrix of x times the inverse of that of y, scaled by p = x.m10 * y.m01. The
// scaling avoids dividing by transmission here, so callers bring p in themselves.
TrlPairMatrix MakeTrlPairMatrix(const TComplexMatrix2x2& x, const TComplexMatrix2x2& y) {
  const Complex dx = x.m00 * x.m11 - x.m10 * x.m01;
  const Complex dy = y.m00 * y.m11 - y.m10 * y.m01;
  return {x.m00 * y.m11 - dx, dx * y.m00 - x.m00 * dy, y.m11 - x.m11, x.m11 * y.m00 - dy,
          x.m10 * y.m01};
}

namespace {

SolvedTerms<TwoPortErrorTerms> SolveOrdered(const SolverInputs& data, const TrlEntryListOf<SolverEntry>& list,
                                            const std::function<void(std::size_t, const TwoPortErrorTerms&)>& store,
                                            std::vector<Complex>* propagation) {
  const std::size_t points = data.frequencies.size();
  SolvedTerms<TwoPortErrorTerms> solved;
  // Needs three different lengths, matches not counted, which gives the solver at least two
  // differences. The shortage is reported as an outcome, not an exception, and leaves store
  // uncalled and propagation untouched.
  if (list.lengthCount < 3) {
    solved.outcome = SolveOutcome::NotEnoughLines;
    return solved;
  }
  // All lengths are checked before the first point, so a refusal comes before store has received
  // anything.
  for (const SolverEntry& e : list.entries) e.data.RequirePointsOf(points);
  for (std::size_t have : {data.reflectA.size(), data.reflectB.size(), data.reflectModelPoints})
    RequirePoints(have, points, NoCalibrationMeasurementData);

  MultilineSolver solver(data, list);
  if (propagation) propagation->clear();
  FinitenessRating rating;
  Complex gamma0 = points ? LosslessGamma(data.frequencies[0], data.offsetEpsilon) : Complex{};
  for (std::size_t k = 0; k < points; ++k) {
    const Complex gamma = solver.EstimateGamma(k, gamma0);
    if (k + 1 < points) {
      const double f = data.frequencies[k], next = data.frequencies[k + 1];
      // From about 0.175 rad (10 degrees) of phase across the longest difference, the solved gamma
      // is trusted as the next start, its phase scaled with frequency: 20 rad/m at 1 GHz becomes
      // 22 at 1.1 GHz. Below that the lossless estimate is used again.
      gamma0 = gamma.im * (list.maxLength - list.minLength) >= 0.17453292519943295
                   ? Complex{gamma.re, gamma.im * next / f}
                   : LosslessGamma(next, data.offsetEpsilon);
    }
    const TwoPortErrorTerms terms = solver.Terms(k, gamma);
    rating.Note(k, terms);
    store(k, terms);
    if (propagation) propagation->push_back(gamma);
  }
  rating.Into(solved);
  return solved;
}

}  // namespace

SolvedTerms<TwoPortErrorTerms> SolveMultilineTrlInto(
    MultilineTrlData data, const std::function<void(std::size_t, const TwoPortErrorTerms&)>& store,
    std::vector<Complex>* propagation) {
  // Kept as a named local because ForSolver makes views into its entries, which must last through
  // the solve.
  const TrlEntryList list = BuildTrlEntryList(std::move(data.candidates));
  const std::vector<Complex>& model = data.reflectModelA;
  const SolverInputs inputs{data.frequencies, data.reflectA, data.reflectB,
                            [&model](std::size_t k) { return model[k]; }, model.size(), data.offsetEpsilon};
  return SolveOrdered(inputs, ForSolver(list), store, propagation);
}

SolvedTerms<TwoPortErrorTerms> SolveMultilineTrlInto(
    const MultilineTrlLists& data, const std::function<void(std::size_t, const TwoPortErrorTerms&)>& store,
    std::vector<Complex>* propagation) {
  // This form's model is a function without a length of its own, so the sweep's size is given and
  // its point check passes.
  const SolverInputs inputs{data.frequencies, data.reflectA, data.reflectB, data.reflectModelA,
                            data.frequencies.size(), data.offsetEpsilon};
  return SolveOrdered(inputs, ForSolver(OrderEntries(data.candidates)), store, propagation);
}

SolvedTerms<TwoPortErrorTerms> SolveMultilineTrl(MultilineTrlData data, std::vector<Complex>* propagation) {
  std::vector<TwoPortErrorTerms> points;
  // The size is read before data is moved into the call below.
  points.reserve(data.frequencies.size());
  SolvedTerms<TwoPortErrorTerms> solved = SolveMultilineTrlInto(
      std::move(data), [&](std::size_t, const TwoPortErrorTerms& t) { points.push_back(t); }, propagation);
  solved.points = std::move(points);
  return solved;
}

}  // namespace orbel
