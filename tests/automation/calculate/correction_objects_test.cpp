// SELected:CORRection (EDELay, OFFSet, STATus) and SELected:CONVersion: values through the
// trace's own setters, read back over SCPI, and the correction indicator over installed tables.
#include "automation/calculate/correction_objects.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "calculate_tree.h"
#include "model/stages/correction_tables.h"

namespace orbel::automation::test {
namespace correction_objects_test {
namespace {

// Checks that correction and conversion settings made through automation arrive in the active
// trace of channel 1, and that the correction indicator follows the installed tables. The first
// test writes through the objects and asks for the same value over SCPI, its row tables running
// without a reset, so a later row relies on the value an earlier one stored. The second test works
// the other way: it changes the scan range directly and reads the indicator after selecting each
// trace.
class CorrectionMembersTest : public CalculateTree {
protected:
  // The check ignores the value the row hands it and asks over SCPI instead. It keeps only the
  // pointer to the query, so the query must outlive the rows, as a string literal does.
  RowCheck Replies(const char* query, std::string want) {
    return [this, query, want](const com::Variant&) { EXPECT_EQ(Ask(query), want); };
  }
  com::ComPtr<ISCPI_CALCulate_SELected_CORRection> Correction() {
    return Child<ISCPI_CALCulate_SELected_CORRection>([&](auto** r) { return Selected(1)->get_CORRection(r); });
  }
  std::string Status() {
    com::Bstr text;
    EXPECT_EQ(Correction()->get_STATus(&text), com::S_OK);
    return BstrToUtf8(text);
  }
};

TEST_F(CorrectionMembersTest, DelayOffsetAndConversionReachTheTrace) {
  const auto correction = Correction();
  const auto delay = Child<ISCPI_CALCulate_SELected_CORRection_EDELay>([&](auto** r) { return correction->get_EDELay(r); });
  const auto offset = Child<ISCPI_CALCulate_SELected_CORRection_OFFSet>([&](auto** r) { return correction->get_OFFSet(r); });
  const auto conversion = Child<ISCPI_CALCulate_SELected_CONVersion>([&](auto** r) { return Selected(1)->get_CONVersion(r); });
  const double nan = std::numeric_limits<double>::quiet_NaN();

  // Writing NaN succeeds but stores nothing, so the reply stays at the 1.5 ns of the first row.
  // The order matters: without that row there would be no known value to keep.
  const MemberRow delayRows[] = {
      Writes("TIME", R8(1.5e-9), Replies("CALC1:CORR:EDEL:TIME?", "+1.5000000000E-09")),
      Reads("TIME", R8(1.5e-9)),
      Writes("TIME", R8(nan), Replies("CALC1:CORR:EDEL:TIME?", "+1.5000000000E-09")),
  };
  RunMemberRows(*delay.Get(), ISCPI_CALCulate_SELected_CORRection_EDELay::kInfo, delayRows);

  // Phase is clamped rather than refused: -400 degrees becomes -360.
  const MemberRow offsetRows[] = {
      Writes("PHASe", R8(-400), Replies("CALC1:CORR:OFFS:PHAS?", "-3.6000000000E+02")),
      Writes("PHASe", R8(12.5), Replies("CALC1:CORR:OFFS:PHAS?", "+1.2500000000E+01")),
      Reads("PHASe", R8(12.5)),
  };
  RunMemberRows(*offset.Get(), ISCPI_CALCulate_SELected_CORRection_OFFSet::kInfo, offsetRows);

  // Names are taken in either case and read back in capitals. A refused name leaves YREF from the
  // second row in force. True may be written as -1 but reads as 1.
  const MemberRow conversionRows[] = {
      Writes("FUNCtion", Str("ztr"), Replies("CALC1:CONV:FUNC?", "ZTR")),
      Writes("FUNCtion", Str("YREF"), Replies("CALC1:CONV:FUNC?", "YREF")),
      Reads("FUNCtion", Str("YREF")),
      Refuses(Call::Put, "FUNCtion", {Str("ZT")}, 217, u"Invalid conversion specifier",
              Replies("CALC1:CONV:FUNC?", "YREF")),
      Refuses(Call::Put, "FUNCtion", {Str("")}, 217, u"Invalid conversion specifier",
              Replies("CALC1:CONV:FUNC?", "YREF")),
      Writes("STATe", Flag(-1), Replies("CALC1:CONV?", "1")),
      Reads("STATe", Flag(1)),
      Writes("STATe", Flag(0), Replies("CALC1:CONV?", "0")),
  };
  RunMemberRows(*conversion.Get(), ISCPI_CALCulate_SELected_CONVersion::kInfo, conversionRows);
}

// The indicator of the active trace: the SCPI query's texts, but the empty text where it
// answers "NONE"; a receiver trace follows the receiver table of its own kind.
TEST_F(CorrectionMembersTest, StatusFollowsTheTablesOfTheActiveTrace) {
  ASSERT_EQ(Ask("CALC1:PAR:COUN 3;:CALC1:PAR2:DEF S21;:CALC1:PAR3:DEF R1;:SYST:ERR?"), "0,\"No error\"");
  TScanRange& r = Range(0);
  // The indicator describes the active trace, so the trace is selected first; the error query in
  // the same message shows that the selection was accepted.
  const auto both = [&](const char* trace) {
    EXPECT_EQ(Ask(std::string("CALC1:PAR") + trace + ":SEL;:SYST:ERR?"), "0,\"No error\"");
    return Status();
  };
  EXPECT_EQ(both("2"), "");
  const int ports[2] = {0, 1};
  // The indices are receiver 1 and source 0, zero-based, so this table serves S21 alone. It is
  // built from the plan as it stands now; the later changes of the start frequency move the sweep
  // away from its calibration points.
  r.Corrections().SetCorrection(1, 0, std::make_unique<TCorrRange>(5, ports, r.Plan()));
  r.SetCorrectionEnabled(true);
  EXPECT_EQ(both("2"), "COR");
  EXPECT_EQ(both("1"), "") << "S11 has no table of its own";
  EXPECT_EQ(both("3"), "");
  // The receiver correction has its own table and its own switch, both for port index 0, which is
  // why R1 stayed empty while S21 already showed COR.
  r.Corrections().SetRefRcvCorrection(0, std::make_unique<TRcvCorrRange>(r.Plan()));
  r.SetRcvCorrEnabled(0, true);
  EXPECT_EQ(both("3"), "RC");
  r.Plan().SetStartFrequency(1.05e9, true);  // points between the calibration points
  EXPECT_EQ(both("2"), "C?");
  EXPECT_EQ(both("3"), "RC?");
  r.Plan().SetStartFrequency(0.5e9, true);  // points beyond them
  EXPECT_EQ(both("2"), "C!");
  EXPECT_EQ(both("3"), "RC!");
}

}  // namespace
}  // namespace correction_objects_test
}  // namespace orbel::automation::test
