// Raw points fed in arrival order come out corrected: every correction form from its own
// error model, port extension, de-embedding of a fixture file, and the change flow.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <random>

#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "model/scan_range.h"
#include "support/twelve_term_model.h"

namespace orbel {
namespace scan_range_pipeline_test {

constexpr int kPoints = 21;

using Model12 = test::TwelveTermModel;

Complex Rnd(std::mt19937& g, double scale) {
  std::uniform_real_distribution<double> u(-scale, scale);
  return Complex{u(g), u(g)};
}

std::unique_ptr<TScanRange> MakeRange(int requestKinds = 1) {
  auto r = std::make_unique<TScanRange>();
  r->Plan().BeginUpdate();
  r->Plan().SetPoints(kPoints);
  r->Plan().SetStartFrequency(1e9);
  r->Plan().SetStopFrequency(3e9);
  r->Plan().EndUpdate();
  const int req[2][2] = {{requestKinds, requestKinds}, {requestKinds, requestKinds}};
  r->Raw().SetMeasurementRequests(req);
  return r;
}

Mat2 Dut(int i) {
  const double x = 0.05 * i;
  Mat2 s;
  s.m[0][0] = Complex{0.3 - x * 0.2, -0.2 + x * 0.1};
  s.m[0][1] = Complex{0.1 + x * 0.1, 0.05};
  s.m[1][0] = Complex{0.7, 0.4 - x * 0.3};
  s.m[1][1] = Complex{-0.25, 0.15 + x * 0.05};
  return s;
}

// Feeds source 0 for every point, then source 1, with reference waves that differ per point.
void Feed(TScanRange& r, const std::vector<std::array<Complex, 4>>& ratios) {
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < r.Plan().Count(); ++i) {
      TRawPointData rec;
      const Complex ref{0.8 + 0.01 * i, 0.1 * s - 0.05};
      rec.ref[0] = rec.ref[1] = ref;
      // ratios: m00, m10, m01, m11
      rec.test[0] = (s == 0 ? ratios[static_cast<size_t>(i)][0] : ratios[static_cast<size_t>(i)][2]) * ref;
      rec.test[1] = (s == 0 ? ratios[static_cast<size_t>(i)][1] : ratios[static_cast<size_t>(i)][3]) * ref;
      r.PointArrived(s, i, rec);
    }
}

void ExpectBlock(const TScanRange& r, int i, const Mat2& want, double tol, int only = -1) {
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) {
      if (only >= 0 && only != a * 2 + b) continue;
      const Complex got = r.ScanPoint(i)->Data[a][b];
      EXPECT_NEAR(got.re, want.m[a][b].re, tol) << "point " << i << " [" << a << "][" << b << "]";
      EXPECT_NEAR(got.im, want.m[a][b].im, tol) << "point " << i << " [" << a << "][" << b << "]";
    }
}

std::unique_ptr<TCorrRange> Table(const TScanRange& r, int type, int p0, int p1,
                                  const std::vector<ErrorTerms>& terms) {
  const int ports[2] = {p0, p1};
  auto t = std::make_unique<TCorrRange>(type, ports, r.Plan());
  for (size_t i = 0; i < terms.size(); ++i) {
    t->Points[i].Tracking = terms[i].tracking;
    t->Points[i].Directivity = terms[i].directivity;
    t->Points[i].Match = terms[i].match;
  }
  return t;
}

std::vector<Model12> RandomModels(int n, unsigned seed) {
  std::mt19937 g(seed);
  std::vector<Model12> v(static_cast<size_t>(n));
  for (Model12& m : v)
    for (ErrorTerms* t : {&m.ra, &m.rb, &m.tba, &m.tab}) {
      t->tracking = Complex{0.85, 0.05} + Rnd(g, 0.1);
      t->directivity = Rnd(g, 0.05);
      t->match = Rnd(g, 0.2);
    }
  return v;
}

std::vector<ErrorTerms> Column(const std::vector<Model12>& v, ErrorTerms Model12::*f) {
  std::vector<ErrorTerms> out;
  for (const Model12& m : v) out.push_back(m.*f);
  return out;
}

