// The trace end to end: channels whose traces are the trace folder's, swept by the engine on the
// emulated module (identity error boxes, the neutral image, no noise), so that what the traces
// show can be checked against the network the module measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "limit_tables.h"
#include "model/touchstone_read.h"
#include "platform/fpga/emulator/wave_model.h"
#include "emulated_traces.h"
#include "support/temp_dir.h"
#include "trace/trace.h"
#include "trace/export/trace_csv_export.h"
#include "trace/trace_parts.h"
#include "trace/export/trace_touchstone_export.h"

namespace orbel::test {
namespace trace_e2e_test {

namespace emu = platform::fpga::emu;

constexpr int kLogMag = 0, kPhase = 2, kLinMag = 5;

Complex FromStd(std::complex<double> z) { return {z.real(), z.imag()}; }

double Db(std::complex<double> z) { return 20 * std::log10(std::abs(z)); }

// The built-in filter's S21 in log magnitude and phase at every point, and its -3 dB
// bandwidth found by the trace's search where the filter computed here crosses that level.
TEST_F(EmulatedTraces, BuiltInFilterShowsItsS21AndBandwidth) {
  AddChannel(401, 1e9, 3e9);
  ASSERT_TRUE(s.Command("connect dut"));
  TTrace& t = Trace(1);
  ASSERT_EQ(t.Kind(), 1);
  ASSERT_EQ(t.Receiver(), 1);
  ASSERT_EQ(t.Source(), 0);
  ConnectAndSweep();
  ASSERT_EQ(Count(), 401);
  auto s21 = [](double f) { return emu::BandPassFilter(f)[1][0]; };

  for (int format : {kLogMag, kPhase}) {
    SCOPED_TRACE(format);
    t.Scales().SetFormat(format);
    ASSERT_EQ(t.GetDisplayData().size(), 401u);
    for (int i = 0; i < Count(); ++i) {
      const std::complex<double> want = s21(Frequency(i));
      const double got = t.GetDisplayData()[static_cast<size_t>(i)].first;
      if (format == kLogMag) {
        EXPECT_NEAR(got, Db(want), 1e-4) << i;
      } else {
        const double deg = std::arg(want) * 180 / std::numbers::pi;
        EXPECT_NEAR(std::remainder(got - deg, 360.0), 0, 1e-3) << i;
      }
    }
  }

  t.Scales().SetFormat(kLogMag);
  double peak = 0, value = 0;
  ASSERT_TRUE(t.Searches().SearchMaxMin(true, t.GetXAxisStart(), t.GetXAxisStop(), peak, value));
  double upper = 0, lower = 0, ref = 0;
  ASSERT_TRUE(t.Searches().SearchBandwidthEdges(-3, peak, upper, lower, ref));
  EXPECT_NEAR(ref, Db(s21(peak)), 1e-4);
  // Where the filter lies 3 dB below the reference, by bisection on each side of the peak.
  auto crossing = [&](double inside, double outside) {
    for (int k = 0; k < 100; ++k) {
      const double mid = (inside + outside) / 2;
      (Db(s21(mid)) > ref - 3 ? inside : outside) = mid;
    }
    return inside;
  };
  const double wantLower = crossing(peak, 1e9), wantUpper = crossing(peak, 3e9);
  ASSERT_GT(wantUpper - wantLower, 1e8) << "the filter's passband";
  // The search interpolates between points 5 MHz apart.
  EXPECT_NEAR(lower, wantLower, 0.1e6);
  EXPECT_NEAR(upper, wantUpper, 0.1e6);
}

// A two-port table for the module whose only non-zero parameter is S11, reflections of the
// given amplitude and round-trip delay, one row at each frequency.
std::filesystem::path WriteEchoTable(const std::filesystem::path& path, const std::vector<double>& frequencies,
                                     const std::vector<std::pair<double, double>>& echoes) {
  std::string text;
  char row[160];
  for (double f : frequencies) {
    std::complex<double> s11 = 0;
    for (const auto& [a, tau] : echoes) s11 += std::polar(a, -2 * std::numbers::pi * f * tau);
    std::snprintf(row, sizeof row, "%.17g %.17g %.17g 0 0 0 0 0 0\n", f, s11.real(), s11.imag());
    text += row;
  }
  return writeFile(path, text);
}

// The largest displayed value between two times, and where it lies.
std::pair<double, double> PeakBetween(const TTrace& t, double from, double to) {
  double best = -1, at = 0;
  for (size_t i = 0; i < t.GetDisplayData().size(); ++i) {
    const double x = t.GetStimulus(static_cast<int>(i));
    if (x >= from && x <= to && t.GetDisplayData()[i].first > best) {
      best = t.GetDisplayData()[i].first;
      at = x;
    }
  }
  return {best, at};
}

// Two reflections in a table the module measures show at their delays in the band-pass and
// the low-pass impulse, and a gate around the first removes the second.
TEST_F(EmulatedTraces, TwoReflectionsShowAtTheirDelaysAndAGateKeepsOne) {
  // A harmonic sweep (start = step = 20 MHz) for the low-pass forms; 50 ns alias-free.
  AddChannel(150, 20e6, 3e9);
  const std::vector<std::pair<double, double>> echoes = {{0.5, 5e-9}, {0.3, 15e-9}};
  std::vector<double> frequencies;
  for (int i = 0; i < Count(); ++i) frequencies.push_back(Frequency(i));
  TempDir dir;
  ASSERT_TRUE(s.Command("connect dut file=" + WriteEchoTable(dir / "echoes.txt", frequencies, echoes).string()));
  TTrace& t = Trace(0);
  t.Scales().SetFormat(kLinMag);
  t.TimeDomain().SetTransformStart(0);
  t.TimeDomain().SetTransformStop(20e-9);
  t.TimeDomain().SetTransform(true);
  ConnectAndSweep();

  struct Case {
    const char* name;
    int type;  // band-pass 0, low-pass impulse 2
  };
  for (const Case c : {Case{"band-pass", 0}, Case{"low-pass impulse", 2}}) {
    SCOPED_TRACE(c.name);
    t.TimeDomain().SetTransformType(c.type);
    t.TimeDomain().SetGating(false);
    ASSERT_EQ(t.GetDisplayData().size(), 150u);
    const double step = 20e-9 / 149;
    const auto first = PeakBetween(t, 0, 10e-9), second = PeakBetween(t, 10e-9, 20e-9);
    EXPECT_NEAR(first.second, 5e-9, 1.01 * step);
    EXPECT_NEAR(second.second, 15e-9, 1.01 * step);
    EXPECT_NEAR(first.first, 0.5, 0.02);
    EXPECT_NEAR(second.first, 0.3, 0.02);

    t.TimeDomain().SetGatingStart(2e-9);
    t.TimeDomain().SetGatingStop(8e-9);
    t.TimeDomain().SetGating(true);
    const auto kept = PeakBetween(t, 0, 10e-9), removed = PeakBetween(t, 10e-9, 20e-9);
    EXPECT_NEAR(kept.second, 5e-9, 1.01 * step);
    EXPECT_NEAR(kept.first, 0.5, 0.02);
    EXPECT_LT(removed.first, 0.01) << "the second reflection, 0.3 ungated";
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// The swept filter's four parameters, exported as Touchstone and CSV, read back as the filter.
TEST_F(EmulatedTraces, SweptFilterExportsReadBack) {
  AddChannel(51, 1e9, 3e9);
  ASSERT_TRUE(s.Command("connect dut"));
  ConnectAndSweep();
  auto filter = [](double f, int r, int src) { return FromStd(emu::BandPassFilter(f)[r][src]); };
  const int paths[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};  // the traces' order
  TempDir dir;

  WriteTouchstoneTrace(Trace(0), (dir / "filter").string(), 2, 0, 0, {0, 1});
  const TTouchstoneData back = ReadTouchstone2Port((dir / "filter.s2p").string());
  ASSERT_EQ(back.Ports, 2);
  ASSERT_EQ(back.Frequencies.size(), 51u);
  for (int i = 0; i < 51; ++i) {
    EXPECT_NEAR(back.Frequencies[static_cast<size_t>(i)], Frequency(i), 1e-3);
    for (const auto& [r, src] : paths) {
      const Complex got = back.Parameter(r, src)[static_cast<size_t>(i)];
      const Complex want = filter(Frequency(i), r, src);
      EXPECT_NEAR(got.re, want.re, 1e-6) << i << " S" << r + 1 << src + 1;
      EXPECT_NEAR(got.im, want.im, 1e-6) << i << " S" << r + 1 << src + 1;
    }
  }

  // All traces, real and imaginary parts, with the stimulus column and no header.
  ExportTracesCsv(*s.channels.at(0), (dir / "filter").string(), 1, 1, false, true, false);
  const std::vector<std::string> lines = Lines(readFile(dir / "filter.csv"));
  ASSERT_EQ(lines.size(), 51u);
  for (int i = 0; i < 51; ++i) {
    std::vector<double> v;
    std::istringstream in(lines[static_cast<size_t>(i)]);
    for (std::string cell; std::getline(in, cell, ',');) v.push_back(std::stod(cell));
    ASSERT_EQ(v.size(), 9u) << lines[static_cast<size_t>(i)];
    EXPECT_NEAR(v[0], Frequency(i), 1e-11 * Frequency(i));
    for (int k = 0; k < 4; ++k) {
      const Complex want = filter(Frequency(i), paths[k][0], paths[k][1]);
      EXPECT_NEAR(v[static_cast<size_t>(1 + 2 * k)], want.re, 1e-6) << i << " trace " << k;
      EXPECT_NEAR(v[static_cast<size_t>(2 + 2 * k)], want.im, 1e-6) << i << " trace " << k;
    }
  }
}

// A mask around the built-in filter's S21 passes sweep after sweep; tightened, it fails at the
// points where the filter computed here crosses it (the passband edges and the upper stopband
// up to the sweep's last point).
TEST_F(EmulatedTraces, MaskAroundTheFilterPassesAndATightenedOneFailsWhereItCrosses) {
  AddChannel(201, 1e9, 3e9);  // points 10 MHz apart
  ASSERT_TRUE(s.Command("connect dut"));
  TTrace& t = Trace(1);
  t.Scales().SetFormat(kLogMag);
  t.Limits().SetLimitTest(true);
  ConnectAndSweep();
  auto db = [](double f) { return Db(emu::BandPassFilter(f)[1][0]); };
  auto lowest = [&](int from, int to) {
    double v = 1e9;
    for (int i = from; i <= to; ++i) v = std::min(v, db(Frequency(i)));
    return v;
  };
  auto highest = [&](int from, int to) {
    double v = -1e9;
    for (int i = from; i <= to; ++i) v = std::max(v, db(Frequency(i)));
    return v;
  };
  // Passband 1.85 .. 2.15 GHz (points 85 .. 115), stopbands up to 1.5 GHz and from 2.6 GHz.
  const double top = db(2e9);
  const std::vector<LimitSegment> mask = {
      {kSegmentMin, 1.85e9, 2.15e9, lowest(85, 115) - 0.5, lowest(85, 115) - 0.5},
      {kSegmentMax, 1e9, 1.5e9, highest(0, 50) + 1, highest(0, 50) + 1},
      {kSegmentMax, 2.6e9, 3e9, db(2.6e9) + 1, db(3e9) + 1},
      {kSegmentMax, 1e9, 3e9, top + 0.5, top + 0.5},
      {kSegmentSingle, 2e9, 2e9, top - 0.5, top + 0.5},
  };
  FillLimitLine(t.Limits().GetLimitLine(), mask);
  Sweep();
  EXPECT_FALSE(t.Limits().GetLimitLine().Failed()) << t.Limits().GetLimitLine().FailedPoints().size();
  EXPECT_FALSE(t.LimitFailed());

  // Tightened: the passband floor just below the top, the upper stopband on a line from 1 dB
  // above to 1 dB below the filter, and the single point above the top.
  const double floor = top - 0.1;
  const double b = db(2.6e9) + 1, e = db(3e9) - 1;
  std::vector<int> want;
  for (int i = 85; i <= 115; ++i)
    if (db(Frequency(i)) < floor) want.push_back(i);
  for (int i = 160; i <= 200; ++i)
    if (db(Frequency(i)) > b + (e - b) * (i - 160) / 40.0) want.push_back(i);
  ASSERT_FALSE(want.empty());
  ASSERT_LT(want.size(), 71u);
  for (int i : want) {
    const double margin = i <= 115 ? floor - db(Frequency(i)) : db(Frequency(i)) - (b + (e - b) * (i - 160) / 40.0);
    ASSERT_GT(margin, 1e-3) << "a point this close to the mask is no fair test: " << i;
  }
  t.Limits().GetLimitLine().SetResponseBegin(0, floor);
  t.Limits().GetLimitLine().SetResponseEnd(0, floor);
  t.Limits().GetLimitLine().SetResponseEnd(2, e);
  t.Limits().GetLimitLine().SetResponseBegin(4, top + 0.05);
  Sweep();
  EXPECT_EQ(t.Limits().GetLimitLine().FailedPoints(), want);
  EXPECT_EQ(t.Limits().GetLimitLine().FailedSegments(), std::vector<int>{4});
  EXPECT_TRUE(t.LimitFailed());
}

}  // namespace trace_e2e_test
}  // namespace orbel::test
