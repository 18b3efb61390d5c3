// SELected:TRANsform:TIME and FILTer:GATE:TIME: windows clamped against the alias-free range,
// the Kaiser beta against the impulse width and rise time, specifier texts, the low-pass grid.
#include "automation/calculate/time_domain_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calculate_tree.h"
#include "model/plan/model_limits.h"
#include "scpi/command_cases.h"

namespace orbel::automation::test {
namespace time_domain_objects_test {
namespace {

// Written to a window member in the rows below, where the window is then expected to stay at
// Reset's -10 ns to 10 ns.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Each write goes through the automation node and is then checked over SCPI, so a row passes only
// if both interfaces see the same trace settings.
class TimeDomainMembersTest : public CalculateTree {
protected:
  // 201 points over 1 GHz, round trip, seconds: R = 200 ns.
  void Reset() {
    // The alias-free range follows from the sweep: 200 intervals over 1 GHz are 5 MHz each, and 1
    // / 5 MHz is the 200 ns at which the rows expect clamping.
    Range(0).Plan().SetPoints(201);
    Range(0).Plan().SetStartFrequency(1e9);
    Range(0).Plan().SetStopFrequency(2e9);
    // None of the commands before the last one replies, so the whole answer is the error query's
    // text, and an error raised by an earlier command shows up here. The window is written after
    // the sweep, the unit and the reflection type, because its values are meant in those terms.
    ASSERT_EQ(Ask("CALC1:TRAN:TIME BPAS;:CALC1:TRAN:TIME:UNIT SEC;REFL:TYPE RTR;:CALC1:TRAN:TIME:STAR -1E-8;STOP 1E-8;"
                  ":CALC1:TRAN:TIME:KBES 6;:CALC1:FILT:TIME:STAR -1E-8;STOP 1E-8;:CALC1:FILT:TIME:SHAP NORM;"
                  ":CALC1:FILT:TIME:TYPE BPAS;STAT OFF;:CALC1:TRAN:TIME:STAT OFF;:SYST:ERR?"),
              "0,\"No error\"");
  }
  // The window read over SCPI: `branch` is "TRAN" or "FILT".
  RowCheck Window(std::string branch, double start, double stop) {
    // The branch and limits are captured by value because the row runs after this function has
    // returned. The tolerance of 1e-15 s is tiny beside windows of tens of nanoseconds, yet leaves
    // room for rounding in the text reply.
    return [this, branch, start, stop](const com::Variant&) {
      EXPECT_NEAR(std::stod(Ask("CALC1:" + branch + ":TIME:STAR?")), start, 1e-15);
      EXPECT_NEAR(std::stod(Ask("CALC1:" + branch + ":TIME:STOP?")), stop, 1e-15);
    };
  }
  RowCheck Replies(const char* query, std::string want) {
    // Only the query's pointer is captured, so the text must outlive the row; the callers pass
    // string literals. Queries joined in one message come back joined too, as in "LPAS;IMP".
    return [this, query, want](const com::Variant&) { EXPECT_EQ(Ask(query), want); };
  }
  com::ComPtr<ISCPI_CALCulate_SELected_TRANsform_TIME> Transform() {
    // The automation tree counts channels from 1 and the model from 0, so Selected(1) and Range(0)
    // are the same channel. The parent node is held in a local while the child is fetched from it.
    const auto node = Child<ISCPI_CALCulate_SELected_TRANsform>([&](auto** r) { return Selected(1)->get_TRANsform(r); });
    return Child<ISCPI_CALCulate_SELected_TRANsform_TIME>([&](auto** r) { return node->get_TIME(r); });
  }
  com::ComPtr<ISCPI_CALCulate_SELected_FILTer_GATE_TIME> Gate() {
    const auto filter = Child<ISCPI_CALCulate_SELected_FILTer>([&](auto** r) { return Selected(1)->get_FILTer(r); });
    const auto gate = Child<ISCPI_CALCulate_SELected_FILTer_GATE>([&](auto** r) { return filter->get_GATE(r); });
    return Child<ISCPI_CALCulate_SELected_FILTer_GATE_TIME>([&](auto** r) { return gate->get_TIME(r); });
  }
};

TEST_F(TimeDomainMembersTest, TransformSettingsReachTheTrace) {
  const std::string window = "TRAN";
  const char* beta = "CALC1:TRAN:TIME:KBES?";
  // Each expectation starts from Reset's window of -10 ns to 10 ns. A start of -1 s is clamped to
  // -200 ns and leaves the stop at 10 ns; a span of 1 s would reach half a second to each side and
  // is clamped at both ends; a centre of 150 ns keeps the 20 ns span and gives 140 ns to 160 ns.
  // Beta is held between 0 and 13. Choosing the step stimulus also switches the type to low-pass,
  // and unknown type or unit texts raise no error.
  const std::vector<MemberRow> rows = {
      Writes("STARt", R8(-1), Window(window, -200e-9, 10e-9)),
      Writes("STOP", R8(1), Window(window, -10e-9, 200e-9)),
      Writes("SPAN", R8(1), Window(window, -200e-9, 200e-9)),
      Writes("CENTer", R8(150e-9), Window(window, 140e-9, 160e-9)),
      Writes("STARt", R8(kNan), Window(window, -10e-9, 10e-9)),
      Reads("SPAN", R8(20e-9)),
      Writes("KBESsel", R8(20), Replies(beta, orbel::test::ScpiReal(13))),
      Writes("KBESsel", R8(-1), Replies(beta, orbel::test::ScpiReal(0))),
      Reads("KBESsel", R8(6)),
      Writes("TYPE", Str("lpass"), Replies("CALC1:TRAN:TIME?;:CALC1:TRAN:TIME:STIM?", "LPAS;IMP")),
      Writes("STIMulus", Str("IMP"), Replies("CALC1:TRAN:TIME?", "BPAS")),
      Writes("STIMulus", Str("step"), Replies("CALC1:TRAN:TIME?;:CALC1:TRAN:TIME:STIM?", "LPAS;STEP")),
      Writes("TYPE", Str("nothing"), Replies("CALC1:TRAN:TIME?", "BPAS")),
      Writes("UNIT", Str("seconds"), Replies("CALC1:TRAN:TIME:UNIT?", "SEC")),
      Writes("UNIT", Str("Meters"), Replies("CALC1:TRAN:TIME:UNIT?", "MET")),
      Writes("UNIT", Str("inch"), Replies("CALC1:TRAN:TIME:UNIT?", "SEC")),
      Reads("TYPE", Str("BPAS")),
      Reads("STIMulus", Str("IMP")),
      Reads("UNIT", Str("SEC")),
      Writes("STATe", Flag(1), Replies("CALC1:TRAN:TIME:STAT?", "1")),
  };
  // Reset is passed on rather than called once, because the rows change settings that later rows
  // expect at their starting values, such as the 20 ns span.
  RunMemberRows(*Transform().Get(), ISCPI_CALCulate_SELected_TRANsform_TIME::kInfo, rows, [&] { Reset(); });
}

TEST_F(TimeDomainMembersTest, ImpulseWidthAndRiseTimeAreTheBetaUnderOtherNames) {
  const auto transform = Transform();
  const auto impulse = Child<ISCPI_CALCulate_SELected_TRANsform_TIME_IMPulse>([&](auto** r) { return transform->get_IMPulse(r); });
  const auto step = Child<ISCPI_CALCulate_SELected_TRANsform_TIME_STEP>([&](auto** r) { return transform->get_STEP(r); });
  const auto reflection =
      Child<ISCPI_CALCulate_SELected_TRANsform_TIME_REFLection>([&](auto** r) { return transform->get_REFLection(r); });
  const char* beta = "CALC1:TRAN:TIME:KBES?";
  // A width far beyond what the sweep can give ends at the upper beta limit of 13, and a negative
  // one at 0, so a wider impulse means a larger beta.
  RunMemberRows(*impulse.Get(), ISCPI_CALCulate_SELected_TRANsform_TIME_IMPulse::kInfo,
                std::vector<MemberRow>{Writes("WIDTh", R8(1e43), Replies(beta, orbel::test::ScpiReal(13))),
                                       Writes("WIDTh", R8(-1e43), Replies(beta, orbel::test::ScpiReal(0)))},
                [&] { Reset(); });
  // The rise time is clamped through the same beta, so the two extremes end at 13 and 0 here as
  // well.
  RunMemberRows(*step.Get(), ISCPI_CALCulate_SELected_TRANsform_TIME_STEP::kInfo,
                std::vector<MemberRow>{Writes("RTIMe", R8(1e43), Replies(beta, orbel::test::ScpiReal(13))),
                                       Writes("RTIMe", R8(-1e43), Replies(beta, orbel::test::ScpiReal(0)))},
                [&] { Reset(); });
  Reset();
  // The two start values differ, so the equality below cannot hold merely because neither getter
  // wrote its result.
  double width = 0, rise = 1;
  ASSERT_EQ(impulse->get_WIDTh(&width), com::S_OK);
  ASSERT_EQ(step->get_RTIMe(&rise), com::S_OK);
  EXPECT_GT(width, 0);
  // Compared exactly, not within a tolerance: at one beta and one sweep both members have to
  // answer the same number.
  EXPECT_EQ(width, rise);
  // Texts are taken in lower case, and an unknown one raises no error but reads back as RTR.
  RunMemberRows(*reflection.Get(), ISCPI_CALCulate_SELected_TRANsform_TIME_REFLection::kInfo,
                std::vector<MemberRow>{Writes("TYPE", Str("oway"), Replies("CALC1:TRAN:TIME:REFL:TYPE?", "OWAY")),
                                       Writes("TYPE", Str("sideways"), Replies("CALC1:TRAN:TIME:REFL:TYPE?", "RTR")),
                                       Reads("TYPE", Str("RTR"))},
                [&] { Reset(); });
}

TEST_F(TimeDomainMembersTest, LowPassGridOnTheChannelsSweep) {
  const ModelLimits m = CurrentModelLimits();
  // A low-pass grid starts at stop / points, so n points need a stop of at least n times the
  // lowest frequency. With limits in a ratio of 1000.5, for example, 1001 points would need a stop
  // above the highest frequency, and no grid fits.
  const int tooMany = static_cast<int>(std::floor(m.maxFrequency / m.minFrequency)) + 1;
  // The count must itself be allowed by the model, so that the refusal below comes from the
  // frequencies and not from the number of points.
  ASSERT_LE(tooMany, m.maxPoints);
  Range(0).Plan().SetPoints(101);
  Range(0).Plan().SetStartFrequency(1e9);
  Range(0).Plan().SetStopFrequency(1.01e9);
  // The stop is kept and the start moves to stop / points: 1.01 GHz / 101 is 10 MHz, which makes
  // every point a multiple of the first.
  ASSERT_EQ(Transform()->LPFRequency(), com::S_OK);
  EXPECT_DOUBLE_EQ(Range(0).Plan().FrequencyStart, 10e6);
  EXPECT_DOUBLE_EQ(Range(0).Plan().FrequencyStop, 1.01e9);

  Range(0).Plan().SetPoints(tooMany);
  Range(0).Plan().SetStartFrequency(1e9);
  Range(0).Plan().SetStopFrequency(2e9);
  // Taken back from the plan instead of repeating the numbers above, so the comparison holds even
  // if the setters adjust what they are given.
  const double start = Range(0).Plan().FrequencyStart, stop = Range(0).Plan().FrequencyStop;
  // No reset function is passed: the sweep set up just above is the precondition of the refusal.
  RunMemberRows(*Transform().Get(), ISCPI_CALCulate_SELected_TRANsform_TIME::kInfo,
                std::vector<MemberRow>{Refuses(Call::Method, "LPFRequency", {}, 222, u"Data out of range",
                                               [&](auto&) {
                                                 // Both ends are compared, since a refused call must
                                                 // not leave the sweep half changed.
                                                 EXPECT_EQ(Range(0).Plan().FrequencyStart, start);
                                                 EXPECT_EQ(Range(0).Plan().FrequencyStop, stop);
                                               })});
}

TEST_F(TimeDomainMembersTest, GateSettingsAndRefusedSpecifiers) {
  const std::string window = "FILT";
  // The gate window clamps like the transform's, but its texts behave differently: an unknown type
  // or shape is refused with 219 or 218 and the old setting stays, where the transform's texts
  // raise nothing. The last row reads the state as 0 straight after a row that set it to 1, which
  // holds only because Reset runs in between.
  const std::vector<MemberRow> rows = {
      Writes("STARt", R8(-1), Window(window, -200e-9, 10e-9)),
      Writes("SPAN", R8(1), Window(window, -200e-9, 200e-9)),
      Writes("CENTer", R8(150e-9), Window(window, 140e-9, 160e-9)),
      Writes("STOP", R8(kNan), Window(window, -10e-9, 10e-9)),
      Reads("CENTer", R8(0)),
      Writes("TYPE", Str("notch"), Replies("CALC1:FILT:TIME:TYPE?", "NOTC")),
      Writes("SHAPe", Str("wide"), Replies("CALC1:FILT:TIME:SHAP?", "WIDE")),
      Refuses(Call::Put, "TYPE", {Str("LOW")}, 219, u"Invalid gating type specifier",
              Replies("CALC1:FILT:TIME:TYPE?", "BPAS")),
      Refuses(Call::Put, "SHAPe", {Str("ROUND")}, 218, u"Invalid gating shape specifier",
              Replies("CALC1:FILT:TIME:SHAP?", "NORM")),
      Reads("TYPE", Str("BPAS")),
      Reads("SHAPe", Str("NORM")),
      Writes("STATe", Flag(1), Replies("CALC1:FILT:TIME:STAT?", "1")),
      Reads("STATe", Flag(0)),
  };
  RunMemberRows(*Gate().Get(), ISCPI_CALCulate_SELected_FILTer_GATE_TIME::kInfo, rows, [&] { Reset(); });
}

}  // namespace
}  // namespace time_domain_objects_test
}  // namespace orbel::automation::test
