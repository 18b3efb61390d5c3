// The trace's transform and gating settings (windows within the alias-free range, unit and
// reflection type, texts) and the time domain of whole traces: where a reflection shows, the
// low-pass forms, and a gate that keeps one of two reflections.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "foundation/abort.h"
#include "foundation/numerics/numeric.h"
#include "trace/time_domain/time_axis.h"
#include "trace/trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;

// Format numbers for SetFormat. With the first, the displayed value is the magnitude of the data,
// with the second their signed real part.
constexpr int kLinMag = 5;
constexpr int kReal = 6;

// S11 of reflections (amplitude, round-trip delay) at every point of the sweep.
std::vector<Complex> Reflections(const TraceFixture& f, std::initializer_list<std::pair<double, double>> echoes) {
  std::vector<Complex> v;
  // The frequencies come from the fixture's current sweep plan, so data made before a sweep change
  // no longer fit it.
  for (int i = 0; i < f.Count(); ++i) {
    const double freq = f.Range().Plan().GetPointFrequency(i);
    Complex z{0, 0};
    for (const auto& [a, tau] : echoes) {
      const double ph = -2 * std::numbers::pi * freq * tau;
      z = z + Complex{a * std::cos(ph), a * std::sin(ph)};
    }
    v.push_back(z);
  }
  return v;
}

// The x-axis position of the largest displayed value.
double PeakPosition(const TTrace& t) {
  // The first of equal values wins. The index is turned into axis units by the trace itself, so
  // the result is in seconds, meters or feet as the trace is set.
  size_t best = 0;
  for (size_t i = 1; i < t.GetDisplayData().size(); ++i)
    if (t.GetDisplayData()[i].first > t.GetDisplayData()[best].first) best = i;
  return t.GetStimulus(static_cast<int>(best));
}

TEST(TraceTimeSettings, WindowSettersStayInsideTheAliasFreeRange) {
  // 200 steps over 1 GHz are 5 MHz each, and 1 / 5 MHz is 2e-7 s.
  TraceFixture f(201, 1e9, 2e9);  // alias-free range 2e-7 s
  TTrace& t = f.Trace();
  ASSERT_DOUBLE_EQ(t.TimeDomain().GetAliasFreeRange(), 2e-7);

  t.TimeDomain().SetTransformStart(1);
  EXPECT_DOUBLE_EQ(t.Settings().TransformStart, 2e-7);
  EXPECT_DOUBLE_EQ(t.Settings().TransformStop, 2e-7) << "the stop follows a start above it";

  t.TimeDomain().SetTransformStart(-1e-8);
  t.TimeDomain().SetTransformStop(3e-8);
  // A new span keeps the center, (-1e-8 + 3e-8) / 2 = 1e-8, so a span of zero puts both ends
  // there.
  t.TimeDomain().SetTransformSpan(0);
  EXPECT_DOUBLE_EQ(t.Settings().TransformStart, 1e-8);
  EXPECT_DOUBLE_EQ(t.Settings().TransformStop, 1e-8);

  // From this center only 0.5e-8 is left up to the limit of 2e-7. The half width drops from 1e-8
  // to that on both sides, which keeps the center where it was asked for.
  t.TimeDomain().SetGatingCenter(1.95e-7);  // a gate of 2e-8 shrinks to fit
  EXPECT_NEAR(t.Settings().GatingStart, 1.9e-7, 1e-20);
  EXPECT_NEAR(t.Settings().GatingStop, 2e-7, 1e-20);
  EXPECT_DOUBLE_EQ(t.TimeDomain().GetGatingSpan(), t.Settings().GatingStop - t.Settings().GatingStart);

  // Beta is held within 0 to 13; values outside end at the nearer limit and are not refused.
  t.TimeDomain().SetKaiserBeta(20);
  EXPECT_EQ(t.Settings().TransformKiser, 13);
  t.TimeDomain().SetKaiserBeta(-1);
  EXPECT_EQ(t.Settings().TransformKiser, 0);
}

