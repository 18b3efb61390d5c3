// The SENSe OFFSet leaves through automation on the CALCulate suite's channels: the mode and
// type, each frequency's settings as the SCPI queries read them, the divisor's conversion, the
// point lists under both types (the receiver's own list under SRCR), the adjustment's port,
// value and continuous period reaching the model, and the checks of ports and channels.
#include "automation/sense/offset_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cal_tree.h"
#include "sense_tree.h"

namespace orbel::automation::test {
namespace sense_offset_test {
namespace {

using orbel::test::ScpiReal;

// Checks the SENSe OFFSet objects by writing and reading their members by name and comparing each
// result with the SCPI reply for the same setting. SetUp fixes channel 1 at 1 GHz to 2 GHz, the
// base from which the expected edges and point lists follow. The helpers walk the getters from
// Sense(ch) down to a leaf, and RunMemberRows runs a table of rows on that leaf. Where a table has
// no reset its rows share one state, so their order matters. Most expectations hold without an
// engine; the last test uses another fixture that has one ready.
class SenseOffsetTest : public SenseTree {
protected:
  void SetUp() override { ASSERT_EQ(Ask("SENS1:FREQ:STAR 1E9;STOP 2E9;*OPC?"), "1"); }
  com::ComPtr<ISCPI_SENSe_OFFSet> Offset(std::int32_t ch = 1) {
    return Child<ISCPI_SENSe_OFFSet>([&](auto** r) { return Sense(ch)->get_OFFSet(r); });
  }
  com::ComPtr<ISCPI_SENSe_OFFSet_PORT_FREQuency> PortFrequency(std::int32_t pt, std::int32_t ch = 1) {
    const auto port = Child<ISCPI_SENSe_OFFSet_PORT>([&](auto** r) { return Offset(ch)->get_PORT(pt, r); });
    return Child<ISCPI_SENSe_OFFSet_PORT_FREQuency>([&](auto** r) { return port->get_FREQuency(r); });
  }
  com::ComPtr<ISCPI_SENSe_OFFSet_SOURce_FREQuency> SourceFrequency() {
    const auto source = Child<ISCPI_SENSe_OFFSet_SOURce>([&](auto** r) { return Offset()->get_SOURce(r); });
    return Child<ISCPI_SENSe_OFFSet_SOURce_FREQuency>([&](auto** r) { return source->get_FREQuency(r); });
  }
  com::ComPtr<ISCPI_SENSe_OFFSet_RECeiver_FREQuency> ReceiverFrequency() {
    const auto receiver = Child<ISCPI_SENSe_OFFSet_RECeiver>([&](auto** r) { return Offset()->get_RECeiver(r); });
    return Child<ISCPI_SENSe_OFFSet_RECeiver_FREQuency>([&](auto** r) { return receiver->get_FREQuency(r); });
  }
  com::ComPtr<ISCPI_SENSe_OFFSet_ADJust> Adjust() {
    return Child<ISCPI_SENSe_OFFSet_ADJust>([&](auto** r) { return Offset()->get_ADJust(r); });
  }
};

// The rows run in order on one channel without a reset: the read of "type" needs the "srcr" write
// before it, and the refused "XYZ" must leave SRCR in place. Values are taken in any case and in a
// longer form, "PORTS" giving PORT. The switch is written as -1, the COM true, but reads back as
// 1.
TEST_F(SenseOffsetTest, ModeAndTypeReadBackOverScpi) {
  const MemberRow rows[] = {
      Writes("STATe", Flag(-1), Replies("SENS1:OFFS?", "1")),
      Reads("STATe", Flag(1)),
      Writes("STATe", Flag(0), Replies("SENS1:OFFS?", "0")),
      Writes("TYPE", Str("srcr"), Replies("SENS1:OFFS:TYPE?", "SRCR")),
      Reads("type", Str("SRCR")),
      Refuses(Call::Put, "TYPE", {Str("XYZ")}, 224, u"Illegal parameter value", Replies("SENS1:OFFS:TYPE?", "SRCR")),
      Writes("TYPE", Str("PORTS"), Replies("SENS1:OFFS:TYPE?", "PORT")),
  };
  RunMemberRows(*Offset().Get(), ISCPI_SENSe_OFFSet::kInfo, rows);
  // The refused write reports through its own call, so nothing may be left over in Errors().
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The same eleven members on each of the three objects, each on its own frequency.
TEST_F(SenseOffsetTest, EachFrequencyObjectReachesItsOwnFrequency) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Ties an object to the SCPI header of the same frequency, so one table serves all three. An
  // object wired to another's frequency would give replies that do not match its header.
  struct Node {
    com::IDispatch* object;  // held by the pointers below
    const InterfaceInfo& info;
    std::string header;  // the SCPI node of the same frequency
  };
  // Named here rather than created inside nodes, because a temporary ComPtr would give up its
  // reference at the end of the initializer and leave Node::object dangling.
  const auto port2 = PortFrequency(2);
  const auto source = SourceFrequency();
  const auto receiver = ReceiverFrequency();
  const Node nodes[] = {
      {port2.Get(), ISCPI_SENSe_OFFSet_PORT_FREQuency::kInfo, "SENS1:OFFS:PORT2"},
      {source.Get(), ISCPI_SENSe_OFFSet_SOURce_FREQuency::kInfo, "SENS1:OFFS:SOUR"},
      {receiver.Get(), ISCPI_SENSe_OFFSet_RECeiver_FREQuency::kInfo, "SENS1:OFFS:REC"},
  };
  for (const Node& node : nodes) {
    SCOPED_TRACE(node.header);
    const std::string h = node.header;
    // Keeps the rows independent: MULTiplier is read as 1 although an earlier row wrote 3. The
    // edges are not reset on their own. They follow from these three settings, so STARt reads 1e9
    // * 1 / 1 + 0 = 1e9 after a row that wrote 1.5e9. A failing ASSERT_EQ leaves only this lambda.
    const auto reset = [&] { ASSERT_EQ(Ask(h + ":MULT 1;DIV 1;OFFS 0;*OPC?"), "1"); };
    // The divisor arrives as a double and is cut, not rounded, to a whole number, so 2.9 gives 2.
    // It is then held within 1 to 1000: 0 and minus infinity give 1, and 1e300 gives 1000. NaN has
    // no place in that range and is refused with 220.
    const MemberRow rows[] = {
        Writes("MULTiplier", R8(3), Replies(h + ":MULT?", ScpiReal(3))),
        Writes("OFFSet", R8(1e6), Replies(h + ":OFFS?", ScpiReal(1e6))),
        Writes("DIVisor", R8(2.9), Replies(h + ":DIV?", "2")),
        Writes("DIVisor", R8(0), Replies(h + ":DIV?", "1")),
        Writes("DIVisor", R8(1e300), Replies(h + ":DIV?", "1000")),
        Writes("DIVisor", R8(-std::numeric_limits<double>::infinity()), Replies(h + ":DIV?", "1")),
        Refuses(Call::Put, "DIVisor", {R8(nan)}, 220, u"Parameter error", Replies(h + ":DIV?", "1")),
        Writes("STARt", R8(1.5e9), Replies(h + ":STAR?", ScpiReal(1.5e9))),
        Writes("STOP", R8(1.5e9), Replies(h + ":STOP?", ScpiReal(1.5e9))),
        Reads("MULTiplier", R8(1)),
        Reads("DIVisor", R8(1)),
        Reads("STARt", R8(1e9)),
        Reads("STOP", R8(2e9)),
        ReadsAs("DATA", GivesReply(h + ":DATA?")),
    };
    RunMemberRows(*node.object, node.info, rows, reset);
  }
  // Settings made over SCPI read through the members.
  ASSERT_EQ(Ask("SENS1:OFFS:SOUR:DIV 4;:SENS1:OFFS:REC:MULT 2;*OPC?"), "1");
  // The member hands the divisor out as a double, although its query replies with a plain whole
  // number.
  double value = 0;
  ASSERT_EQ(source->get_DIVisor(&value), com::S_OK);
  EXPECT_EQ(value, 4.0);
  ASSERT_EQ(receiver->get_MULTiplier(&value), com::S_OK);
  EXPECT_EQ(value, 2.0);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Port lists under both types: under SRCR a port's list is the source list, the receiver's
// its own list 1 (the list its SCPI query reads), and no port is refused.
TEST_F(SenseOffsetTest, PointListsUnderBothTypes) {
  // Port 2 then starts at 1e9 * 1 / 2 + 300e6 = 8e8, the front value expected below. The colon
  // before the second SENS1 goes back to the root of the command tree; without it the header would
  // be looked up below the PORT2 node.
  ASSERT_EQ(Ask("SENS1:OFFS:PORT2:MULT 1;DIV 2;OFFS 300E6;:SENS1:OFFS ON;*OPC?"), "1");
  // Uses EXPECT_EQ because ASSERT_EQ cannot stand in a lambda that returns a value. Each call
  // fetches the list anew, so a change of type between two calls shows.
  const auto list = [](auto& object) {
    com::Variant v;
    EXPECT_EQ(object->get_DATA(&v), com::S_OK);
    return NumbersOf(v);
  };
  const auto port1 = PortFrequency(1), port2 = PortFrequency(2), port3 = PortFrequency(3);
  const auto source = SourceFrequency();
  const auto receiver = ReceiverFrequency();
  EXPECT_EQ(list(port2).size(), std::size_t{kPoints});
  EXPECT_DOUBLE_EQ(list(port2).front(), 8e8);
  // Under type PORT the receiver follows port 2 and the source port 1. Only port 2 was shifted, so
  // mixing up the two would fail here.
  EXPECT_EQ(list(receiver), list(port2));
  EXPECT_EQ(list(source), list(port1));
  const MemberRow portRows[] = {Refuses(Call::Get, "DATA", {}, 221, u"Invalid port index")};
  RunMemberRows(*port3.Get(), ISCPI_SENSe_OFFSet_PORT_FREQuency::kInfo, portRows);

  // The objects made before the switch are used again after it, so they have to look up the type
  // at each call and not keep what held when they were created. Port 3, refused just above, now
  // gives the source list.
  ASSERT_EQ(Ask("SENS1:OFFS:TYPE SRCR;*OPC?"), "1");
  EXPECT_EQ(list(port1), list(source));
  EXPECT_EQ(list(port2), list(source));
  EXPECT_EQ(list(port3), list(source));
  // The reply is parsed and sent through Doubles and NumbersOf, so both sides are vectors that
  // came out of the same array conversion.
  EXPECT_EQ(list(receiver), NumbersOf(Doubles(orbel::test::ParseScpiReals(Ask("SENS1:OFFS:REC:DATA?")))));
  // Agreement with the query alone would not show that the receiver has a list of its own.
  EXPECT_NE(list(receiver), list(source));
  // Looks at the array itself, because NumbersOf returns only the numbers and drops the lower
  // bound.
  com::Variant v;
  ASSERT_EQ(receiver->get_DATA(&v), com::S_OK);
  ASSERT_NE(v.ArrayValue(), nullptr);
  EXPECT_EQ(v.ArrayValue()->Bound(0).lowerBound, 0);
}

// A port object for a port that does not exist is made; its members refuse (221) and change
// nothing; an omitted Pt is port 1.
TEST_F(SenseOffsetTest, PortsOutsideTheAnalyzersTwo) {
  // 3 and 0 lie just outside the valid ports. The two extremes catch index arithmetic done before
  // the check: for the lowest value, pt - 1 would overflow.
  for (const std::int32_t pt : {3, 0, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    SCOPED_TRACE(pt);
    const auto frequency = PortFrequency(pt);
    const MemberRow rows[] = {
        Refuses(Call::Put, "MULTiplier", {R8(2)}, 221, u"Invalid port index",
                Replies("SENS1:OFFS:PORT1:MULT?;:SENS1:OFFS:PORT2:MULT?", ScpiReal(1) + ";" + ScpiReal(1))),
        Refuses(Call::Get, "DIVisor", {}, 221, u"Invalid port index"),
        Refuses(Call::Put, "STARt", {R8(1e9)}, 221, u"Invalid port index"),
    };
    RunMemberRows(*frequency.Get(), ISCPI_SENSe_OFFSet_PORT_FREQuency::kInfo, rows);
  }
  // Makes port 1 differ from port 2, whose multiplier is still 1, so that the 5 read at the end
  // can only come from port 1.
  ASSERT_EQ(Ask("SENS1:OFFS:PORT1:MULT 5;*OPC?"), "1");
  com::Variant result;
  // Goes through the call by name because the typed get_PORT requires a port number; this is the
  // way to leave the argument out.
  const MemberCall call = CallMember(*Offset().Get(), ISCPI_SENSe_OFFSet::kInfo, "PORT", Call::Get, {}, true);
  ASSERT_EQ(call.hr, com::S_OK);
  // Borrowed from call.result, which keeps the object alive, so it is neither adopted nor released
  // here. The pointer that get_FREQuency fills carries its own reference, and Adopt takes that
  // over without adding another.
  auto* port = static_cast<ISCPI_SENSe_OFFSet_PORT*>(call.result.DispatchValue());
  ASSERT_NE(port, nullptr);
  ISCPI_SENSe_OFFSet_PORT_FREQuency* raw = nullptr;
  ASSERT_EQ(port->get_FREQuency(&raw), com::S_OK);
  const auto frequency = com::ComPtr<ISCPI_SENSe_OFFSet_PORT_FREQuency>::Adopt(raw);
  double multiplier = 0;
  ASSERT_EQ(frequency->get_MULTiplier(&multiplier), com::S_OK);
  EXPECT_EQ(multiplier, 5.0);
}

// The adjustment's members reach the model as its SCPI commands do; every get writes its value.
TEST_F(SenseOffsetTest, AdjustmentReachesTheModel) {
  const auto adjust = Adjust();
  const std::string ports = "SENS1:OFFS:ADJ:PORT?";
  // There is no reset, so each refused port is checked against the 2 accepted last. A NaN Value is
  // treated differently from a bad PORT: the call succeeds and 250 stays.
  const MemberRow rows[] = {
      Writes("STATe", Flag(-1), Replies("SENS1:OFFS:ADJ?", "1")),
      Reads("STATe", Flag(1)),
      Writes("PORT", I4(1), Replies(ports, "1")),
      Reads("PORT", I4(1)),
      Writes("PORT", I4(2), Replies(ports, "2")),
      Reads("PORT", I4(2)),
      Refuses(Call::Put, "PORT", {I4(3)}, 220, u"Parameter error", Replies(ports, "2")),
      Refuses(Call::Put, "PORT", {I4(0)}, 220, u"Parameter error", Replies(ports, "2")),
      Refuses(Call::Put, "PORT", {I4(std::numeric_limits<std::int32_t>::min())}, 220, u"Parameter error",
              Replies(ports, "2")),
      Writes("Value", R8(250), Replies("SENS1:OFFS:ADJ:VAL?", ScpiReal(250))),
      Reads("Value", R8(250)),
      Writes("Value", R8(std::numeric_limits<double>::quiet_NaN()), Replies("SENS1:OFFS:ADJ:VAL?", ScpiReal(250))),
      // Without a ready engine the adjustment does nothing, as its command.
      Runs("EXECute"),
  };
  RunMemberRows(*adjust.Get(), ISCPI_SENSe_OFFSet_ADJust::kInfo, rows);

  const auto continuous = Child<ISCPI_SENSe_OFFSet_ADJust_CONTinuous>([&](auto** r) { return adjust->get_CONTinuous(r); });
  const std::string period = "SENS1:OFFS:ADJ:CONT:PER?";
  // The state and the period act as one setting, where period 0 means off. Switching on from 0
  // gives 5, and switching on again at 60 keeps 60. A period of 3 still reads 5, and 20000 is held
  // at 10000. Once switched off, writing the lowest integer leaves 0 and does not switch it on
  // again.
  const MemberRow continuousRows[] = {
      Reads("STATe", Flag(0)),
      Writes("STATe", Flag(-1), Replies(period, "5")),
      Reads("STATe", Flag(1)),
      Writes("PERiod", I4(3), Replies(period, "5")),
      Writes("PERiod", I4(60), Replies("SENS1:OFFS:ADJ:CONT?", "1")),
      Reads("PERiod", I4(60)),
      Writes("STATe", Flag(1), Replies(period, "60")),
      Writes("PERiod", I4(20000), Replies(period, "10000")),
      Writes("STATe", Flag(0), Replies(period, "0")),
      Writes("PERiod", I4(std::numeric_limits<std::int32_t>::min()), Replies(period, "0")),
  };
  RunMemberRows(*continuous.Get(), ISCPI_SENSe_OFFSet_ADJust_CONTinuous::kInfo, continuousRows);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(SenseOffsetTest, ChannelsNotInUse) {
  for (const std::int32_t ch : {0, 3, 17}) {
    SCOPED_TRACE(ch);
    // The arguments are valid ones, so the 201 can only come from the channel.
    const MemberRow rows[] = {
        Refuses(Call::Get, "STATe", {}, 201, u"Channel index out of range"),
        Refuses(Call::Put, "TYPE", {Str("SRCR")}, 201, u"Channel index out of range"),
    };
    RunMemberRows(*Offset(ch).Get(), ISCPI_SENSe_OFFSet::kInfo, rows);
    const MemberRow frequencyRows[] = {Refuses(Call::Put, "DIVisor", {R8(2)}, 201, u"Channel index out of range")};
    RunMemberRows(*PortFrequency(1, ch).Get(), ISCPI_SENSe_OFFSet_PORT_FREQuency::kInfo, frequencyRows);
    const auto adjust = Child<ISCPI_SENSe_OFFSet_ADJust>([&](auto** r) { return Offset(ch)->get_ADJust(r); });
    // EXECute succeeds even here, because without a ready engine it ends before the channel
    // matters. The members that read or write settings need no engine and do check the channel.
    const MemberRow adjustRows[] = {
        Refuses(Call::Put, "PORT", {I4(1)}, 201, u"Channel index out of range"),
        Refuses(Call::Get, "Value", {}, 201, u"Channel index out of range"),
        Runs("EXECute"),
    };
    RunMemberRows(*adjust.Get(), ISCPI_SENSe_OFFSet_ADJust::kInfo, adjustRows);
  }
}

// With a ready engine the adjustment runs on a channel in use and refuses another (201).
using SenseOffsetOnEngine = SenseCalTree;

TEST_F(SenseOffsetOnEngine, TheAdjustmentRunsOnAChannelInUse) {
  // Walks down from root, since this fixture does not have the helpers of SenseOffsetTest.
  const auto adjust = [&](std::int32_t ch) {
    const auto sense = Child<ISCPI_SENSe>([&](auto** r) { return root->get_SENSe(ch, r); });
    const auto offset = Child<ISCPI_SENSe_OFFSet>([&](auto** r) { return sense->get_OFFSet(r); });
    return Child<ISCPI_SENSe_OFFSet_ADJust>([&](auto** r) { return offset->get_ADJust(r); });
  };
  const MemberRow rows[] = {Runs("EXECute", {}, NoErrorQueued())};
  RunMemberRows(*adjust(1).Get(), ISCPI_SENSe_OFFSet_ADJust::kInfo, rows);
  // The same call on a channel not in use passed without an engine; with one ready it gets as far
  // as the channel check.
  const MemberRow otherChannel[] = {Refuses(Call::Method, "EXECute", {}, 201, u"Channel index out of range")};
  RunMemberRows(*adjust(17).Get(), ISCPI_SENSe_OFFSet_ADJust::kInfo, otherChannel);
}

}  // namespace
}  // namespace sense_offset_test
}  // namespace orbel::automation::test