TEST(ScanRangePipeline, FullTwoPortGivesBackTheDevice) {
  auto r = MakeRange();
  const auto models = RandomModels(kPoints, 11);
  r->Corrections().SetCorrection(0, 0, Table(*r, 5, 0, 1, Column(models, &Model12::ra)));
  r->Corrections().SetCorrection(1, 1, Table(*r, 5, 0, 1, Column(models, &Model12::rb)));
  r->Corrections().SetCorrection(1, 0, Table(*r, 5, 0, 1, Column(models, &Model12::tba)));
  r->Corrections().SetCorrection(0, 1, Table(*r, 5, 0, 1, Column(models, &Model12::tab)));
  EXPECT_TRUE(r->Switches().CorrectionEnabled);
  EXPECT_EQ(r->Paths().correctedAfter[0][0], 1);
  EXPECT_TRUE(r->IsPathNeeded(0, 0) && r->IsPathNeeded(1, 1));
  std::vector<std::array<Complex, 4>> ratios;
  for (int i = 0; i < kPoints; ++i) {
    const Mat2 s = Dut(i);
    const Mat2 m = test::MeasureThroughModel(s, models[static_cast<size_t>(i)]);
    ratios.push_back({m.m[0][0], m.m[1][0], m.m[0][1], m.m[1][1]});
  }
  // Isolation is part of the twelve-term model only through the transmission terms' directivity.
  Feed(*r, ratios);
  for (int i = 0; i < kPoints; ++i) ExpectBlock(*r, i, Dut(i), 1e-12);
  EXPECT_EQ(r->GetReadyPoints(1, 0, 0).size(), static_cast<size_t>(kPoints));  // final after source 1
  EXPECT_EQ(r->Corrections().GetCorrectionState(0, 0), kOnPoints);
}

TEST(ScanRangePipeline, ReducedFormsFromTheirOwnModels) {
  const auto models = RandomModels(kPoints, 5);
  // Full one-port at port 0.
  {
    auto r = MakeRange();
    r->Corrections().SetCorrection(0, 0, Table(*r, 3, 0, 0, Column(models, &Model12::ra)));
    std::vector<std::array<Complex, 4>> ratios;
    for (int i = 0; i < kPoints; ++i) {
      const ErrorTerms& e = models[static_cast<size_t>(i)].ra;
      const Complex g = Dut(i).m[0][0];
      ratios.push_back({e.directivity + e.tracking * g / (Complex{1, 0} - e.match * g), Dut(i).m[1][0],
                        Dut(i).m[0][1], Dut(i).m[1][1]});
    }
    Feed(*r, ratios);
    for (int i = 0; i < kPoints; ++i) ExpectBlock(*r, i, Dut(i), 1e-12);
  }
  // Response: open response at port 0 (with identity factory terms), transmission response (1, 0).
  {
    auto r = MakeRange();
    auto refl = Column(models, &Model12::ra);
    for (auto& t : refl) t.directivity = t.match = Complex{};
    r->Corrections().SetCorrection(0, 0, Table(*r, 1, 0, 0, refl));
    r->Corrections().SetCorrection(1, 0, Table(*r, 0, 0, 1, Column(models, &Model12::tba)));
    std::vector<std::array<Complex, 4>> ratios;
    for (int i = 0; i < kPoints; ++i) {
      const Model12& e = models[static_cast<size_t>(i)];
      ratios.push_back({e.ra.tracking * Dut(i).m[0][0], e.tba.directivity + e.tba.tracking * Dut(i).m[1][0],
                        Dut(i).m[0][1], Dut(i).m[1][1]});
    }
    Feed(*r, ratios);
    for (int i = 0; i < kPoints; ++i) ExpectBlock(*r, i, Dut(i), 1e-12);
  }
  // Enhanced response: one-port at 0 and one-path transmission (1, 0) with a matched load.
  {
    auto r = MakeRange();
    r->Corrections().SetCorrection(0, 0, Table(*r, 4, 0, 1, Column(models, &Model12::ra)));
    r->Corrections().SetCorrection(1, 0, Table(*r, 4, 0, 1, Column(models, &Model12::tba)));
    std::vector<std::array<Complex, 4>> ratios;
    for (int i = 0; i < kPoints; ++i) {
      const Model12& e = models[static_cast<size_t>(i)];
      Mat2 s = Dut(i);
      s.m[1][1] = Complex{};  // the one-path model assumes a matched port 2
      const Complex den = Complex{1, 0} - e.ra.match * s.m[0][0];
      ratios.push_back({e.ra.directivity + e.ra.tracking * s.m[0][0] / den,
                        e.tba.directivity + e.tba.tracking * s.m[1][0] / den, s.m[0][1], s.m[1][1]});
    }
    Feed(*r, ratios);
    for (int i = 0; i < kPoints; ++i) {
      Mat2 want = Dut(i);
      want.m[1][1] = Complex{};
      ExpectBlock(*r, i, want, 1e-12);
    }
  }
}