// A range that 6 digits round upwards: the rounded ends are clamped again.
TEST(TraceTimeSettings, RoundedEndsNeverLeaveTheRange) {
  TraceFixture f(201, 1e9, 4e9);  // 6.666...e-8 s
  TTrace& t = f.Trace();
  const double af = t.TimeDomain().GetAliasFreeRange();
  // The range is 1 / 15 MHz = 6.666...e-8, which six digits turn into 6.66667e-8, a little too
  // much. The exact comparisons below hold only if the limit is applied after the rounding.
  t.TimeDomain().SetTransformSpan(1);
  EXPECT_EQ(t.Settings().TransformStart, -af);
  EXPECT_EQ(t.Settings().TransformStop, af);
  t.TimeDomain().SetGatingStop(1);
  t.TimeDomain().SetGatingStart(1);
  EXPECT_EQ(t.Settings().GatingStart, af);
  EXPECT_EQ(t.Settings().GatingStop, af);
  // Both gate ends sit at the upper limit here, so this moves a gate of no width to the far side;
  // the ends must stay ordered and inside the range.
  t.TimeDomain().SetGatingCenter(-1);
  EXPECT_LE(t.Settings().GatingStart, t.Settings().GatingStop);
  EXPECT_GE(t.Settings().GatingStart, -af);
}

TEST(TraceTimeSettings, UnitAndReflectionType) {
  TraceFixture f(201, 1e9, 2e9);
  TTrace& t = f.Trace();
  // Changing the unit converts the windows already set: ends of 1e-8 s become 1e-8 * c =
  // 2.99792458 m.
  t.TimeDomain().SetTransformUnit(1);
  EXPECT_NEAR(t.Settings().TransformStart, -2.99792458, 1e-12);
  EXPECT_NEAR(t.Settings().GatingStop, 2.99792458, 1e-12);
  EXPECT_EQ(t.TimeDomain().GetTransformUnitText(), "MET");
  t.TimeDomain().SetTransformUnit(0);
  t.TimeDomain().SetTransformSpan(1);
  // The span of 1 was cut to -2e-7 to 2e-7. On a one-way axis the same delays read half as much,
  // so both ends are halved.
  t.TimeDomain().SetReflectionType(1);
  EXPECT_DOUBLE_EQ(t.Settings().TransformStart, -1e-7);
  EXPECT_DOUBLE_EQ(t.Settings().TransformStop, 1e-7);
  t.TimeDomain().SetTransformUnit(5);
  EXPECT_EQ(t.Settings().TransformUnit, 0) << "a unit outside the table changes nothing";
}

TEST(TraceTimeSettings, AxisOperationsFollowTheTransform) {
  TraceFixture f(201, 1e9, 2e9);
  TTrace& t = f.Trace();
  t.Scales().SetAxisStop(1.5e9);
  EXPECT_DOUBLE_EQ(f.Range().Plan().GetSweepStop(), 1.5e9) << "untransformed: the channel's sweep";
  EXPECT_TRUE(t.Scales().IsAxisFrequencyLike());
  t.TimeDomain().SetTransform(true);
  // Read after the sweep change above: 200 steps over the remaining 0.5 GHz are 2.5 MHz each, so
  // the range is now 4e-7 s. The axis limits follow it, not the transform window.
  const double af = t.TimeDomain().GetAliasFreeRange();
  EXPECT_DOUBLE_EQ(t.GetStimulusMax(), af);
  EXPECT_DOUBLE_EQ(t.GetStimulusMin(), -af);
  // With the transform on, the same axis setters move the transform window and leave the channel's
  // sweep alone, as the last check confirms.
  t.Scales().SetAxisStart(2e-8);
  EXPECT_DOUBLE_EQ(t.Settings().TransformStart, 2e-8);
  EXPECT_DOUBLE_EQ(t.Settings().TransformStop, 2e-8) << "the stop follows";
  EXPECT_DOUBLE_EQ(t.GetXAxisStart(), 2e-8);
  EXPECT_DOUBLE_EQ(f.Range().Plan().GetSweepStop(), 1.5e9);
}

