// The trace object: construction, parameters and their names, formats and their units, the
// setters' clamps and refusals, the alias-free range, and what the channel sees of a trace.
#include <gtest/gtest.h>

#include "foundation/abort.h"
#include "trace/parameter_names.h"
#include "trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;

// Turns a refusal into a number a test can compare: the help context of the EAbort thrown by f, or
// 0 when f returns normally. Exceptions of other types pass through and fail the test.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EAbort& e) {
    return e.HelpContext();
  }
  return 0;
}

TEST(TraceObject, TheChannelMakesTracesOfTheTraceFolder) {
  TraceFixture f;
  TChannel& c = *f.channel;
  c.SetTraceCount(3);
  TTrace& t = f.Trace(2);
  EXPECT_EQ(t.Index(), 2);
  EXPECT_EQ(t.Count(), 16u) << "its formats are its children";
  EXPECT_EQ(t.Format(4).Name, "Delay");
  EXPECT_EQ(t.Markers().MarkerCount(), 16);
  EXPECT_EQ(t.GetDisplayData().size(), 201u);
  EXPECT_FALSE(t.LimitFailed());
  // Ports are taken modulo 2.
  ChannelTrace& odd = c.AddTrace(kMeasTestWave, 2, 3);
  EXPECT_EQ(odd.Receiver(), 0);
  EXPECT_EQ(odd.Source(), 1);
}

TEST(TraceObject, MeasurementParameterIsCheckedAndNamed) {
  TraceFixture f;
  TTrace& t = f.Trace();
  // Counts are compared with one taken just before the call, since building the fixture may
  // already have notified the window.
  const int changed = f.window.changed;
  t.SetMeasParameter(1, 1, 0);
  // Ports are zero-based in the setter and one-based in the name, so receiver 1 and source 0 read
  // S21.
  EXPECT_EQ(t.GetMeasParameterName(), "S21");
  EXPECT_GT(f.window.changed, changed);
  const int after = f.window.changed;
  t.SetMeasParameter(1, 1, 0);
  EXPECT_EQ(f.window.changed, after) << "unchanged: nothing";
  // The first call has an unsupported kind, the second a receiver beyond the two ports; both give
  // the same error.
  EXPECT_EQ(ErrorOf([&] { t.SetMeasParameter(3, 0, 0); }), 208);
  EXPECT_EQ(ErrorOf([&] { t.SetMeasParameter(1, 2, 0); }), 208);

  struct Case {
    const char* text;
    int error;
    const char* name;
  };
  // The receivers and inputs keep the source port of S12 (port 2).
  const Case cases[] = {{"s12", 0, "S12"}, {"S21X", 208, "S12"}, {"S13", 208, "S12"}, {"T2", 0, "B(2)"},
                        {"B", 0, "B(2)"},  {"R1", 0, "R1(2)"},    {"V1", 0, "V1(2)"}, {"AUX2", 0, "V2(2)"}};
  // The rows share one trace and depend on their order. A refused text must leave the name from
  // the row before, and T2 reads B(2) only because s12 set the source port earlier.
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] { t.SetMeasParameterText(c.text); }), c.error) << c.text;
    EXPECT_EQ(t.GetMeasParameterName(), c.name) << c.text;
  }
  EXPECT_EQ(GetParameterName(8, 0, 1), "Power Sensor(2)");
  // The name functions answer an unknown kind with an empty string rather than an error.
  EXPECT_EQ(GetParameterName(64, 0, 0), "");
  EXPECT_EQ(GetBalancedParameterName(0, 9), "Imb");
  EXPECT_EQ(GetBalancedParameterName(2, 10), "Scs13");
  EXPECT_EQ(GetBalancedImpedanceFactor(1, 0), 2.0);
  EXPECT_EQ(GetBalancedParameterName(4, 0), "");
}