// Incomplete or ill-formed table sets fall back to the system-corrected ratio instead of
// reading tables that aren't there.
TEST(ScanRangePipeline, UnusableTableSetsFallBack) {
  const auto models = RandomModels(kPoints, 3);
  struct Case {
    const char* what;
    int type, p0, p1, r, s;
  } cases[] = {
      {"one-path without its reflection table", 4, 0, 1, 1, 0},
      {"full two-port without partners", 5, 0, 1, 0, 0},
      {"full two-port with equal ports", 5, 0, 0, 0, 0},
      {"full two-port with a port from a bad file", 5, 0, 7, 0, 0},
      {"three-port set on two ports", 7, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    auto r = MakeRange();
    r->Corrections().SetCorrection(c.r, c.s, Table(*r, c.type, c.p0, c.p1, Column(models, &Model12::ra)));
    std::vector<std::array<Complex, 4>> ratios;
    for (int i = 0; i < kPoints; ++i) ratios.push_back({Dut(i).m[0][0], Dut(i).m[1][0], Dut(i).m[0][1], Dut(i).m[1][1]});
    Feed(*r, ratios);
    for (int i = 0; i < kPoints; ++i) ExpectBlock(*r, i, Dut(i), 1e-12, c.r * 2 + c.s);
    EXPECT_EQ(r->Paths().correctedAfter[c.r][c.s], c.s) << c.what;
  }
  // A one-point table is stored but switches nothing on; the ratio passes unchanged.
  auto r = MakeRange();
  auto t = std::make_unique<TCorrRange>();
  t->Type = 3;
  t->CreatePoint(1e9).Tracking = Complex{2, 0};
  t->DetectOrder();
  r->Corrections().SetCorrection(0, 0, std::move(t));
  EXPECT_FALSE(r->Switches().CorrectionEnabled);
  EXPECT_THROW(r->Corrections().SetCorrection(2, 0, nullptr), EAbort);
  EXPECT_THROW(r->Corrections().DropResampledTestRcvCorrection(-1), EAbort);
}

TEST(ScanRangePipeline, PortExtensionTurnsThePhase) {
  auto r = MakeRange();
  r->SetPortExtensionsEnabled(true);
  r->SetPortExtension(0, 100e-12);
  std::vector<std::array<Complex, 4>> ratios(kPoints, {Complex{0.5, 0}, Complex{0.5, 0}, Complex{0.5, 0}, Complex{0.5, 0}});
  Feed(*r, ratios);
  // Point 0 is at 1 GHz: S11 turns by 0.4 pi, S21 and S12 by 0.2 pi, S22 stays.
  const TScanPoint& p = *r->ScanPoint(0);
  EXPECT_NEAR(Arg(p.Data[0][0]), 0.4 * std::numbers::pi, 1e-12);
  EXPECT_NEAR(Arg(p.Data[1][0]), 0.2 * std::numbers::pi, 1e-12);
  EXPECT_NEAR(Arg(p.Data[0][1]), 0.2 * std::numbers::pi, 1e-12);
  EXPECT_NEAR(Arg(p.Data[1][1]), 0.0, 1e-12);
  // A 1 dB loss at 1 GHz on port 0 compensates 2 dB at 4 GHz one way; at 1 GHz S11 gains 2 dB.
  r->SetExtLoss1Enabled(true);
  r->SetExtLoss1(1.0);
  Feed(*r, ratios);
  EXPECT_NEAR(Abs(r->ScanPoint(0)->Data[0][0]), 0.5 * std::pow(10.0, 2.0 / 20), 1e-12);
}

std::string WriteFixture(const std::string& name, const std::string& text) {
  const std::string dir = GetDataFolder(DataFolder::Fixture, true);
  std::ofstream(dir + name + ".s2p") << text;
  return name;
}

TEST(ScanRangePipeline, DeembeddingAFixtureFileGivesBackTheDevice) {
  auto r = std::make_unique<TScanRange>();
  r->Plan().BeginUpdate();
  r->Plan().SetPoints(3);
  r->Plan().SetStartFrequency(1e9);
  r->Plan().SetStopFrequency(3e9);
  r->Plan().EndUpdate();
  const int req[2][2] = {{1, 1}, {1, 1}};
  r->Raw().SetMeasurementRequests(req);
  // A lossy, slightly mismatched fixture at port 1, given at the sweep frequencies.
  const Complex n11[3] = {{0.1, 0.02}, {0.12, -0.03}, {0.08, 0.05}};
  const Complex n21[3] = {{0.9, -0.1}, {0.7, -0.5}, {0.3, -0.8}};
  const Complex n22[3] = {{0.05, 0.03}, {0.04, -0.02}, {-0.03, 0.06}};
  std::string text = "! fixture\n# GHz S RI R 50\n";
  for (int k = 0; k < 3; ++k) {
    char line[256];
    std::snprintf(line, sizeof line, "%d %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", k + 1, n11[k].re, n11[k].im,
                  n21[k].re, n21[k].im, n21[k].re, n21[k].im, n22[k].re, n22[k].im);
    text += line;
  }
  r->SetSimulatorEnabled(true);
  r->SetDmbEnabled(true);
  r->LoadDmbFile(0, WriteFixture("fixture_a", text));
  ASSERT_TRUE(r->Fixture().DmbEnabledPort[0]);
  EXPECT_EQ(r->Fixture().DmbFile[0], "fixture_a");
  EXPECT_TRUE(r->IsDmbActive());
  std::vector<std::array<Complex, 4>> ratios;
  for (int k = 0; k < 3; ++k) {
    FixtureCascade c;
    SetFixtureCascade(c, 0, n11[k], n21[k], n21[k], n22[k]);
    const Mat2 meas = Embed(Dut(k), c);
    ratios.push_back({meas.m[0][0], meas.m[1][0], meas.m[0][1], meas.m[1][1]});
  }
  Feed(*r, ratios);
  for (int k = 0; k < 3; ++k) ExpectBlock(*r, k, Dut(k), 1e-12);

  // With the impedance conversion after it (port 1 de-embedded and converted, port 2 only
  // converted), the device comes out renormalised.
  r->SetZConvEnabled(true);
  r->SetZConvValueRe(0, 75);
  r->SetZConvValueRe(1, 30);
  r->SetZConvValueIm(1, -10);
  ASSERT_TRUE(r->IsZConvActive());
  Feed(*r, ratios);
  const double zr[2] = {50, 50};
  const Complex zn[2] = {{75, 0}, {30, -10}};
  const bool both[2] = {true, true};
  for (int k = 0; k < 3; ++k) ExpectBlock(*r, k, Renormalize(Dut(k), zr, zn, both, false), 1e-12);
  r->SetZConvEnabled(false);

  // Embedding the same network gives the measured values back.
  r->SetEmbEnabled(true);
  r->LoadEmbFile(0, "fixture_a");
  r->SetDmbEnabled(false);
  std::vector<std::array<Complex, 4>> dutRatios;
  for (int k = 0; k < 3; ++k) dutRatios.push_back({Dut(k).m[0][0], Dut(k).m[1][0], Dut(k).m[0][1], Dut(k).m[1][1]});
  Feed(*r, dutRatios);
  for (int k = 0; k < 3; ++k) {
    Mat2 want;
    want.m[0][0] = ratios[static_cast<size_t>(k)][0];
    want.m[1][0] = ratios[static_cast<size_t>(k)][1];
    want.m[0][1] = ratios[static_cast<size_t>(k)][2];
    want.m[1][1] = ratios[static_cast<size_t>(k)][3];
    ExpectBlock(*r, k, want, 1e-12);
  }
}

// A column no table corrects takes its ratios from the arriving record while the record's
// waves are stored as they come, and from the stored waves once passes are averaged.
TEST(ScanRangePipeline, AnUncorrectedColumnIsTheRatioOfItsStoredWaves) {
  std::mt19937 g(11);
  std::vector<std::array<Complex, 4>> first, second;
  for (int i = 0; i < kPoints; ++i) {
    first.push_back({Rnd(g, 0.6), Rnd(g, 0.6), Rnd(g, 0.6), Rnd(g, 0.6)});
    second.push_back({Rnd(g, 0.6), Rnd(g, 0.6), Rnd(g, 0.6), Rnd(g, 0.6)});
  }
  for (bool averaging : {false, true}) {
    SCOPED_TRACE(averaging ? "averaging" : "overwriting");
    auto r = MakeRange();
    r->Raw().SetAveragingEnabled(averaging);
    r->Raw().SetAveragingFactor(3);
    Feed(*r, first);
    r->Raw().AveragingCount = 1;
    Feed(*r, second);
    for (int i = 0; i < kPoints; ++i)
      for (int a = 0; a < 2; ++a)
        for (int s = 0; s < 2; ++s) {
          const TScanPoint& p = *r->ScanPoint(i);
          const Complex stored = MeasuredRatio(p, a, s), got = p.Data[a][s];
          EXPECT_NEAR(Abs(got - stored), 0.0, 1e-15 * Abs(stored)) << "point " << i << " [" << a << "][" << s << "]";
          const Complex latest = second[static_cast<size_t>(i)][static_cast<size_t>(2 * s + a)];
          EXPECT_EQ(Abs(got - latest) < 1e-12, !averaging) << "point " << i << " [" << a << "][" << s << "]";
        }
  }
}

// De-embedding with an impedance conversion after it is the two stages on the measured block:
// taken in one step within rounding, and as the two stages themselves, bit for bit, where
// the conversion comes near a short.
TEST(ScanRangePipeline, DeembeddingWithAConversionIsTheTwoStages) {
  const std::string fixture = WriteFixture(
      "fixture_z", "# GHz S RI R 50\n0.5 0.1 0.02 0.9 -0.1 0.85 -0.12 0.05 0.03\n5 0.12 -0.03 0.7 -0.5 0.72 -0.4 0.04 -0.02\n");
  std::mt19937 g(5);
  std::vector<std::array<Complex, 4>> ratios;
  for (int i = 0; i < kPoints; ++i) ratios.push_back({Rnd(g, 0.6), Rnd(g, 0.6), Rnd(g, 0.6), Rnd(g, 0.6)});
  for (double z1 : {75.0, 1.2}) {
    auto r = MakeRange();
    r->SetSimulatorEnabled(true);
    r->SetDmbEnabled(true);
    r->LoadDmbFile(0, fixture);
    r->SetZConvEnabled(true);
    r->SetZConvValueRe(0, 30);
    r->SetZConvValueIm(0, 10);
    r->SetZConvValueRe(1, z1);
    ASSERT_TRUE(r->IsDmbActive() && r->IsZConvActive());
    Feed(*r, ratios);
    for (int i = 0; i < kPoints; ++i) {
      Complex b[2][2];
      for (int a = 0; a < 2; ++a)
        for (int s = 0; s < 2; ++s) b[a][s] = r->Raw().ApplySystemCorrection(a, s, i, MeasuredRatio(*r->ScanPoint(i), a, s));
      r->FixtureSimulator().Deembed(i, b);
      r->FixtureSimulator().ConvertImpedance(b);
      for (int a = 0; a < 2; ++a)
        for (int s = 0; s < 2; ++s) {
          const Complex got = r->ScanPoint(i)->Data[a][s];
          if (z1 > 2) EXPECT_NEAR(Abs(got - b[a][s]), 0.0, 1e-14 * Abs(b[a][s])) << "point " << i;
          else EXPECT_EQ(got, b[a][s]) << "point " << i;
        }
    }
  }
}

// The per-point factors that the arrivals keep follow every change: a new delay, a new point
// list and a fixture file loaded again with other values all show in the next sweep.
TEST(ScanRangePipeline, ChangesAfterASweepReachTheNextSweep) {
  auto r = MakeRange();
  const size_t last = static_cast<size_t>(kPoints - 1);
  std::vector<std::array<Complex, 4>> ratios(kPoints, {Complex{0.5, 0}, Complex{0.5, 0}, Complex{0.5, 0}, Complex{0.5, 0}});
  r->SetPortExtensionsEnabled(true);
  // Two-way phase of S11 at the last point: 2 * 2 pi f delay, wrapped.
  auto s11Phase = [&](double f, double delay) { return WrapPhase(4 * std::numbers::pi * f * delay); };
  struct Step {
    const char* what;
    std::function<void()> change;
    double stop, delay;
  } steps[] = {
      {"first delay", [&] { r->SetPortExtension(0, 30e-12); }, 3e9, 30e-12},
      {"new delay", [&] { r->SetPortExtension(0, 20e-12); }, 3e9, 20e-12},
      {"new point list", [&] { r->Plan().SetStopFrequency(4e9); }, 4e9, 20e-12},
  };
  for (const Step& k : steps) {
    k.change();
    Feed(*r, ratios);
    EXPECT_NEAR(Arg(r->ScanPoint(static_cast<int>(last))->Data[0][0]), s11Phase(k.stop, k.delay), 1e-12) << k.what;
  }
  r->SetPortExtensionsEnabled(false);
  // A matched thru fixture of gain g at port 1: the device's S11 is the measured one over g^2.
  r->SetSimulatorEnabled(true);
  r->SetDmbEnabled(true);
  for (double g : {0.5, 0.25}) {
    char line[256];
    std::snprintf(line, sizeof line, "# GHz S RI R 50\n0.5 0 0 %.17g 0 %.17g 0 0 0\n5 0 0 %.17g 0 %.17g 0 0 0\n", g, g, g, g);
    r->LoadDmbFile(0, WriteFixture("thru", line));
    ASSERT_TRUE(r->Fixture().DmbEnabledPort[0]);
    Feed(*r, ratios);
    EXPECT_NEAR(r->ScanPoint(0)->Data[0][0].re, 0.5 / (g * g), 1e-12) << "gain " << g;
    EXPECT_NEAR(r->ScanPoint(0)->Data[1][0].re, 0.5 / g, 1e-12) << "gain " << g;
  }
}

// Measured data from a file's parameter list: held below and above it, interpolated inside,
// from short and long lists (uneven steps); a list out of order or of the wrong size is
// refused and leaves the data.
TEST(ScanRangePipeline, ParameterFromTouchstoneInterpolatesTheList) {
  auto r = MakeRange();  // kPoints from 1 to 3 GHz
  const int last = kPoints - 1;
  ASSERT_TRUE(r->SetParamFromTouchstone({0.5e9, 1.5e9, 2e9, 2.8e9}, {{1, 0}, {2, 0}, {4, 0}, {8, 0}}, 0, 1));
  EXPECT_NEAR(r->ScanPoint(0)->Data[1][0].re, 1.5, 1e-12);
  EXPECT_NEAR(r->ScanPoint(last / 2)->Data[1][0].re, 4, 1e-12);  // on a list frequency
  EXPECT_NEAR(r->ScanPoint(last)->Data[1][0].re, 8, 1e-12);      // above the list
  // A value that follows the frequency comes back at every point from a long, uneven list.
  std::vector<double> f;
  std::vector<Complex> v;
  for (int k = 1; k <= 4000; ++k) {
    f.push_back(1e6 * std::pow(k, 1.3));
    v.push_back(Complex{f.back() / 1e9, 0});
  }
  ASSERT_TRUE(r->SetParamFromTouchstone(f, v, 1, 0));
  for (int i = 0; i < kPoints; ++i) EXPECT_NEAR(r->ScanPoint(i)->Data[0][1].re, r->ScanPoint(i)->Stimulus / 1e9, 1e-12) << i;
  EXPECT_FALSE(r->SetParamFromTouchstone({1e9, 3e9, 2e9}, {{5, 0}, {5, 0}, {5, 0}}, 0, 1));
  EXPECT_FALSE(r->SetParamFromTouchstone({1e9, 2e9}, {{5, 0}}, 0, 1));
  EXPECT_FALSE(r->SetParamFromTouchstone({}, {}, 0, 1));
  EXPECT_NEAR(r->ScanPoint(0)->Data[1][0].re, 1.5, 1e-12);
}

// A refused network file raises its error and keeps the network, its switch and its file
// name, for de-embedding and embedding alike; an empty name removes the network. Rows the
// reader skips don't refuse a file: a measured fixture with noise parameters, a damaged row
// and a repeated frequency loads its S-parameter rows.
TEST(ScanRangePipeline, BadFixtureFilesKeepThePreviousNetwork) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no such file
    const char* error;
  } cases[] = {
      {"one-port lines", "# GHz S RI R 50\n1 0.1 0\n2 0.1 0\n3 0.1 0\n", "No network data"},
      {"unsorted frequencies", "# GHz S RI R 50\n2 0.1 0 0.9 0 0.9 0 0.1 0\n1 0.1 0 0.9 0 0.9 0 0.1 0\n",
       "Frequencies do not increase"},
      {"overflowing", "# GHz S DB R 50\n1 9000 0 0 0 0 0 0 0\n2 0 0 0 0 0 0 0 0\n", "Number out of range"},
      {"frequency overflowing in hertz", "# GHz S RI R 50\n1 0 0 1 0 1 0 0 0\n1e300 0 0 1 0 1 0 0 0\n",
       "Number out of range"},
      {"empty", "# GHz S RI R 50\n", "No network data"},
      {"missing", nullptr, "Cannot open file"},
  };
  auto r = MakeRange();
  const std::string good = WriteFixture("good", "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9 0 0.1 0\n2 0.1 0 0.9 0 0.9 0 0.1 0\n");
  for (const bool deembed : {true, false}) {
    const auto load = [&](const std::string& name) { deembed ? r->LoadDmbFile(1, name) : r->LoadEmbFile(1, name); };
    const TFixtParam& network = deembed ? r->GetDmbNetwork(1) : r->GetEmbNetwork(1);
    const bool& on = deembed ? r->Fixture().DmbEnabledPort[1] : r->Fixture().EmbEnabledPort[1];
    const std::string& file = deembed ? r->Fixture().DmbFile[1] : r->Fixture().EmbFile[1];
    load(good);
    ASSERT_TRUE(on);
    for (const Case& c : cases) {
      const std::string bad = c.text ? WriteFixture("bad", c.text) : std::string("no_such_network");
      try {
        load(bad);
        ADD_FAILURE() << c.what << " loaded";
      } catch (const EAbort& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what << ": " << e.what();
      }
      EXPECT_EQ(network.Frequencies, (std::vector<double>{1e9, 2e9})) << c.what;
      EXPECT_TRUE(on) << c.what;
      EXPECT_EQ(file, good) << c.what;
    }
    // Names that leave the data root are refused with the file name error.
    try {
      load("../../../../etc/passwd");
      ADD_FAILURE() << "a name outside the data root loaded";
    } catch (const EAbort& e) {
      EXPECT_EQ(e.HelpContext(), 257);
    }
    EXPECT_TRUE(on);
    load(WriteFixture("measured", "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9 0 0.1 0\n1.5 0.1 x 0.9 0 0.9 0 0.1 0\n"
                                  "1 0.2 0 0.8 0 0.8 0 0.2 0\n3 0.3 0 0.7 0 0.7 0 0.3 0\n"
                                  "! noise parameters\n1 0.5 0 134.27 0.1159\n3 1.0 0 134.27 0.1159\n"));
    EXPECT_EQ(network.Frequencies, (std::vector<double>{1e9, 3e9}));
    EXPECT_EQ(network.S21[1], (Complex{0.7, 0}));
    EXPECT_EQ(file, "measured");
    load("");
    EXPECT_FALSE(network.IsLoaded());
    EXPECT_FALSE(on);
    EXPECT_TRUE(file.empty());
  }
  EXPECT_THROW(r->LoadDmbFile(2, "good"), EAbort);
}