TEST(TraceTimeSettings, TextForms) {
  TraceFixture f(11);
  TTrace& t = f.Trace();
  // Transform type and stimulus.
  t.TimeDomain().SetTransformStimulusText("IMP");
  EXPECT_EQ(t.Settings().TransformType, 0) << "IMP from band-pass changes nothing";
  t.TimeDomain().SetTransformTypeText("LPAS");
  EXPECT_EQ(t.Settings().TransformType, 2);
  t.TimeDomain().SetTransformStimulusText("step");
  EXPECT_EQ(t.Settings().TransformType, 1);
  t.TimeDomain().SetTransformTypeText("LPASS");
  EXPECT_EQ(t.Settings().TransformType, 1) << "LPAS keeps the low-pass type";
  EXPECT_EQ(t.TimeDomain().GetTransformTypeText(), "LPAS");
  // Going to band-pass does not forget the step chosen before. SetLowPass(true) brings it back,
  // whereas the text LPAS starts from band-pass with the impulse.
  t.TimeDomain().SetTransformTypeText("BPAS");
  t.TimeDomain().SetLowPass(true);
  EXPECT_EQ(t.Settings().TransformType, 1) << "the last stimulus chosen";
  t.TimeDomain().SetTransformTypeText("BPAS");
  t.TimeDomain().SetTransformTypeText("LPAS");
  EXPECT_EQ(t.Settings().TransformType, 2) << "LPAS from band-pass is the impulse";
  EXPECT_EQ(t.TimeDomain().GetTransformStimulusText(), "IMP");

  // The text setters of the trace's parts, bound to this trace.
  using TextSetter = std::function<void(const std::string&)>;
  // The setters belong to two classes, so each is wrapped in a common function type to fit one
  // table. The wrappers hold the trace by reference and are valid only as long as the fixture
  // lives.
  const auto timeDomain = [&t](void (TraceTimeDomain::*set)(const std::string&)) {
    return TextSetter([&t, set](const std::string& text) { (t.TimeDomain().*set)(text); });
  };
  const auto response = [&t](void (TraceResponse::*set)(const std::string&)) {
    return TextSetter([&t, set](const std::string& text) { (t.Response().*set)(text); });
  };
  struct Case {
    TextSetter set;
    const char* text;
    // A pointer to member lets one loop read a different setting for each row.
    const int TraceSettings::*field;
    int value;
  };
  // The rows act on one trace, one after the other, and leave their values behind. Later checks
  // rely on this: NORMAL must be the last shape, and NOTCH and FEET have to stay set until the
  // refused texts are tried.
  const Case cases[] = {
      {timeDomain(&TraceTimeDomain::SetGatingShapeText), "MAXIMUM", &TraceSettings::GatingShape, 3},
      {timeDomain(&TraceTimeDomain::SetGatingShapeText), "minimum", &TraceSettings::GatingShape, 0},
      {timeDomain(&TraceTimeDomain::SetGatingShapeText), "NORMAL", &TraceSettings::GatingShape, 1},
      {timeDomain(&TraceTimeDomain::SetGatingTypeText), "NOTCH", &TraceSettings::GatingType, 1},
      {response(&TraceResponse::SetHoldTypeText), "MAXIMUM", &TraceSettings::HoldType, 1},
      {response(&TraceResponse::SetEDMediaText), "WAVEGUIDE", &TraceSettings::EDMedia, 1},
      {response(&TraceResponse::SetEDDistUnitsText), "INCHES", &TraceSettings::EDDistUnits, 2},
      {timeDomain(&TraceTimeDomain::SetReflectionTypeText), "OWAY", &TraceSettings::ReflectionType, 1},
      {timeDomain(&TraceTimeDomain::SetTransformUnitText), "FEET", &TraceSettings::TransformUnit, 2},
  };
  for (const Case& c : cases) {
    c.set(c.text);
    EXPECT_EQ(t.Settings().*c.field, c.value) << c.text;
  }
  // Long forms are accepted as input, but the getters answer with the short form.
  EXPECT_EQ(t.TimeDomain().GetGatingShapeText(), "NORM");
  EXPECT_EQ(t.Response().GetEDDistUnitsText(), "INCH");

  struct Refused {
    TextSetter set;
    const char* text;
    int error;
  };
  // Shape and gate type have error numbers of their own, 218 and 219, while the three response
  // settings share 220.
  const Refused refused[] = {{timeDomain(&TraceTimeDomain::SetGatingShapeText), "BROAD", 218},
                             {timeDomain(&TraceTimeDomain::SetGatingTypeText), "BANDPASS", 219},
                             {response(&TraceResponse::SetHoldTypeText), "ON", 220},
                             {response(&TraceResponse::SetEDMediaText), "FIBRE", 220},
                             {response(&TraceResponse::SetEDDistUnitsText), "YARD", 220}};
  for (const Refused& r : refused) {
    // The failure is recorded only if the setter returns normally; an EAbort skips it and has its
    // number compared instead.
    try {
      r.set(r.text);
      ADD_FAILURE() << r.text;
    } catch (const EAbort& e) {
      EXPECT_EQ(e.HelpContext(), r.error) << r.text;
    }
  }
  EXPECT_EQ(t.Settings().GatingType, 1) << "a refused text changes nothing";
  t.TimeDomain().SetTransformUnitText("YARD");
  EXPECT_EQ(t.Settings().TransformUnit, 2) << "an unknown unit is ignored";
}