TEST(TraceObject, TextSettersMatchTheirSpecifiers) {
  TraceFixture f;
  TTrace& t = f.Trace();
  struct Case {
    const char* text;
    int error;
    int format;
  };
  const Case formats[] = {{"PLOT", 209, 0}, {"POLAR", 0, 15}, {"mlog", 0, 0}, {"SMITH", 0, 11}, {"gdel", 0, 4}};
  // The format carries over from row to row. PLOT is refused while the format is still 0, so that
  // row also shows that a refusal changes nothing.
  for (const Case& c : formats) {
    EXPECT_EQ(ErrorOf([&] { t.Scales().SetFormatText(c.text); }), c.error) << c.text;
    EXPECT_EQ(t.Settings().FormatType, c.format) << c.text;
  }
  EXPECT_EQ(t.Scales().GetFormatText(), "GDEL");
  t.Response().SetConvFunctionText("ZTSHUNT");
  EXPECT_EQ(t.Settings().ConvFunction, 5);
  // ZT is shorter than the short form ZTSH, so it is refused and the function set before stays.
  EXPECT_EQ(ErrorOf([&] { t.Response().SetConvFunctionText("ZT"); }), 217);
  EXPECT_EQ(t.Response().GetConvFunctionText(), "ZTSH");
  EXPECT_EQ(ErrorOf([&] { t.Memories().SetDataMathText("FOO"); }), 210);
  t.Memories().SetDataMathText("DIVIDE");
  // Unlike the unknown word above, a valid operation without a memory raises no error; the math
  // just stays off.
  EXPECT_EQ(t.Settings().DataMath, kMathOff) << "no memory yet";
  t.Memories().Memorize();
  t.Memories().SetDataMathText("DIVIDE");
  EXPECT_EQ(t.Memories().GetDataMathText(), "DIV");
  t.Memories().SetDataMathText("NORMAL");
  EXPECT_EQ(t.Memories().GetDataMathText(), "OFF");
}

TEST(TraceObject, SettersClampAndRefuseAsTheyShould) {
  TraceFixture f;
  TTrace& t = f.Trace();
  t.Scales().SetScaleDiv(0);
  EXPECT_EQ(t.CurrentFormat().ScaleDiv, 1e-17);
  t.Scales().SetScaleDiv(1e30);
  EXPECT_EQ(t.CurrentFormat().ScaleDiv, 1e20);
  t.Response().SetElectricalDelay(20);
  EXPECT_EQ(t.Settings().ElectricalDelay, 10);
  t.Response().SetElectricalDelay(-1e-9);
  EXPECT_EQ(t.Settings().ElectricalDelay, -1e-9);
  t.Response().SetVelocityFactor(0);
  EXPECT_EQ(t.Settings().EDVelocityFactor, 1e-6);
  t.Response().SetVelocityFactor(1.5);
  EXPECT_EQ(t.Settings().EDVelocityFactor, 1);
  // The velocity factor goes first because the distance is converted with it: 1 m / (0.66 c) is
  // 5.0540014 ns, while a factor of 1 would give about 3.34 ns.
  t.Response().SetVelocityFactor(0.66);
  t.Response().SetElectricalDistance(1);
  // The expected delay is the quotient rounded to 1 fs. Multiplying it back gives only about
  // 0.9999999 m, so the exact 1 read next cannot be that plain product.
  EXPECT_DOUBLE_EQ(t.Settings().ElectricalDelay, 5.054001e-9);
  EXPECT_DOUBLE_EQ(t.Response().GetElectricalDistance(), 1);
  // The offset is clamped, not wrapped: 400 gives 360 and not 40.
  t.Response().SetPhaseOffset(400);
  EXPECT_EQ(t.Settings().PhaseOffset, 360);
  t.Response().SetSmoothAperture(50);
  EXPECT_EQ(t.Settings().SmoAperture, 20);
  t.SetMarkerXPos(1.5);
  EXPECT_EQ(t.Settings().MarkerXPos, 1);
  t.SetTraceDisplay(kDisplayDataAndMemory);
  EXPECT_EQ(t.Settings().TraceDisplay, kDisplayData) << "no memory yet";
  t.Memories().Memorize();
  t.SetTraceDisplay(kDisplayDataAndMemory);
  EXPECT_EQ(t.Settings().TraceDisplay, kDisplayDataAndMemory);

  // A reference position follows the window's divisions when its format is selected again.
  f.window.divisions = 12;
  t.SetRefPosition(12);
  EXPECT_EQ(t.CurrentFormat().ReferencePosition, 12);
  t.Scales().SetFormat(2);
  // The divisions shrink while another format is selected. Coming back to format 0 is what brings
  // its stored position from 12 to 8.
  f.window.divisions = 8;
  t.Scales().SetFormat(0);
  EXPECT_EQ(t.CurrentFormat().ReferencePosition, 8);

  // The transform stays off on a logarithmic sweep, and notifies nothing.
  f.Range().Plan().SetSweepType(kSweepLog);
  // Taken after the sweep type changes, so that a notification from that change is not counted
  // against SetTransform.
  const int changed = f.window.changed;
  t.TimeDomain().SetTransform(true);
  EXPECT_FALSE(t.Settings().Transform);
  EXPECT_EQ(f.window.changed, changed);
}

