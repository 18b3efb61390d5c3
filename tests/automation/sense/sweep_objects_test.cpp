// The SENSe sweep leaves through automation on the CALCulate suite's channels: the plan's
// settings read back over SCPI (and SCPI's settings through the members), the segment list in
// its three array shapes and its refusals, the frequency list and the receiver data as their
// SCPI queries give them, the checks of channels not in use and of a session without engine.
#include "automation/sense/sweep_objects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/plan/model_limits.h"
#include "platform/com/safe_array.h"
#include "sense_tree.h"

namespace orbel::automation::test {
namespace sense_sweep_test {
namespace {

using orbel::test::ScpiReal;

// n segments of 2 points each from 1 GHz on, 1 MHz apart, with the IFBW column.
std::vector<double> Segments(int n, int points = 2) {
  // Seven header numbers come first; the third switches the IFBW column on and the last is the
  // number of segments. Each segment then adds four numbers: start, stop, points and IFBW.
  // Segments(2, 5) therefore has 7 + 2 * 4 = 15 numbers.
  std::vector<double> list{5, 0, 1, 0, 0, 0, double(n)};
  // Each segment is 0.5 MHz wide, so the segments rise without overlapping: the second one runs
  // from 1.001 GHz to 1.0015 GHz.
  for (int i = 0; i < n; ++i) list.insert(list.end(), {1e9 + 1e6 * i, 1e9 + 1e6 * i + 5e5, double(points), 1000});
  return list;
}

using SenseSweepTest = SenseTree;

TEST_F(SenseSweepTest, SweepSettingsReachThePlanAndReadBack) {
  const auto sense = Sense(1);
  const auto sweep = Child<ISCPI_SENSe_SWEep>([&](auto** r) { return sense->get_SWEep(r); });
  // The type is taken in any case and read back in capitals. A refused type has its own code, 206,
  // and leaves LOG in place. LOG and the 21 points stay set for the frequency list checked further
  // down.
  const MemberRow sweepRows[] = {
      Writes("TYPE", Str("log"), Replies("SENS1:SWE:TYPE?", "LOG")),
      Reads("type", Str("LOG")),
      Refuses(Call::Put, "TYPE", {Str("CIRC")}, 206, u"Invalid sweep type specifier",
              Replies("SENS1:SWE:TYPE?", "LOG")),
      Writes("POINts", I4(21), Replies("SENS1:SWE:POIN?", "21")),
      Reads("POINts", I4(21)),
  };
  RunMemberRows(*sweep.Get(), ISCPI_SENSe_SWEep::kInfo, sweepRows);

  const auto frequency = Child<ISCPI_SENSe_FREQuency>([&](auto** r) { return sense->get_FREQuency(r); });
  const std::string edges = "SENS1:FREQ:STAR?;STOP?;CENT?;SPAN?";
  // The rows build on one another. Edges of 1.2 and 1.6 GHz give a centre of 1.4 and a span of 0.4
  // GHz. Moving the centre to 1.5 keeps that span, so the start becomes 1.3. Setting the span to
  // 0.2 keeps the centre, which gives 1.4 to 1.6 GHz. The CW write must leave these edges as they
  // are.
  const MemberRow frequencyRows[] = {
      Writes("STARt", R8(1.2e9), Replies("SENS1:FREQ:STAR?", ScpiReal(1.2e9))),
      Writes("STOP", R8(1.6e9),
             Replies(edges, ScpiReal(1.2e9) + ";" + ScpiReal(1.6e9) + ";" + ScpiReal(1.4e9) + ";" + ScpiReal(4e8))),
      Writes("CENTer", R8(1.5e9), Replies("SENS1:FREQ:STAR?", ScpiReal(1.3e9))),
      Writes("SPAN", R8(2e8), Replies(edges, ScpiReal(1.4e9) + ";" + ScpiReal(1.6e9) + ";" + ScpiReal(1.5e9) + ";" + ScpiReal(2e8))),
      Reads("STARt", R8(1.4e9)),
      Reads("STOP", R8(1.6e9)),
      Reads("CENTer", R8(1.5e9)),
      Reads("SPAN", R8(2e8)),
      Writes("CW", R8(1.25e9), Replies("SENS1:FREQ:CW?", ScpiReal(1.25e9))),
      Reads("CW", R8(1.25e9)),
      ReadsAs("DATA", GivesReply("SENS1:FREQ:DATA?")),
  };
  RunMemberRows(*frequency.Get(), ISCPI_SENSe_FREQuency::kInfo, frequencyRows);
  // Repeats the read through the typed getter and checks the numbers themselves: 21 points from
  // the POINts row, between the last edges of 1.4 and 1.6 GHz. The comparison allows for rounding,
  // as the points are computed.
  com::Variant list;
  ASSERT_EQ(frequency->get_DATA(&list), com::S_OK);
  const std::vector<double> points = NumbersOf(list);
  ASSERT_EQ(points.size(), 21u);
  EXPECT_DOUBLE_EQ(points.front(), 1.4e9);
  EXPECT_DOUBLE_EQ(points.back(), 1.6e9);

  const auto bandwidth = Child<ISCPI_SENSe_BANDwidth>([&](auto** r) { return sense->get_BANDwidth(r); });
  const MemberRow bandwidthRows[] = {
      Writes("RESolution", R8(1000), Replies("SENS1:BAND?", ScpiReal(1000))),
      Reads("RESolution", R8(1000)),
  };
  RunMemberRows(*bandwidth.Get(), ISCPI_SENSe_BANDwidth::kInfo, bandwidthRows);

  const auto average = Child<ISCPI_SENSe_AVERage>([&](auto** r) { return sense->get_AVERage(r); });
  // As with other switches, a number other than 0 counts as on, so 7 reads back as 1. For CLEar
  // the row asks only that the call succeeds.
  const MemberRow averageRows[] = {
      Writes("COUNt", I4(16), Replies("SENS1:AVER:COUN?", "16")),
      Reads("COUNt", I4(16)),
      Writes("STATe", Flag(-1), Replies("SENS1:AVER?", "1")),
      Writes("STATe", I4(7), Replies("SENS1:AVER?", "1")),
      Reads("STATe", Flag(1)),
      Writes("STATe", Flag(0), Replies("SENS1:AVER?", "0")),
      Runs("CLEar"),
  };
  RunMemberRows(*average.Get(), ISCPI_SENSe_AVERage::kInfo, averageRows);

  const auto point = Child<ISCPI_SENSe_SWEep_POINt>([&](auto** r) { return sweep->get_POINt(r); });
  const MemberRow pointRows[] = {
      Writes("TIME", R8(1e-3), Replies("SENS1:SWE:POIN:TIME?", ScpiReal(1e-3))),
      Reads("TIME", R8(1e-3)),
  };
  RunMemberRows(*point.Get(), ISCPI_SENSe_SWEep_POINt::kInfo, pointRows);

  const auto reverse = Child<ISCPI_SENSe_SWEep_REVerse>([&](auto** r) { return sweep->get_REVerse(r); });
  const MemberRow reverseRows[] = {
      Writes("STATe", Flag(-1), Replies("SENS1:SWE:REV?", "1")),
      Reads("STATe", Flag(1)),
  };
  RunMemberRows(*reverse.Get(), ISCPI_SENSe_SWEep_REVerse::kInfo, reverseRows);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// What SCPI sets, the members read, on the second channel in use.
TEST_F(SenseSweepTest, ScpiSettingsReadThroughTheMembers) {
  // POIN follows TYPE without a header because both lie below SENS2:SWE. The later commands start
  // with a colon to leave that node.
  ASSERT_EQ(Ask("SENS2:SWE:TYPE SEGM;POIN 31;:SENS2:BAND 300;:SENS2:AVER:COUN 4;:SENS2:AVER ON;*OPC?"), "1");
  const auto sense = Sense(2);
  const auto sweep = Child<ISCPI_SENSe_SWEep>([&](auto** r) { return sense->get_SWEep(r); });
  // The point count set for the channel reads as 31 even though the sweep type is SEGM.
  const MemberRow rows[] = {Reads("TYPE", Str("SEGM")), Reads("POINts", I4(31))};
  RunMemberRows(*sweep.Get(), ISCPI_SENSe_SWEep::kInfo, rows);
  const auto bandwidth = Child<ISCPI_SENSe_BANDwidth>([&](auto** r) { return sense->get_BANDwidth(r); });
  const MemberRow bandwidthRows[] = {Reads("RESolution", R8(300))};
  RunMemberRows(*bandwidth.Get(), ISCPI_SENSe_BANDwidth::kInfo, bandwidthRows);
  const auto average = Child<ISCPI_SENSe_AVERage>([&](auto** r) { return sense->get_AVERage(r); });
  const MemberRow averageRows[] = {Reads("COUNt", I4(4)), Reads("STATe", Flag(1))};
  RunMemberRows(*average.Get(), ISCPI_SENSe_AVERage::kInfo, averageRows);
}

TEST_F(SenseSweepTest, SegmentListInEveryShapeAndItsRefusals) {
  const auto segment = Child<ISCPI_SENSe_SEGMent>([&](auto** r) { return Sense(1)->get_SEGMent(r); });
  // One list is used throughout: it is written in each shape, put back by the reset, and its SCPI
  // form is the reply expected after every refusal.
  const std::vector<double> two = Segments(2, 5);
  const std::string twoReply = orbel::test::ScpiReals(two);
  std::vector<MemberRow> rows;
  for (const Shape shape : {Shape::Flat, Shape::OneRow, Shape::OneColumn})
    rows.push_back(Writes("DATA", Doubles(two, shape), Replies("SENS1:SEGM:DATA?", twoReply)));
  rows.push_back(ReadsAs("DATA", [&](const com::Variant& got) { EXPECT_EQ(NumbersOf(got), two); }));
  // Refused lists change neither the rows nor the column switches.
  const int capacity = CurrentModelLimits().maxPoints;
  // All column switches are off here, so each segment has three numbers. If the refused list were
  // taken over in part, the IFBW column would vanish from the reply. The other bad lists have one
  // segment too many, or end after two numbers.
  std::vector<double> noColumns{5, 0, 0, 0, 0, 0, 1, 1e9, 2e9, double(capacity + 1)};
  for (const std::vector<double>& bad : {Segments(kAutomationMaxSegments + 1, 1), noColumns, std::vector<double>{5, 0}})
    rows.push_back(Refuses(Call::Put, "DATA", {Doubles(bad)}, 215, u"Invalid segment data",
                           Replies("SENS1:SEGM:DATA?", twoReply)));
  // Text is not a list at all and is refused as a parameter, with 220 rather than 215.
  rows.push_back(Refuses(Call::Put, "DATA", {Str("5,0,0")}, 220, u"Parameter error", Replies("SENS1:SEGM:DATA?", twoReply)));
  // The reset sets the list directly in the plan, without the member under test, so each refusal
  // is compared with a full list of known content.
  RunMemberRows(*segment.Get(), ISCPI_SENSe_SEGMent::kInfo, rows, [&] { Range(0).Plan().SetSegmentDataList(two); });

  // The most segments the member takes.
  if (kAutomationMaxSegments <= capacity) {
    // With one point per segment the list needs kAutomationMaxSegments points in all, which is why
    // it is tried only if the model can hold that many. The count is read from the plan, to show
    // that no segment was dropped.
    const MemberRow most[] = {Writes("DATA", Doubles(Segments(kAutomationMaxSegments, 1)),
                                     [&](const com::Variant&) { EXPECT_EQ(Range(0).Plan().GetSegmentCount(), kAutomationMaxSegments); })};
    RunMemberRows(*segment.Get(), ISCPI_SENSe_SEGMent::kInfo, most);
  }
}

TEST_F(SenseSweepTest, ReceiverDataAsTheScpiQueriesGiveIt) {
  SetLine(0, 1, 0, 0.5, 0.01);
  const auto data = Child<ISCPI_SENSe_DATA>([&](auto** r) { return Sense(1)->get_DATA(r); });
  // Lower case is accepted for the name, and the result must equal the reply for "S21". The
  // argument is added afterwards because ReadsAs is given only the member and its check.
  MemberRow corrected = ReadsAs("CORRdata", GivesReply("SENS1:DATA:CORR? S21"));
  corrected.args = {Str("s21")};
  MemberRow raw = ReadsAs("RAWData", GivesReply("SENS1:DATA:RAWD? A(1)"));
  raw.args = {Str("A(1)")};
  // "S2" is no complete name and gives 220. "S31" is well formed but names a port that does not
  // exist, so it gives 221.
  const MemberRow rows[] = {
      corrected,
      raw,
      Refuses(Call::Get, "CORRdata", {Str("S2")}, 220, u"Parameter error"),
      Refuses(Call::Get, "RAWData", {Str("S2")}, 220, u"Parameter error"),
      Refuses(Call::Get, "CORRdata", {Str("S31")}, 221, u"Invalid port index"),
  };
  RunMemberRows(*data.Get(), ISCPI_SENSe_DATA::kInfo, rows);
  com::Variant got;
  ASSERT_EQ(data->get_CORRdata(com::Bstr(u"S21"), &got), com::S_OK);
  // The array holds two numbers for each point in a single row of values, so it is twice as long
  // as the sweep.
  EXPECT_EQ(NumbersOf(got).size(), 2u * kPoints);
}

// The getters succeed for any channel number; the leaves check it (201), the channel before
// the wave name. The reference oscillator is the engine's: without one, 240.
TEST_F(SenseSweepTest, ChannelsNotInUseAndNoEngine) {
  for (const std::int32_t ch : {0, 3, 17}) {
    SCOPED_TRACE(ch);
    const auto sense = Sense(ch);
    const auto sweep = Child<ISCPI_SENSe_SWEep>([&](auto** r) { return sense->get_SWEep(r); });
    const MemberRow sweepRows[] = {
        Refuses(Call::Get, "POINts", {}, 201, u"Channel index out of range"),
        Refuses(Call::Put, "TYPE", {Str("LOG")}, 201, u"Channel index out of range"),
    };
    RunMemberRows(*sweep.Get(), ISCPI_SENSe_SWEep::kInfo, sweepRows);
    const auto data = Child<ISCPI_SENSe_DATA>([&](auto** r) { return sense->get_DATA(r); });
    // "bad" would be refused as a name on a channel in use, as "S2" is with 220. Getting 201
    // instead shows which check comes first.
    const MemberRow dataRows[] = {Refuses(Call::Get, "CORRdata", {Str("bad")}, 201, u"Channel index out of range")};
    RunMemberRows(*data.Get(), ISCPI_SENSe_DATA::kInfo, dataRows);
    const auto segment = Child<ISCPI_SENSe_SEGMent>([&](auto** r) { return sense->get_SEGMent(r); });
    // The list itself is a valid one, so the refusal cannot be the 215 for bad segment data.
    const MemberRow segmentRows[] = {
        Refuses(Call::Put, "DATA", {Doubles(Segments(1))}, 201, u"Channel index out of range")};
    RunMemberRows(*segment.Get(), ISCPI_SENSe_SEGMent::kInfo, segmentRows);
    const auto oscillator = Child<ISCPI_SENSe_ROSCillator>([&](auto** r) { return sense->get_ROSCillator(r); });
    // The reply is 240 and not 201 although the channel is not in use either: without an engine
    // these members do not get as far as a channel check.
    const MemberRow oscillatorRows[] = {
        Refuses(Call::Get, "SOURce", {}, 240, u"Analyzer not ready"),
        Refuses(Call::Put, "SOURce", {Str("EXT")}, 240, u"Analyzer not ready"),
    };
    RunMemberRows(*oscillator.Get(), ISCPI_SENSe_ROSCillator::kInfo, oscillatorRows);
  }
}

}  // namespace
}  // namespace sense_sweep_test
}  // namespace orbel::automation::test
