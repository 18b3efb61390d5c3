// SELected:LIMit and RLIMit: tables written as arrays and read back over SCPI on the same
// session, refused arrays that keep the table and its results, the reports against the SCPI
// point report, the display and offset settings.
#include "automation/calculate/limit_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "automation/data_conversions.h"
#include "automation/variant_to_double_vector.h"
#include "calculate_tree.h"
#include "platform/com/safe_array.h"
#include "scpi/command_cases.h"
#include "support/remote_clients/reply_values.h"
#include "trace/limits/trace_limits.h"

namespace orbel::automation::test {
namespace limit_objects_test {
namespace {

using orbel::test::ScpiReal;
using orbel::test::ScpiReals;
using orbel::test::JoinReals;

// Covers the limit and ripple tests of the active trace: their tables, results, reports, display
// and offsets. The fixture feeds chosen dB values into the channel and sets up a limit table and a
// ripple table that both fail, so a refused put can be shown to keep the table and its result.
// Tables go in as automation arrays and are compared with what SCPI returns for them. Helpers
// build arrays that are refused for their shape or element type, and this one turns a returned
// array back into numbers for comparison.
std::vector<double> Doubles(const com::Variant& v) {
  std::vector<double> out;
  VariantToDoubleVector(v, out);
  return out;
}

// Each pair is a lower bound and a count. The array has the right element type but two dimensions,
// so it is refused with 220 for its shape, before the contents could count as invalid limit data.
com::Variant Matrix(std::uint32_t rows, std::uint32_t columns) {
  auto array = com::SafeArray::Create(com::VT_R8, {{0, rows}, {0, columns}});
  return com::Variant::Array(std::make_shared<const com::SafeArray>(std::move(*array)));
}

// Six elements, as many as a one-segment table needs: 1, 1, the text "three", then 2e9 three
// times. The length and the leading count fit, leaving the text as the reason for the type
// mismatch.
com::Variant WithText() {
  auto array = com::SafeArray::Create(com::VT_VARIANT, {{0, 6}});
  for (std::int32_t i = 0; i < 6; ++i) {
    const std::int32_t at[] = {i};
    EXPECT_EQ(array->PutElement(at, i == 2 ? Str("three") : com::Variant::R8(i == 0 ? 1 : i == 1 ? 1 : 2e9)), com::S_OK);
  }
  return com::Variant::Array(std::make_shared<const com::SafeArray>(std::move(*array)));
}

// Eleven points in dB, rising in steps of 4 to 0 in the middle. On the sweep from 1 to 2 GHz,
// point k lies at 1 GHz plus k times 0.1 GHz, so the peak is at 1.5 GHz.
const std::vector<double> kTriangle = {-20, -16, -12, -8, -4, 0, -4, -8, -12, -16, -20};
// A table is a segment count and then five numbers for each segment: type, begin and end stimulus,
// begin and end amplitude. Type 1 is an upper limit and type 2 a lower one. Here one upper limit
// of -5 dB is exceeded by the values -4, 0 and -4.
const std::vector<double> kFailingTable = {1, 1, 1e9, 2e9, -5, -5};  // points 4, 5, 6 fail
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class LimitMembersTest : public CalculateTree {
protected:
  // Each dB value becomes a real amplitude with a zero imaginary part: -20 gives 10 to the power
  // -1, or 0.1. NaN is passed on unchanged, so a test can place an invalid point.
  void SetDb(const std::vector<double>& db) {
    std::vector<double> values;
    for (double v : db) values.insert(values.end(), {std::isnan(v) ? v : std::pow(10.0, v / 20.0), 0.0});
    SetS(0, 0, 0, values);
  }
  // A failing table under test on a triangle: the state refused puts must keep.
  void Reset() {
    SetDb(kTriangle);
    // The ripple band runs from 1 to 1.5 GHz, where the triangle climbs from -20 to 0 dB. That is
    // 20 dB against 3 allowed, so the ripple test fails as well.
    ASSERT_EQ(Ask("CALC1:LIM:DATA " + JoinReals(kFailingTable) + ";:CALC1:LIM ON;:CALC1:RLIM:DATA 1,1,1e9,1.5e9,3;"
                  ":CALC1:RLIM ON;:SYST:ERR?"),
              "0,\"No error\"");
  }
  com::ComPtr<ISCPI_CALCulate_SELected_LIMit> Limit() {
    return Child<ISCPI_CALCulate_SELected_LIMit>([&](auto** r) { return Selected(1)->get_LIMit(r); });
  }
  com::ComPtr<ISCPI_CALCulate_SELected_RLIMit> Ripple() {
    return Child<ISCPI_CALCulate_SELected_RLIMit>([&](auto** r) { return Selected(1)->get_RLIMit(r); });
  }
  RowCheck LimitListIs(std::vector<double> list) {
    return [this, list](const com::Variant&) { EXPECT_EQ(Ask("CALC1:LIM:DATA?"), ScpiReals(list)); };
  }
  // Asks for the table, the verdict and the number of failed points together, so a put that kept
  // the table but cleared its results would also be caught.
  RowCheck LimitKept() {
    return [this](const com::Variant&) {
      EXPECT_EQ(Ask("CALC1:LIM:DATA?;FAIL?;REP:POIN?"), ScpiReals(kFailingTable) + ";1;3");
    };
  }
  RowCheck RippleListIs(std::string reply) {
    return [this, reply](const com::Variant&) { EXPECT_EQ(Ask("CALC1:RLIM:DATA?"), reply); };
  }
};

TEST_F(LimitMembersTest, LimitTablesWrittenAsArraysReadBackOverScpi) {
  // One hundred segments, 501 numbers in all. Segment i begins at 1 GHz plus i MHz and is 0.5 MHz
  // wide, so no two overlap and a lost or swapped segment shows in the reply.
  std::vector<double> large{100};
  for (int i = 0; i < 100; ++i) large.insert(large.end(), {1, 1e9 + 1e6 * i, 1e9 + 1e6 * i + 5e5, 10, 10});
  const RowCheck kept = LimitKept();
  // The length must be 1 plus 5 times the count: a count of 1 takes six numbers, and seven are
  // refused. Fractions are cut toward zero, so 1.7 is type 1 and -0.5 is type 0. One bad segment
  // refuses the whole table, as the type 9 after a good first segment shows.
  const std::vector<MemberRow> rows = {
      Writes("DATA", DoublesToVariant(std::vector<double>{0}), LimitListIs({0})),
      Writes("DATA", DoublesToVariant(std::vector<double>{1, 1, 1e9, 2e9, -3, -3}), LimitListIs({1, 1, 1e9, 2e9, -3, -3})),
      // codes and counts compared as reals, their integer parts used
      Writes("DATA", DoublesToVariant(std::vector<double>{2, 1.7, 1e9, 2e9, -3, -3, -0.5, 1e9, 2e9, 0, 0}),
             LimitListIs({2, 1, 1e9, 2e9, -3, -3, 0, 1e9, 2e9, 0, 0})),
      Writes("DATA", DoublesToVariant(std::vector<double>{1.9, 2, 1e9, 2e9, -3, -3}), LimitListIs({1, 2, 1e9, 2e9, -3, -3})),
      // a begin above its end leaves both at the end; stimuli keep 9 significant digits
      Writes("DATA", DoublesToVariant(std::vector<double>{1, 2, 1.8e9, 1.2e9, 4, 5}), LimitListIs({1, 2, 1.2e9, 1.2e9, 4, 5})),
      Writes("DATA", DoublesToVariant(std::vector<double>{1, 3, 1.0000000004e9, 1.5e9, -1, 1}),
             LimitListIs({1, 3, 1e9, 1.5e9, -1, 1})),
      Writes("DATA", DoublesToVariant(large), LimitListIs(large)),
      Refuses(Call::Put, "DATA", {DoublesToVariant(std::vector<double>{2, 1, 1e9, 2e9, -3, -3, 9, 1e9, 2e9, 0, 0})}, 214,
              u"Invalid limit data", kept),
      Refuses(Call::Put, "DATA", {DoublesToVariant(std::vector<double>{kNan, 1, 1e9, 2e9, -3, -3})}, 214,
              u"Invalid limit data", kept),
      Refuses(Call::Put, "DATA", {DoublesToVariant(std::vector<double>{1e43, 1, 1e9, 2e9, -3, -3})}, 214,
              u"Invalid limit data", kept),
      Refuses(Call::Put, "DATA", {DoublesToVariant(std::vector<double>{1, kInf, 1e9, 2e9, -3, -3})}, 214,
              u"Invalid limit data", kept),
      Refuses(Call::Put, "DATA", {DoublesToVariant(std::vector<double>{1, 1e300, 1e9, 2e9, -3, -3})}, 214,
              u"Invalid limit data", kept),
      Refuses(Call::Put, "DATA", {DoublesToVariant(std::vector<double>{})}, 214, u"Invalid limit data", kept),
      Refuses(Call::Put, "DATA", {DoublesToVariant(std::vector<double>{1, 1, 1e9, 2e9, -3, -3, 0})}, 214,
              u"Invalid limit data", kept),
      Refuses(Call::Put, "DATA", {Matrix(2, 6)}, 220, u"Parameter error", kept),
      Refuses(Call::Put, "DATA", {WithText()}, 0, u"Type mismatch", kept),
      ReadsAs("DATA", [](const com::Variant& v) { EXPECT_EQ(Doubles(v), kFailingTable); }),
      Reads("FAIL", Flag(1)),
      Reads("STATe", Flag(1)),
      Writes("STATe", Flag(0), [this](auto&) { EXPECT_EQ(Ask("CALC1:LIM?;LIM:FAIL?"), "0;1") << "FAIL keeps the last result"; }),
  };
  RunMemberRows(*Limit().Get(), ISCPI_CALCulate_SELected_LIMit::kInfo, rows, [&] { Reset(); });
}

TEST_F(LimitMembersTest, AnAcceptedPutIsOneChangeAndARefusedOneNone) {
  Reset();
  int changes = 0;
  TLimitLine& line = Trace(0, 0).Limits().GetLimitLine();
  // The installed callback is kept and called from the replacement, so counting does not stop the
  // work it normally does on a change.
  const auto rerun = line.OnChange;
  line.OnChange = [&] {
    ++changes;
    rerun();
  };
  // Two segments are written in one put, which must raise one change and not one for each segment.
  EXPECT_EQ(Limit()->put_DATA(DoublesToVariant(std::vector<double>{2, 1, 1e9, 2e9, -5, -5, 2, 1e9, 2e9, -15, -15})),
            com::S_OK);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Limit()->put_DATA(DoublesToVariant(std::vector<double>{1, 9, 1e9, 2e9, -5, -5})), Fails(214));
  EXPECT_EQ(changes, 1);
  // The counting callback refers to local variables of this test, so it must be gone before they
  // are. The checks above use EXPECT, which does not return early, so this line is reached even
  // when one fails.
  line.OnChange = rerun;
}

// The reports read the same results as the SCPI report; a point two segments fail is listed
// once, as POINts counts it.
TEST_F(LimitMembersTest, ReportsAgreeWithTheScpiReport) {
  std::vector<double> withNan = kTriangle;
  withNan[2] = kNan;
  const struct {
    const char* name;
    // A reference, so the data sets must outlive the table; both are declared before it.
    const std::vector<double>& db;
    bool powerSweep;
    std::vector<double> table;
    // In the power sweep the eleven points run from -20 to 0 dBm in steps of 2. The values -4 and
    // 0 dB therefore lie at -12 and -10 dBm, and the next -4, at -8 dBm, is outside the segment.
    // With the lower limit of -17 dB, only the last value, -20 at 0 dBm, fails.
    std::vector<double> failed;  // the stimuli DATA gives
  } rows[] = {
      {"a NaN point fails", withNan, false, {1, 2, 1e9, 2e9, -100, -100}, {1.2e9}},
      {"a segment ending on the last point", kTriangle, false, {1, 2, 1.5e9, 2e9, -17, -17}, {2e9}},
      {"two overlapping segments", kTriangle, false, {2, 1, 1e9, 2e9, -5, -5, 1, 1.4e9, 1.6e9, -6, -6}, {1.4e9, 1.5e9, 1.6e9}},
      {"power sweep, negative stimuli", kTriangle, true, {1, 1, -20, -10, -5, -5}, {-12, -10}},
      {"power sweep, a segment ending at 0 dBm", kTriangle, true, {1, 2, -4, 0, -17, -17}, {0}},
  };
  const auto report = [&] {
    return Child<ISCPI_CALCulate_SELected_LIMit_REPort>([&](auto** r) { return Limit()->get_REPort(r); });
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The sweep type is set for each row, because a power sweep would otherwise carry over to the
    // next one.
    ASSERT_EQ(Ask(r.powerSweep ? "SENS1:SWE:TYPE POW;:SOUR1:POW:STAR -20;STOP 0;:SYST:ERR?" : "SENS1:SWE:TYPE LIN;:SYST:ERR?"),
              "0,\"No error\"");
    SetDb(r.db);
    ASSERT_EQ(Limit()->put_DATA(DoublesToVariant(r.table)), com::S_OK);
    ASSERT_EQ(Limit()->put_STATe(1), com::S_OK);
    com::Variant all, data;
    // Starts at -1, which no count can be, so a getter that succeeds without writing its result is
    // noticed.
    std::int32_t points = -1;
    ASSERT_EQ(report()->get_ALL(&all), com::S_OK);
    ASSERT_EQ(report()->get_DATA(&data), com::S_OK);
    ASSERT_EQ(report()->get_POINts(&points), com::S_OK);
    EXPECT_EQ(ScpiReals(Doubles(all)), Ask("CALC1:LIM:REP:ALL?"));
    const std::vector<double> failed = Doubles(data);
    ASSERT_EQ(failed.size(), r.failed.size());
    // The tolerance scales with the stimulus, about 1400 Hz at 1.4 GHz. The small fixed part is
    // needed for the stimulus 0 dBm, where the relative part is 0.
    for (std::size_t i = 0; i < failed.size(); ++i) EXPECT_NEAR(failed[i], r.failed[i], 1e-6 * std::fabs(r.failed[i]) + 1e-9);
    EXPECT_EQ(points, static_cast<std::int32_t>(r.failed.size()));
    EXPECT_EQ(Ask("CALC1:LIM:REP:POIN?"), std::to_string(r.failed.size()));
    ASSERT_EQ(Limit()->put_STATe(0), com::S_OK);
  }
}

TEST_F(LimitMembersTest, DisplayAndOffsets) {
  Reset();
  // The display rows start with the line hidden: the write then shows a real change, and the read
  // must give 0.
  const auto display = Child<ISCPI_CALCulate_SELected_LIMit_DISPlay>([&](auto** r) { return Limit()->get_DISPlay(r); });
  const auto offset = Child<ISCPI_CALCulate_SELected_LIMit_OFFSet>([&](auto** r) { return Limit()->get_OFFSet(r); });
  RunMemberRows(*display.Get(), ISCPI_CALCulate_SELected_LIMit_DISPlay::kInfo,
                std::vector<MemberRow>{Writes("STATe", Flag(-1), [this](auto&) { EXPECT_EQ(Ask("CALC1:LIM:DISP?"), "1"); }),
                                       Reads("STATe", Flag(0))},
                [&] { Trace(0, 0).Limits().GetLimitLine().SetShowLimit(false); });
  RunMemberRows(*offset.Get(), ISCPI_CALCulate_SELected_LIMit_OFFSet::kInfo,
                std::vector<MemberRow>{
                    Writes("STIMulus", R8(1e6), [this](auto&) { EXPECT_EQ(Ask("CALC1:LIM:OFFS:STIM?"), ScpiReal(1e6)); }),
                    Writes("AMPLitude", R8(2), [this](auto&) { EXPECT_EQ(Ask("CALC1:LIM:OFFS:AMPL?"), ScpiReal(2)); }),
                    Runs("MARKer", {}, [this](auto&) { EXPECT_EQ(Ask("CALC1:LIM:OFFS:AMPL?"), ScpiReal(-4)); }),
                },
                [&] {
                  // Marker 1 is placed at 1.4 GHz, where the triangle is -4 dB, and the MARKer
                  // member takes that value as the amplitude offset. Both offsets return to 0
                  // first, so the -4 cannot come from an earlier row.
                  ASSERT_EQ(Ask("CALC1:LIM:OFFS:STIM 0;AMPL 0;:CALC1:MARK1 ON;:CALC1:MARK1:X 1.4E9;:SYST:ERR?"),
                            "0,\"No error\"");
                });
}

TEST_F(LimitMembersTest, RippleTablesBandsAndReport) {
  std::string twelveReply = ScpiReal(12);
  // A ripple table is a band count and then four numbers for each band: type, begin, end and
  // allowed ripple. Twelve bands are the most it takes, so thirteen well-formed ones are refused
  // for their number alone.
  std::vector<double> twelve{12}, thirteen{13};
  for (int i = 0; i < 12; ++i) {
    twelve.insert(twelve.end(), {1, 1e9, 2e9, 1});
    twelveReply += "," + ScpiReals({1, 1e9, 2e9, 1});
  }
  for (int i = 0; i < 13; ++i) thirteen.insert(thirteen.end(), {1, 1e9, 2e9, 1});
  const std::string before = ScpiReals({1, 1, 1e9, 1.5e9, 3});
  const RowCheck kept = [this, before](const com::Variant&) { EXPECT_EQ(Ask("CALC1:RLIM:DATA?;FAIL?"), before + ";1"); };
  // As with limits, a begin above its end moves down to the end: 1.8 and 1.2 GHz become 1.2 and
  // 1.2. Type 2, valid for a limit segment, is refused here, and a count of 1 with four numbers
  // instead of five is too short.
  const std::vector<MemberRow> rows = {
      Writes("DATA", DoublesToVariant(twelve), RippleListIs(twelveReply)),
      Writes("DATA", DoublesToVariant(std::vector<double>{1, 0, 1.8e9, 1.2e9, 0.5}), RippleListIs(ScpiReals({1, 0, 1.2e9, 1.2e9, 0.5}))),
      Writes("DATA", DoublesToVariant(std::vector<double>{0}), RippleListIs(ScpiReal(0))),
      Refuses(Call::Put, "DATA", {DoublesToVariant(thirteen)}, 214, u"Invalid limit data", kept),
      Refuses(Call::Put, "DATA", {DoublesToVariant(std::vector<double>{kNan, 1, 1e9, 2e9, 1})}, 214, u"Invalid limit data", kept),
      Refuses(Call::Put, "DATA", {DoublesToVariant(std::vector<double>{1e43, 1, 1e9, 2e9, 1})}, 214, u"Invalid limit data", kept),
      Refuses(Call::Put, "DATA", {DoublesToVariant(std::vector<double>{1, 2, 1e9, 2e9, 1})}, 214, u"Invalid limit data", kept),
      Refuses(Call::Put, "DATA", {DoublesToVariant(std::vector<double>{1, 1, 1e9, 2e9})}, 214, u"Invalid limit data", kept),
      Refuses(Call::Put, "DATA", {Matrix(2, 5)}, 220, u"Parameter error", kept),
      Reads("FAIL", Flag(1)),
      Reads("STATe", Flag(1)),
      Writes("STATe", Flag(0), [this](auto&) { EXPECT_EQ(Ask("CALC1:RLIM?;RLIM:FAIL?"), "0;1"); }),
  };
  RunMemberRows(*Ripple().Get(), ISCPI_CALCulate_SELected_RLIMit::kInfo, rows, [&] { Reset(); });

  const auto display = Child<ISCPI_CALCulate_SELected_RLIMit_DISPlay>([&](auto** r) { return Ripple()->get_DISPlay(r); });
  const auto selected = [this](const char* want) {
    return [this, want](const com::Variant&) { EXPECT_EQ(Ask("CALC1:RLIM:DISP:SEL?"), want); };
  };
  // The selected band is clamped to 1 to 12, so the smallest integer gives 1 and the largest 12.
  // An unknown value mode is refused instead and leaves ABS in place. The reset selects band 3,
  // which the read row expects.
  RunMemberRows(*display.Get(), ISCPI_CALCulate_SELected_RLIMit_DISPlay::kInfo,
                std::vector<MemberRow>{
                    Writes("SELect", I4(std::numeric_limits<std::int32_t>::min()), selected("1")),
                    Writes("SELect", I4(0), selected("1")),
                    Writes("SELect", I4(5), selected("5")),
                    Writes("SELect", I4(std::numeric_limits<std::int32_t>::max()), selected("12")),
                    Reads("SELect", I4(3)),
                    Writes("LINE", Flag(1), [this](auto&) { EXPECT_EQ(Ask("CALC1:RLIM:DISP:LINE?"), "1"); }),
                    Writes("Value", Str("mar"), [this](auto&) { EXPECT_EQ(Ask("CALC1:RLIM:DISP:VAL?"), "MAR"); }),
                    Reads("Value", Str("ABS")),
                    Refuses(Call::Put, "Value", {Str("LOUD")}, 220, u"Parameter error",
                            [this](auto&) { EXPECT_EQ(Ask("CALC1:RLIM:DISP:VAL?"), "ABS"); }),
                },
                [&] { ASSERT_EQ(Ask("CALC1:RLIM:DISP:SEL 3;LINE OFF;VAL ABS;:SYST:ERR?"), "0,\"No error\""); });

  // 0.5 dB of ripple in band 1 against 0.4 allowed; band 2 off
  SetDb({-10, -10.2, -10.5, -10.1, -20, -30, -9, -10.2, -9.6, -9.4, -9.9});
  // Band 1 covers the first four points, from -10 down to -10.5 dB. Band 2 covers -20 and -30, a
  // 10 dB step that would fail its limit of 1 if the band were on, so its absence from the report
  // shows that type 0 is skipped.
  ASSERT_EQ(Ripple()->put_DATA(DoublesToVariant(std::vector<double>{2, 1, 1e9, 1.3e9, 0.4, 0, 1.4e9, 1.5e9, 1})), com::S_OK);
  ASSERT_EQ(Ripple()->put_STATe(1), com::S_OK);
  const auto report = Child<ISCPI_CALCulate_SELected_RLIMit_REPort>([&](auto** r) { return Ripple()->get_REPort(r); });
  com::Variant data;
  ASSERT_EQ(report->get_DATA(&data), com::S_OK);
  const std::vector<double> got = Doubles(data);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(got[1], 1);
  // The dB values were turned into amplitudes and back, so the ripple is compared with a small
  // tolerance, while the whole numbers around it must match exactly.
  EXPECT_NEAR(got[2], 0.5, 1e-9);
  EXPECT_EQ(got[3], 1);
  EXPECT_EQ(ScpiReals(got), Ask("CALC1:RLIM:REP?"));
}

}  // namespace
}  // namespace limit_objects_test
}  // namespace orbel::automation::test