TEST(TraceObject, AbsoluteMeasurementsShowAbsoluteUnits) {
  TraceFixture f;
  TTrace& t = f.Trace();
  struct Case {
    int kind, math, format;
    const char* units;
    const char* scale;
  };
  // A test wave or a voltmeter alone has absolute units, but divided by a memory it is a ratio, so
  // the third row shows dB where the first shows dBm.
  const Case cases[] = {
      {kMeasTestWave, kMathOff, 0, "dBm", "dBm/Div"}, {kMeasTestWave, kMathOff, 5, "W", "W/Div"},
      {kMeasTestWave, kMathDivide, 0, "dB", "dB/Div"}, {kMeasVoltmeter1, kMathOff, 6, "V", "V/Div"},
      {kMeasVoltmeter1, kMathOff, 7, "U", "U/Div"},    {kMeasSParameter, kMathOff, 0, "dB", "dB/Div"},
  };
  // A memory has to exist before the loop, or SetDataMath would leave the division off and the
  // third row would read dBm.
  t.Memories().Memorize();
  for (const Case& c : cases) {
    t.SetMeasParameter(c.kind, 0, 0);
    t.Scales().SetFormat(c.format);
    t.Memories().SetDataMath(c.math);
    EXPECT_EQ(t.Scales().GetMarkerUnitsRe(), c.units) << c.kind << " " << c.format;
    EXPECT_EQ(t.Scales().GetScaleUnits(), c.scale) << c.kind << " " << c.format;
    t.Memories().SetDataMath(kMathOff);
  }
  EXPECT_EQ(t.Scales().GetStimulusUnits(), "Hz");
}

TEST(TraceObject, AliasFreeRangeAndClampedTimeWindows) {
  TraceFixture f(201, 1e9, 2e9);
  TTrace& t = f.Trace();
  // The range is one over the point spacing: 1 GHz over 200 intervals is 5 MHz, hence 200 ns.
  // Reflection type 1 halves it, and transform unit 1 multiplies it by the speed of light, about
  // 59.96 m.
  EXPECT_NEAR(t.TimeDomain().GetAliasFreeRange(), 200e-9, 1e-20);
  t.TimeDomain().SetReflectionType(1);
  EXPECT_NEAR(t.TimeDomain().GetAliasFreeRange(), 100e-9, 1e-20);
  t.TimeDomain().SetReflectionType(0);
  t.TimeDomain().SetTransformUnit(1);
  EXPECT_NEAR(t.TimeDomain().GetAliasFreeRange(), 200e-9 * 299792458, 1e-9);
  t.TimeDomain().SetTransformUnit(0);
  // A window wholly beyond the range once it shrinks (the one-way reflection halves it) closes
  // at its end instead of turning round.
  t.TimeDomain().SetTransformStop(190e-9);
  t.TimeDomain().SetTransformStart(150e-9);
  // Makes sure the window really is 150 to 190 ns before the range drops to 100 ns; otherwise the
  // checks below could pass without testing the case.
  ASSERT_NEAR(t.Settings().TransformStart, 150e-9, 1e-20);
  t.TimeDomain().SetReflectionType(1);
  EXPECT_LE(t.Settings().TransformStart, t.Settings().TransformStop);
  EXPECT_NEAR(t.Settings().TransformStop, 100e-9, 1e-20);
  EXPECT_NEAR(t.Settings().TransformStart, 100e-9, 1e-20);
  // Changing the reflection type has already clamped the window, so a second clamp finds nothing
  // to do.
  EXPECT_FALSE(t.TimeDomain().ClampTimeRanges());
  // Not transformable: both switches go off.
  t.TimeDomain().SetTransform(true);
  EXPECT_TRUE(t.Settings().Transform);
  // The sweep type change must itself switch the transform off; no setter of the trace is called
  // in between. The axis then takes the sweep's own kind.
  f.Range().Plan().SetSweepType(kSweepLog);
  EXPECT_FALSE(t.Settings().Transform);
  EXPECT_EQ(t.GetXAxisKind(), kSweepLog);
}

TEST(TraceObject, PointCountChangesEraseMemoriesThatNoLongerFit) {
  TraceFixture f(201);
  TTrace& t = f.Trace();
  t.Memories().SetStackMemory(true);
  t.Memories().Memorize();
  t.Memories().Memorize();
  t.Memories().SetDataMath(kMathDivide);
  t.SetTraceDisplay(kDisplayMemory);
  // Both memories hold 201 points and cannot be paired with 401, so they go, and the math and the
  // memory display that relied on them go off with them.
  f.Range().Plan().SetPoints(401);
  EXPECT_EQ(t.Memories().MemoryCount(), 0);
  EXPECT_EQ(t.Settings().DataMath, kMathOff);
  EXPECT_EQ(t.Settings().TraceDisplay, kDisplayOff);
  EXPECT_EQ(t.GetDisplayData().size(), 401u);
  // No point of the new sweep has arrived yet, so there is no last updated one.
  EXPECT_EQ(t.GetLastUpdatedPoint(), -1);
}

}  // namespace
}  // namespace orbel
