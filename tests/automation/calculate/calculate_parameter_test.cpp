// CALCulate(Ch), PARameter(Tr) and SELected through the tree: trace count, measurement
// parameters, source port, selection and format, with the index errors of every level. Each
// row runs through the member's slot and by name, from the same two traces (S21, S11).
#include "automation/calculate/calculate_parameter.h"
#include "automation/calculate/calculate_selected.h"

#include <gtest/gtest.h>

#include <limits>

#include "calculate_tree.h"

namespace orbel::automation::test {
namespace calculate_parameter_test {
namespace {

// Drives the trace-parameter and format members of the automation tree and checks their effect on
// the channel model behind it. The fixture puts channel 1 into a fixed state of two traces, and
// tables of rows give a member, its argument and the expected value or error. Where a test hands
// the reset to the row runner, its rows are independent; otherwise each row sees what the earlier
// ones left. The last test also crosses to SCPI, since both interfaces work on one session.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

class CalculateParameterMembers : public CalculateTree {
protected:
  // SetMeasParameter takes zero-based ports, receiver before source, so (1, 1, 0) is S21. Format 0
  // reads back as MLOG. Trace 1 ends up selected, which is where members that follow the active
  // trace start.
  void Reset() {
    Channel(0).SetTraceCount(2);
    Trace(0, 0).SetMeasParameter(1, 1, 0);  // S21
    Trace(0, 1).SetMeasParameter(1, 0, 0);  // S11
    Trace(0, 0).Scales().SetFormat(0);
    Trace(0, 1).Scales().SetFormat(0);
    SelectTrace(Views(), 0, 0);
  }
  std::string Name(int t) { return Trace(0, t).GetMeasParameterName(); }
};

TEST_F(CalculateParameterMembers, TraceOneOfChannelOne) {
  const auto parameter = Parameter(1, 1);
  // Trace counts are clamped to 1 to 16 rather than refused: 0 and kMin give 1, 40 gives 16. A
  // well-formed name with a port that does not exist (S13, T3) gets the measurement parameter
  // message; text of the wrong form gets the shorter one. The row with the NUL passes its length
  // explicitly, so all three characters reach the member.
  const MemberRow rows[] = {
      Reads("COUNt", I4(2)),
      Writes("count", I4(0), [&](auto&) { EXPECT_EQ(Channel(0).TraceCount(), 1); }),
      Writes("COUNT", I4(40), [&](auto&) { EXPECT_EQ(Channel(0).TraceCount(), 16); }),
      Writes("COUNt", I4(kMin), [&](auto&) { EXPECT_EQ(Channel(0).TraceCount(), 1); }),
      Reads("DEFine", Str("S21")),
      Writes("DEFine", Str("s22"), [&](auto&) { EXPECT_EQ(Name(0), "S22"); }),
      Writes("DEFine", Str("R2"),
             [&](auto&) {
               // A receiver name carries no source port, so the trace keeps the one it had: source
               // index 0 from S21, shown one-based as (1).
               EXPECT_EQ(Name(0), "R2(1)");
               EXPECT_EQ(Trace(0, 0).Source(), 0);
             }),
      Refuses(Call::Put, "DEFine", {Str("S13")}, 208, u"Invalid measurement parameter specifier"),
      Refuses(Call::Put, "DEFine", {Str("T3")}, 208, u"Invalid measurement parameter specifier"),
      Refuses(Call::Put, "DEFine", {Str("S21 ")}, 208, u"Invalid parameter specifier"),
      Refuses(Call::Put, "DEFine", {Str("S21(1)")}, 208, u"Invalid parameter specifier"),
      Refuses(Call::Put, "DEFine", {Str("R1(1)")}, 208, u"Invalid parameter specifier"),
      Refuses(Call::Put, "DEFine", {Str("")}, 208, u"Invalid parameter specifier"),
      Refuses(Call::Put, "DEFine", {Str(std::string("S1\0", 3))}, 208, u"Invalid parameter specifier"),
      Refuses(Call::Put, "DEFine", {Str(std::string(100000, 'S'))}, 208, u"Invalid parameter specifier"),
      Reads("SPORt", I4(1)),
      Writes("SPORt", I4(2), [&](auto&) { EXPECT_EQ(Name(0), "S22"); }),
      Refuses(Call::Put, "SPORt", {I4(3)}, 208, u"Invalid measurement parameter specifier"),
      Refuses(Call::Put, "SPORt", {I4(0)}, 208, u"Invalid measurement parameter specifier"),
      Refuses(Call::Put, "SPORt", {I4(kMin)}, 208, u"Invalid measurement parameter specifier",
       [&](auto&) { EXPECT_EQ(Name(0), "S21"); }),
      Refuses(Call::Put, "SPORt", {I4(kMax)}, 208, u"Invalid measurement parameter specifier"),
      Runs("SELect", {}, [&](auto&) { EXPECT_EQ(Channel(0).ActiveTraceIndex, 0); }),
  };
  RunMemberRows(*parameter.Get(), ISCPI_CALCulate_PARameter::kInfo, rows, [&] { Reset(); });
  // A failed put changed nothing: the last refusals left the first trace as it was.
  EXPECT_EQ(Name(0), "S21");
}

TEST_F(CalculateParameterMembers, ReceiverNamesReadWithTheirSourcePort) {
  Reset();
  Trace(0, 0).SetMeasParameter(1, 0, 1);  // S12
  const auto parameter = Parameter(1, 1);
  // No reset is passed, so both reads see the trace the write left: R2 with source index 1, hence
  // R2(2) and port 2.
  const MemberRow rows[] = {
      Writes("DEFine", Str("R2")),
      Reads("DEFine", Str("R2(2)")),
      Reads("SPORt", I4(2)),
  };
  RunMemberRows(*parameter.Get(), ISCPI_CALCulate_PARameter::kInfo, rows);
}

TEST_F(CalculateParameterMembers, IndexErrorsComeFromTheFirstMemberThatReachesTheModel) {
  Reset();
  const MemberRow traceRows[] = {
      Reads("COUNt", I4(2)),
      Refuses(Call::Get, "DEFine", {}, 202, u"Trace index out of range"),
      Refuses(Call::Put, "SPORt", {I4(1)}, 202, u"Trace index out of range"),
      Refuses(Call::Method, "SELect", {}, 202, u"Trace index out of range"),
  };
  // With two traces in use, 3 is just past the last and 0 just below the first. COUNt still
  // answers because it needs only the channel.
  for (const std::int32_t tr : {3, 0, 17, kMin}) {
    SCOPED_TRACE(tr);
    RunMemberRows(*Parameter(1, tr).Get(), ISCPI_CALCulate_PARameter::kInfo, traceRows);
  }
  const MemberRow channelRows[] = {
      Refuses(Call::Get, "COUNt", {}, 201, u"Channel index out of range"),
      Refuses(Call::Put, "DEFine", {Str("S11")}, 201, u"Channel index out of range"),
  };
  // Channel 3 has a window but is not in use, and 17 is past the sixteen. COUNt fails too, since
  // it reads the channel. The trace argument stays at a valid 1, so the channel alone causes the
  // error.
  for (const std::int32_t ch : {0, 3, 17, kMax}) {
    SCOPED_TRACE(ch);
    RunMemberRows(*Parameter(ch, 1).Get(), ISCPI_CALCulate_PARameter::kInfo, channelRows);
    const MemberRow selectedRows[] = {Refuses(Call::Get, "FORMat", {}, 201, u"Channel index out of range")};
    RunMemberRows(*Selected(ch).Get(), ISCPI_CALCulate_SELected::kInfo, selectedRows);
  }
}

TEST_F(CalculateParameterMembers, FormatOfTheActiveTraceAtEachCall) {
  Reset();
  const auto selected = Selected(1);  // obtained before the selection changes
  const MemberRow rows[] = {
      Reads("FORMat", Str("MLOG")),
      Writes("FORMat", Str("smith chart"), [&](auto&) { EXPECT_EQ(Trace(0, 0).Scales().GetFormatText(), "SMIT"); }),
      Writes("format", Str("POLar"), [&](auto&) { EXPECT_EQ(Trace(0, 0).Scales().GetFormatText(), "POL"); }),
      Refuses(Call::Put, "FORMat", {Str("P")}, 209, u"Invalid format specifier"),
      Refuses(Call::Put, "FORMat", {Str("")}, 209, u"Invalid format specifier"),
      Refuses(Call::Put, "FORMat", {Str(" MLOG")}, 209, u"Invalid format specifier"),
  };
  RunMemberRows(*selected.Get(), ISCPI_CALCulate_SELected::kInfo, rows, [&] { Reset(); });

  // Selecting trace 2 redirects the object already held: the put lands on trace 2, while trace 1
  // keeps the MLOG of the last reset.
  ASSERT_EQ(Parameter(1, 2)->SELect(), com::S_OK);
  ASSERT_EQ(selected->put_FORMat(com::Bstr(u"SWR")), com::S_OK);
  EXPECT_EQ(Trace(0, 1).Scales().GetFormatText(), "SWR");
  EXPECT_EQ(Trace(0, 0).Scales().GetFormatText(), "MLOG");
  // What the tree set, SCPI reads, and the other way round.
  EXPECT_EQ(Ask("CALC1:FORM?"), "SWR");
  Ask("CALC1:PAR2:DEF S21");
  com::Bstr name;
  ASSERT_EQ(Parameter(1, 2)->get_DEFine(&name), com::S_OK);
  EXPECT_EQ(name.Units(), u"S21");
  EXPECT_EQ(Error(), "0,\"No error\"");
}

}  // namespace
}  // namespace calculate_parameter_test
}  // namespace orbel::automation::test