// A reflection 1.5 m away (1e-8 s round trip) through the band-pass transform: N time points,
// at 1e-8 s or 3 m round trip, 5e-9 s or 1.5 m one way; the velocity factor only with cable
// correction.
TEST(TraceTimeDomain, ReflectionShowsAtItsDistance) {
  struct Case {
    int unit, reflection;
    bool cable;
    double expected;
  };
  // The rows with cable correction differ by unit: in meters the velocity factor 0.5 halves
  // 1.49896229, in seconds the delay stays 5e-9.
  const Case cases[] = {{0, 0, false, 1e-8}, {0, 1, false, 5e-9}, {1, 0, false, 2.99792458},
                        {1, 1, false, 1.49896229}, {1, 1, true, 0.5 * 1.49896229}, {0, 1, true, 5e-9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unit << " " << c.reflection << " " << c.cable);
    TraceFixture f(401, 1e9, 3e9);
    // Set for every row, so the rows without cable correction also show that the factor has no
    // effect there.
    f.channel->SetVelocityFactor(0.5);
    f.channel->SetCableCorrection(c.cable);
    TTrace& t = f.Trace();
    t.Scales().SetFormat(kLinMag);
    // Unit and reflection type come before the window, because changing either one converts a
    // window that is already set and would move the expected peak away from its middle.
    t.TimeDomain().SetTransformUnit(c.unit);
    t.TimeDomain().SetReflectionType(c.reflection);
    t.TimeDomain().SetTransformStart(0);
    t.TimeDomain().SetTransformStop(2 * c.expected);
    t.TimeDomain().SetTransform(true);
    f.SetS(0, 0, Reflections(f, {{0.5, 1e-8}}));
    ASSERT_EQ(t.GetDisplayData().size(), 401u);
    const double step = (t.Settings().TransformStop - t.Settings().TransformStart) / 400;
    // The peak should fall on index 200 of 400 steps; the tolerance is just over one step.
    EXPECT_NEAR(PeakPosition(t), c.expected, 1.01 * step);
    EXPECT_NEAR(t.GetDisplayData()[200].first, 0.5, 0.02);
  }
}

// Low-pass on a sweep starting at df: the impulse of a reflection peaks at its delay with its
// amplitude; the step rises from 0 to that amplitude there.
TEST(TraceTimeDomain, LowPassOnAHarmonicSweep) {
  // 200 steps of 10 MHz starting at 10 MHz, so every point is a whole multiple of the step.
  TraceFixture f(201, 10e6, 2010e6);
  TTrace& t = f.Trace();
  t.Scales().SetFormat(kReal);
  t.TimeDomain().SetTransformStart(0);
  // The window has steps of 4e-8 / 200 = 2e-10 s: index 100 is the delay of 2e-8, index 20 is 4e-9
  // and index 180 is 3.6e-8.
  t.TimeDomain().SetTransformStop(4e-8);
  t.TimeDomain().SetTransformType(2);
  t.TimeDomain().SetTransform(true);
  f.SetS(0, 0, Reflections(f, {{0.5, 2e-8}}));
  EXPECT_NEAR(PeakPosition(t), 2e-8, 2.1e-10);
  EXPECT_NEAR(t.GetDisplayData()[100].first, 0.5, 0.03);
  EXPECT_NEAR(t.GetDisplayData()[20].first, 0, 0.03);

  // No new data are set here; changing the type alone has to renew the displayed values.
  t.TimeDomain().SetTransformType(1);
  EXPECT_NEAR(t.GetDisplayData()[20].first, 0, 0.03) << "before the reflection";
  EXPECT_NEAR(t.GetDisplayData()[180].first, 0.5, 0.03) << "after it";
}

// A gate around the first of two reflections leaves the frequency data of that one alone.
TEST(TraceTimeDomain, GatingKeepsOneOfTwoReflections) {
  TraceFixture f(401, 1e9, 3e9);
  TTrace& t = f.Trace();
  t.Scales().SetFormat(kReal);
  // The gate runs from 5 to 15 ns, around the reflection at 10 ns and well clear of the one at 40
  // ns.
  t.TimeDomain().SetGatingStart(0.5e-8);
  t.TimeDomain().SetGatingStop(1.5e-8);
  t.TimeDomain().SetGating(true);
  f.SetS(0, 0, Reflections(f, {{0.5, 1e-8}, {0.3, 4e-8}}));
  const std::vector<Complex> one = Reflections(f, {{0.5, 1e-8}});
  double worst = 0;
  // Only the middle half of the sweep is compared, since gated data are less exact near the band
  // edges.
  for (int i = 100; i < 300; ++i)
    worst = std::max(worst, std::abs(t.GetDisplayData()[static_cast<size_t>(i)].first - one[static_cast<size_t>(i)].re));
  EXPECT_LT(worst, 0.02);
}

}  // namespace
}  // namespace orbel
