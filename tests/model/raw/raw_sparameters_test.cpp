// Raw S-parameters and switch terms from a point's stored waves: waves made by a known
// device and known switch terms give both back; the division rule gives NaN where a
// divisor is zero.
#include <cmath>

#include <gtest/gtest.h>

#include "foundation/abort.h"
#include "model/raw/raw_sparameters.h"

namespace orbel {
namespace {

const double kFrequencies[2] = {1e9, 1e9};

// The waves a device s measures: the source port y drives with incident wave drive[y]; the
// other port sends back gamma[y] times what it receives (its switch term).
TRawScanPoint SweptPoint(const Complex (&s)[2][2], const Complex (&gamma)[2], const Complex (&drive)[2]) {
  TRawScanPoint p(kFrequencies, 1e9);
  for (int y = 0; y < 2; ++y) {
    const int o = 1 - y;
    const Complex bo = s[o][y] * drive[y] / (Complex{1, 0} - s[o][o] * gamma[y]);
    const Complex ao = gamma[y] * bo;
    p.RefWave[y][y] = drive[y];
    p.RefWave[o][y] = ao;
    p.TestWave[o][y] = bo;
    p.TestWave[y][y] = s[y][y] * drive[y] + s[y][o] * ao;
  }
  return p;
}

void ExpectNear(Complex got, Complex want, const char* what) {
  EXPECT_NEAR(got.re, want.re, 1e-12) << what;
  EXPECT_NEAR(got.im, want.im, 1e-12) << what;
}

bool IsNaN(Complex z) { return std::isnan(z.re) && std::isnan(z.im); }

TEST(RawSParameters, WavesOfAKnownDeviceGiveItsSParametersAndSwitchTermsBack) {
  struct Case {
    const char* name;
    Complex s[2][2];
    Complex gamma[2];
  };
  const Case cases[] = {
      {"lossy line", {{{0.05, -0.02}, {0.7, -0.6}}, {{0.7, -0.6}, {-0.03, 0.04}}}, {{0.12, -0.05}, {-0.08, 0.1}}},
      {"amplifier", {{{-0.3, 0.2}, {0.01, 0.002}}, {{3.5, 1.2}, {0.25, -0.4}}}, {{0.2, 0.15}, {0.05, -0.3}}},
      {"short and open", {{{-1, 0}, {0, 0}}, {{0, 0}, {1, 0}}}, {{0.1, 0}, {0, 0.1}}},
  };
  const Complex drive[2] = {{0.8, 0.3}, {-0.4, 0.9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TRawScanPoint p = SweptPoint(c.s, c.gamma, drive);
    for (int a = 0; a < 2; ++a) {
      const int b = 1 - a;
      SCOPED_TRACE(a);
      const RawSParameters r = GetRawSParameters(p, b, a);
      ExpectNear(r.AA, c.s[a][a], "AA");
      ExpectNear(r.BA, c.s[b][a], "BA");
      ExpectNear(r.AB, c.s[a][b], "AB");
      ExpectNear(r.BB, c.s[b][b], "BB");
      // A device without transmission leaves the far port unlit: no switch term to see.
      if (IsZero(c.s[1][0])) continue;
      const SwitchTerms t = GetSwitchTerms(p, a, b);
      ExpectNear(t.Forward, c.gamma[a], "forward");
      ExpectNear(t.Reverse, c.gamma[b], "reverse");
    }
  }
}

TEST(RawSParameters, IdealWavesGiveThePlainRatios) {
  TRawScanPoint p(kFrequencies, 1e9);
  p.RefWave[0][0] = {2, 0};
  p.RefWave[1][1] = {0, 4};
  p.RefWave[1][0] = p.RefWave[0][1] = {0, 0};
  p.TestWave[0][0] = {1, 1};
  p.TestWave[1][0] = {0, 1};
  p.TestWave[0][1] = {4, 0};
  p.TestWave[1][1] = {2, 2};
  const RawSParameters r = GetRawSParameters(p, 1, 0);
  EXPECT_EQ(r.AA, (Complex{0.5, 0.5}));
  EXPECT_EQ(r.BA, (Complex{0, 0.5}));
  EXPECT_EQ(r.AB, (Complex{0, -1}));
  EXPECT_EQ(r.BB, (Complex{0.5, -0.5}));
}

TEST(RawSParameters, ZeroDivisorsGiveNaN) {
  // A fresh point: reference waves 1, test waves 0, so D = 0 and the switch terms divide by 0.
  const TRawScanPoint fresh(kFrequencies, 1e9);
  const RawSParameters r = GetRawSParameters(fresh, 1, 0);
  for (Complex z : {r.AA, r.BA, r.AB, r.BB}) EXPECT_TRUE(IsNaN(z));
  const SwitchTerms t = GetSwitchTerms(fresh, 0, 1);
  EXPECT_TRUE(IsNaN(t.Forward));
  EXPECT_TRUE(IsNaN(t.Reverse));

  // Only the far port's test wave with port 0 driving is zero: only that term is NaN.
  const Complex s[2][2] = {{{0.1, 0}, {0.5, 0}}, {{0.5, 0}, {0.2, 0}}};
  const Complex gamma[2] = {{0.1, 0.1}, {0.2, -0.1}};
  TRawScanPoint p = SweptPoint(s, gamma, {{1, 0}, {1, 0}});
  p.TestWave[1][0] = {0, 0};
  const SwitchTerms u = GetSwitchTerms(p, 0, 1);
  EXPECT_TRUE(IsNaN(u.Forward));
  EXPECT_FALSE(IsNaN(u.Reverse));
}

TEST(RawSParameters, PortsOutsideTheTwoAreRefused) {
  const TRawScanPoint p(kFrequencies, 1e9);
  for (auto [x, y] : {std::pair{2, 0}, {0, -1}, {1, 5}}) {
    EXPECT_THROW(GetRawSParameters(p, x, y), EAbort);
    EXPECT_THROW(GetSwitchTerms(p, x, y), EAbort);
  }
}

}  // namespace
}  // namespace orbel