TEST(ScanRangePipeline, FixtureNetworkExtrapolatesThenHolds) {
  TFixtParam n;
  n.Frequencies = {1e9, 2e9, 3e9};
  n.S11 = {{0.1, 0}, {0.2, 0}, {0.3, 0}};
  n.S21 = {{0, 1}, {-1, 0}, {0, -1}};
  n.S12 = n.S21;
  n.S22 = n.S11;
  Complex a, b, c, d;
  n.Interpolate(1.5e9, a, b, c, d);
  EXPECT_NEAR(a.re, 0.15, 1e-12);
  EXPECT_NEAR(b.re, -std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(b.im, std::sqrt(0.5), 1e-6);
  n.Interpolate(0.5e9, a, b, c, d);
  EXPECT_NEAR(a.re, 0.05, 1e-12);
  for (double f : {4e9, 9e9}) {
    n.Interpolate(f, a, b, c, d);
    EXPECT_NEAR(a.re, 0.4, 1e-12);
    EXPECT_NEAR(b.re, 1, 1e-12);
  }
  n.Interpolate(0, a, b, c, d);
  EXPECT_NEAR(a.re, 0.0, 1e-12);
}

TEST(ScanRangePipeline, ChangeFlowUnionOncePerBracket) {
  auto r = MakeRange();
  int calls = 0;
  std::uint32_t flags = 0;
  r->Plan().OnStimulusChange = [&](TStimulusRange&, std::uint32_t f) {
    ++calls;
    flags = f;
  };
  r->Plan().BeginUpdate();
  r->Plan().SetIFBW(1000);
  r->Plan().BeginUpdate();
  r->Plan().SetPoints(51);
  r->Plan().SetCenterPriority(true);
  r->Plan().SetPortPower(0, -10);
  r->Plan().EndUpdate();
  EXPECT_EQ(calls, 0);
  r->Plan().SetPointDelay(1e-6);
  r->Plan().EndUpdate();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(flags & kChangePointList);
  EXPECT_TRUE(flags & kChangeSetting);
  EXPECT_FALSE(flags & (kChangePointPowers | kChangeTiming));
  EXPECT_EQ(r->Plan().Count(), 51);
  EXPECT_EQ(r->Plan().Point(50)->Delay, 1e-6);
  EXPECT_EQ(r->Plan().Point(0)->SourcePower[1], -10);  // port couple on
  // A value set to what it already is calls nobody.
  r->Plan().SetPoints(51);
  EXPECT_EQ(calls, 1);
  // A change empties the ready lists; point data arrive again afterwards.
  TRawPointData rec;
  rec.ref[0] = rec.ref[1] = Complex{1, 0};
  r->PointArrived(0, 3, rec);
  EXPECT_EQ(r->GetReadyPoints(1, 1, 0).size(), 1u);
  r->SetCorrectionEnabled(true);
  EXPECT_TRUE(r->GetReadyPoints(1, 1, 0).empty());
}

TEST(ScanRangePipeline, ResamplingGradesInterpolationState) {
  auto r = MakeRange();
  r->Corrections().SetCorrection(0, 0, Table(*r, 3, 0, 0, std::vector<ErrorTerms>(kPoints)));
  EXPECT_EQ(r->Corrections().GetCorrectionState(0, 0), kOnPoints);
  r->Plan().SetStartFrequency(1.05e9);  // inside, between table points
  EXPECT_EQ(r->Corrections().GetCorrectionState(0, 0), kInterpolated);
  r->Plan().SetStartFrequency(0.5e9);  // below the table
  EXPECT_EQ(r->Corrections().GetCorrectionState(0, 0), kExtrapolated);
  EXPECT_EQ(r->Corrections().GetInterpolatedCorrection(0, 0)->Count(), kPoints);
}

// A change of the points drops the resampled copies and networks but keeps their blocks; what
// is built in them again must equal what a new range builds, whether the points moved, became
// fewer or more (a block kept from a longer or shorter sweep, or a stale point, shows here).
TEST(ScanRangePipeline, ResampledTablesAfterAChangeEqualANewRangesOnes) {
  std::string network = "# GHz S RI R 50\n";
  for (int k = 0; k <= 4; ++k) {
    char line[160];
    std::snprintf(line, sizeof line, "%g %g 0.01 %g -0.2 0.9 -0.2 0.03 %g\n", 0.8 + 0.6 * k, 0.05 + 0.01 * k,
                  0.9 - 0.05 * k, 0.02 * k);
    network += line;
  }
  const std::string fixture = WriteFixture("fixture_kept", network);
  auto table = [](const TScanRange& r) {
    std::vector<ErrorTerms> terms;
    for (int i = 0; i < r.Plan().Count(); ++i)
      terms.push_back({Complex{0.9 - 0.01 * i, 0.1}, Complex{0.02, -0.01 * i}, Complex{0.05 * i, 0.03}});
    return Table(r, 3, 0, 0, terms);
  };
  auto setUp = [&](TScanRange& r) {
    r.SetSimulatorEnabled(true);
    r.SetDmbEnabled(true);
    r.LoadDmbFile(0, fixture);
  };
  auto kept = MakeRange();
  kept->Corrections().SetCorrection(0, 0, table(*kept));  // on the first points: later sweeps interpolate it
  setUp(*kept);
  ASSERT_NE(kept->Corrections().GetInterpolatedCorrection(0, 0), nullptr);
  ASSERT_NE(kept->GetDmbRange(0), nullptr);
  const struct {
    double start;
    int points;
  } changes[] = {{1.13e9, kPoints}, {0.9e9, 7}, {1.02e9, 3 * kPoints}, {1.5e9, 2}};
  for (const auto& c : changes) {
    SCOPED_TRACE(testing::Message() << "start " << c.start << ", " << c.points << " points");
    kept->Plan().SetPoints(c.points);
    kept->Plan().SetStartFrequency(c.start);
    auto fresh = MakeRange();
    fresh->Plan().SetPoints(c.points);
    fresh->Plan().SetStartFrequency(c.start);
    fresh->Corrections().SetCorrection(0, 0, std::make_unique<TCorrRange>(*kept->Corrections().GetCorrRange(0, 0)));
    setUp(*fresh);
    const TCorrRange* a = kept->Corrections().GetInterpolatedCorrection(0, 0);
    const TCorrRange* b = fresh->Corrections().GetInterpolatedCorrection(0, 0);
    ASSERT_EQ(a->Count(), c.points);
    ASSERT_EQ(b->Count(), c.points);
    EXPECT_EQ(a->InterpolationState, b->InterpolationState);
    EXPECT_EQ(a->FrequencyFlag, b->FrequencyFlag);
    for (size_t i = 0; i < a->Points.size(); ++i) EXPECT_TRUE(a->Points[i].IsEqual(b->Points[i])) << "point " << i;
    const TFixtRange* u = kept->GetDmbRange(0);
    const TFixtRange* v = fresh->GetDmbRange(0);
    ASSERT_EQ(u->Points.size(), static_cast<size_t>(c.points));
    ASSERT_EQ(u->Cascades.size(), v->Cascades.size());
    for (size_t i = 0; i < u->Points.size(); ++i) {
      const TFixtPoint &x = u->Points[i], &y = v->Points[i];
      EXPECT_TRUE(x.Stimulus == y.Stimulus && x.S11 == y.S11 && x.S21 == y.S21 && x.S12 == y.S12 && x.S22 == y.S22)
          << "point " << i;
      const PortCascade &k = u->Cascades[i], &l = v->Cascades[i];
      EXPECT_TRUE(k.t11 == l.t11 && k.t12 == l.t12 && k.t21 == l.t21 && k.t22 == l.t22) << "point " << i;
    }
  }
}

// The N-port path over one port is the one-port correction; over two ports the twelve-term
// form. Ports outside the analyzer's two are refused.
TEST(ScanRangePipeline, NPortCorrectionOverTheRangesPorts) {
  auto r = MakeRange();
  const auto models = RandomModels(kPoints, 5);
  r->Corrections().SetCorrection(0, 0, Table(*r, 5, 0, 1, Column(models, &Model12::ra)));
  r->Corrections().SetCorrection(1, 1, Table(*r, 5, 0, 1, Column(models, &Model12::rb)));
  r->Corrections().SetCorrection(1, 0, Table(*r, 5, 0, 1, Column(models, &Model12::tba)));
  r->Corrections().SetCorrection(0, 1, Table(*r, 5, 0, 1, Column(models, &Model12::tab)));
  std::vector<std::array<Complex, 4>> ratios;
  for (int i = 0; i < kPoints; ++i)
    ratios.push_back({Complex{0.3, 0.1 * i}, Complex{0.6, -0.2}, Complex{0.1, 0.3}, Complex{-0.2, 0.05 * i}});
  Feed(*r, ratios);
  const int one[1] = {0};
  Complex block[2][2]{};
  const int i = 7;
  r->Corrections().CorrectNPort(one, 1, i, block);
  const ErrorTerms& e = models[static_cast<size_t>(i)].ra;
  const Complex m = ratios[static_cast<size_t>(i)][0];
  const Complex want = (m - e.directivity) / (e.tracking + e.match * (m - e.directivity));
  EXPECT_NEAR(block[0][0].re, want.re, 1e-12);
  EXPECT_NEAR(block[0][0].im, want.im, 1e-12);
  const int two[2] = {0, 1};
  Complex full[2][2]{};
  r->Corrections().CorrectNPort(two, 2, i, full);
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) EXPECT_EQ(full[a][b], r->ScanPoint(i)->Data[a][b]);
  const int bad[1] = {2};
  EXPECT_THROW(r->Corrections().CorrectNPort(bad, 1, i, block), EAbort);
}

}  // namespace scan_range_pipeline_test
}  // namespace orbel
