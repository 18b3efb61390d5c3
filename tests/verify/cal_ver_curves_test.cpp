// The values the verification pages plot, on synthetic data: the DUT class presets and their
// edits, "Bounds to dB", and the chart kinds in their formats, with the zero divisors the
// chart shows as an edge run (+infinity) or a gap (NaN).
#include "verify/calver/cal_ver_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orbel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CalVerCurves, DutClassPresets) {
  struct Case {
    int item;
    const char *s21, *s11s22;
  };
  for (const Case& c : {Case{0, "1", "1"}, Case{1, "1", "0"}, Case{2, "0", "1"}, Case{3, "0", "0.316"},
                        Case{4, "0", "0.178"}, Case{5, "0", "0.0562"}, Case{6, "0", "0.0178"}, Case{7, "0", "0.01"}}) {
    std::array<std::string, 3> t;
    ASSERT_TRUE(DutClassPresetTexts(c.item, t)) << c.item;
    EXPECT_EQ(t[0], c.s21) << c.item;
    EXPECT_EQ(t[1], c.s11s22) << c.item;
    EXPECT_EQ(t[2], c.s11s22) << c.item;
  }
  std::array<std::string, 3> kept{"a", "b", "c"};
  EXPECT_FALSE(DutClassPresetTexts(kDutClassUserDefined, kept));
  EXPECT_EQ(kept[0], "a");
}

// The first text that is no number leaves itself and the later ones at 1.0.
TEST(CalVerCurves, DutMagnitudesFromTheEdits) {
  struct Case {
    const char *s11, *s22, *s21;
    double a, b, c;
  };
  for (const Case& c : {Case{"0.5", "abc", "0.2", 0.5, 1, 1}, Case{"1e400", "0.3", "0.2", 1, 1, 1},
                        Case{"1e300", "-1", "0.2", 1e300, -1, 0.2}, Case{"0.1", "0.2", "", 0.1, 0.2, 1}}) {
    const DutClassMagnitudes m = ReadDutClassMagnitudes(c.s11, c.s22, c.s21);
    EXPECT_EQ(m.s11, c.a) << c.s11;
    EXPECT_EQ(m.s22, c.b) << c.s22;
    EXPECT_EQ(m.s21, c.c) << c.s21;
  }
}

TEST(CalVerCurves, BoundsToDb) {
  EXPECT_EQ(BoundRatio(0.5, 0), 1.0) << "a zero bound reads 0 dB";
  EXPECT_DOUBLE_EQ(BoundRatio(1.0, 0.1), 1 / 0.9);
  EXPECT_EQ(BoundRatio(0.5, 0.5), kInf) << "runs along the top edge";
  EXPECT_TRUE(std::isnan(BoundRatio(0, 0))) << "a gap";
}

TEST(CalVerCurves, ChartKindsInTheirFormats) {
  const Complex v{0.3, 0.4}, r{0.6, 0.0};  // |v| = 0.5, |r| = 0.6
  // "Log Mag" difference is the same whichever trace is the higher.
  EXPECT_DOUBLE_EQ(TraceDifference(v, r, CalVerFormat::LogMag), 1.2);
  EXPECT_DOUBLE_EQ(TraceDifference(r, v, CalVerFormat::LogMag), 1.2);
  EXPECT_DOUBLE_EQ(TraceDifference(v, r, CalVerFormat::LinMag), Abs(Complex{-0.3, 0.4}));
  EXPECT_NEAR(TraceDifference(v, r, CalVerFormat::Phase), std::atan2(0.4, 0.3) * 180 / M_PI, 1e-12);
  EXPECT_TRUE(std::isnan(TraceDifference(v, {}, CalVerFormat::LogMag))) << "zero divisor: a gap";
  EXPECT_TRUE(std::isnan(TraceDifference({}, {}, CalVerFormat::Phase)));

  EXPECT_EQ(FormatValue({}, CalVerFormat::Phase), 0.0);
  EXPECT_DOUBLE_EQ(FormatValue(v, CalVerFormat::LinMag), 0.5);

  // 60 dB where the bound reaches the magnitude.
  EXPECT_EQ(DutErrorBound(v, 0.5, CalVerFormat::LogMag), 1000.0);
  EXPECT_EQ(DutErrorBound(v, 0.7, CalVerFormat::LogMag), 1000.0);
  EXPECT_DOUBLE_EQ(DutErrorBound(v, 0.25, CalVerFormat::LogMag), 2.0);
  EXPECT_EQ(DutErrorBound(v, 0.0, CalVerFormat::LogMag), 1.0);
  EXPECT_EQ(DutErrorBound(v, 0.05, CalVerFormat::LinMag), 0.05);
  EXPECT_DOUBLE_EQ(DutErrorBound(v, 0.5, CalVerFormat::Phase), 45.0);
  EXPECT_DOUBLE_EQ(DutErrorBound({}, 0.1, CalVerFormat::Phase), 90.0) << "zero magnitude";
  EXPECT_TRUE(std::isnan(DutErrorBound({}, 0.0, CalVerFormat::Phase))) << "and a zero bound: a gap";

  EXPECT_DOUBLE_EQ(TubeHalfWidth(v, 0.5, CalVerFormat::Phase), 45.0);
  EXPECT_EQ(TubeHalfWidth(v, 0.05, CalVerFormat::LogMag), 0.05);
}

}  // namespace
}  // namespace orbel
