// The CORRection leaves through automation on the CALCulate suite's channels: the switch and
// clear, the type array of each installed method (the three- and four-port ones reading
// "NONE"), the description of a port pair, the port extension with its loss terms and the
// port selection that stays, the system impedance of both ports, the cable correction and
// the calibration trigger, each read back over SCPI; channels not in use give 201 everywhere
// but the impedance.
#include "automation/sense/sense_correction_objects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "automation/calculate/calculate_tree.h"
#include "calkit/kits/cal_kits_dm.h"
#include "model/measurement_kind.h"
#include "model/stages/correction_tables.h"
#include "platform/com/safe_array.h"
#include "scpi/command_cases.h"

namespace orbel::automation::test {
namespace sense_correction_test {
namespace {

using orbel::test::ScpiReal;

// Checks the SENSe CORRection objects with tables of member calls, each followed by a SCPI query
// or a direct look into the model. Automation and SCPI count channels, ports and terms from 1
// while the model counts from 0, so Correction(1), "SENS1" and Range(0) are one channel.
// Corrections are placed straight into the model by Install, so no calibration has to be run. Rows
// without a reset build on those before them, and their order must be kept. The last test repeats
// typical calls on channels not in use.
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
// Used beside near misses such as 0 and 3, because index arithmetic done before a range check
// would overflow at the extremes, as kMin32 - 1 does.
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

class SenseCorrectionTest : public CalculateTree {
 protected:
  com::ComPtr<ISCPI_SENSe_CORRection> Correction(std::int32_t ch) {
    const auto sense = Child<ISCPI_SENSe>([&](auto** r) { return root->get_SENSe(ch, r); });
    return Child<ISCPI_SENSe_CORRection>([&](auto** r) { return sense->get_CORRection(r); });
  }
  // Both getters have to succeed whatever ch and pt are, since the refusals are tested on the
  // members of the object returned.
  com::ComPtr<ISCPI_SENSe_CORRection_EXTension_PORT> Port(std::int32_t ch, std::int32_t pt) {
    const auto ext =
        Child<ISCPI_SENSe_CORRection_EXTension>([&](auto** r) { return Correction(ch)->get_EXTension(r); });
    return Child<ISCPI_SENSe_CORRection_EXTension_PORT>([&](auto** r) { return ext->get_PORT(pt, r); });
  }
  // The query and the expected text are captured by value, because the check runs later from
  // RunMemberRows, when the arguments of this call are gone.
  RowCheck Replies(std::string query, std::string want) {
    return [this, query, want](const com::Variant&) { EXPECT_EQ(Ask(query), want); };
  }
  // All indices count from 0: Install(5, 0, 1, 0, 1) is what the type query shows as "SOLT2,1,2".
  // The correction is built on the plan of channel 1 as it stands at the call, and its ownership
  // passes to the channel's corrections.
  void Install(int type, int r, int s, int p0, int p1) {
    const int ports[2] = {p0, p1};
    Range(0).Corrections().SetCorrection(r, s, std::make_unique<TCorrRange>(type, ports, Range(0).Plan()));
  }
  // The type array: a VARIANT array of three elements from 0, text and two I4.
  static RowCheck TypeIs(std::string mnemonic, std::int32_t p1, std::int32_t p2) {
    // The checks go from the outside in. The variant's type is asserted before the array is
    // dereferenced, and the dimensions and count before elements are fetched. A failed assert ends
    // only this lambda, so the rows after it still run.
    return [=](const com::Variant& got) {
      ASSERT_EQ(got.Type(), com::VT_ARRAY | com::VT_VARIANT);
      const com::SafeArray& a = *got.ArrayValue();
      ASSERT_EQ(a.ElementType(), com::VT_VARIANT);
      ASSERT_EQ(a.Dimensions(), 1u);
      EXPECT_EQ(a.Bound(0).lowerBound, 0);
      ASSERT_EQ(a.Bound(0).count, 3u);
      com::Variant items[3];
      for (std::int32_t i = 0; i < 3; ++i) {
        const std::int32_t at[] = {i};
        ASSERT_EQ(a.GetElement(at, items[i]), com::S_OK);
      }
      ExpectSameValue(items[0], Str(mnemonic));
      ExpectSameValue(items[1], I4(p1));
      ExpectSameValue(items[2], I4(p2));
    };
  }
  // The tests never hand it to the objects. It serves to read the system impedance of each port
  // from the model's side.
  TCalKitsDM kits;
};

TEST_F(SenseCorrectionTest, TypeOfEachMethodAndTheDescription) {
  // The fields type to s are the model's indices from 0, while want1 and want2 are the port
  // numbers from 1 in the automation array. The mnemonic and the SCPI text are kept apart because
  // the two interfaces do not always agree.
  struct Case {
    int type, p0, p1, r, s;
    const char* mnemonic;
    std::int32_t want1, want2;
    const char* scpi;
  };
  // For a method on one port the array still has two numbers, the second being 1: RESPO on port 2
  // gives 2, 1 while SCPI replies "RESPO,2". Types 7 and 8 give "NONE", 1, 1 through automation,
  // although the query names them SOLT3 and SOLT4 with their ports.
  const Case cases[] = {
      {0, 1, 0, 1, 0, "RESPT", 2, 1, "RESPT,2,1"}, {1, 1, 1, 1, 1, "RESPO", 2, 1, "RESPO,2"},
      {2, 0, 0, 0, 0, "RESPS", 1, 1, "RESPS,1"},   {3, 1, 1, 1, 1, "SOLT1", 2, 1, "SOLT1,2"},
      {4, 1, 0, 1, 0, "1PATH", 2, 1, "1PATH,2,1"}, {5, 0, 1, 0, 1, "SOLT2", 1, 2, "SOLT2,1,2"},
      {6, 0, 1, 1, 1, "NONE", 1, 1, "NONE"},       {7, 0, 1, 0, 1, "NONE", 1, 1, "SOLT3,1,2"},
      {8, 1, 0, 1, 0, "NONE", 1, 1, "SOLT4,2,1"},
  };
  const auto correction = Correction(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scpi);
    // Without this the corrections of earlier cases would pile up, since each case fills only its
    // own place: RESPT goes to (1, 0) and RESPO to (1, 1).
    Range(0).Corrections().ClearCorrections();
    Install(c.type, c.r, c.s, c.p0, c.p1);
    // TYPE is asked for a trace, not for a port pair, so trace 1 has to measure the parameter for
    // which the correction was installed.
    Channel(0).SetTraceMeasurement(0, kMeasSParameter, c.r, c.s);
    MemberRow type = ReadsAs("TYPE", TypeIs(c.mnemonic, c.want1, c.want2));
    MemberRow typeOne = type;
    // The same row with the trace given as 1, which shows that an omitted argument means trace 1.
    typeOne.args = {I4(1)};
    const std::string pair = std::to_string(c.r + 1) + "," + std::to_string(c.s + 1);
    // The expected text is taken from the query itself, so these rows show that both interfaces
    // agree, not what the wording is. The wording for an uncorrected pair is fixed further down as
    // "CAL OFF".
    const std::string info = Ask("SENS1:CORR:INF? " + pair);
    MemberRow described = Reads("INFormation", Str(info), {I4(c.r + 1), I4(c.s + 1)});
    const MemberRow rows[] = {type, typeOne, described};
    RunMemberRows(*correction.Get(), ISCPI_SENSe_CORRection::kInfo, rows);
    EXPECT_EQ(Ask("SENS1:CORR:TYPE1?"), c.scpi);
  }
  Range(0).Corrections().ClearCorrections();
  // With nothing installed the array keeps its form and reads "NONE", 1, 1. A bad trace gives 202
  // and a bad port 221. Each port argument is wrong on its own in turn, so both have to be
  // checked.
  const MemberRow rows[] = {
      ReadsAs("TYPE", TypeIs("NONE", 1, 1)),
      Reads("INFormation", Str("CAL OFF"), {I4(1), I4(1)}),
      Refuses(Call::Get, "TYPE", {I4(5)}, 202, u"Trace index out of range"),
      Refuses(Call::Get, "TYPE", {I4(0)}, 202, u"Trace index out of range"),
      Refuses(Call::Get, "TYPE", {I4(kMin32)}, 202, u"Trace index out of range"),
      Refuses(Call::Get, "INFormation", {I4(3), I4(1)}, 221, u"Invalid port index"),
      Refuses(Call::Get, "INFormation", {I4(1), I4(0)}, 221, u"Invalid port index"),
      Refuses(Call::Get, "INFormation", {I4(kMin32), I4(1)}, 221, u"Invalid port index"),
      Refuses(Call::Get, "INFormation", {I4(1), I4(kMax32)}, 221, u"Invalid port index"),
  };
  RunMemberRows(*correction.Get(), ISCPI_SENSe_CORRection::kInfo, rows);
}

TEST_F(SenseCorrectionTest, SwitchClearTriggerCableAndImpedance) {
  const auto correction = Correction(1);
  const MemberRow rows[] = {
      Writes("STATe", Flag(-1), Replies("SENS1:CORR:STAT?", "1")),
      Reads("STATe", Flag(1)),
      Writes("STATe", I4(0), Replies("SENS1:CORR:STAT?", "0")),
      Runs("CLEar", {}, [this](const com::Variant&) { EXPECT_EQ(Range(0).Corrections().GetCorrRange(0, 0), nullptr); }),
  };
  // Installs a correction again between the rows, so that CLEar has something to remove; otherwise
  // the null check would hold without it. The reset must leave the switch alone, as the read of 1
  // relies on the write in the row before.
  RunMemberRows(*correction.Get(), ISCPI_SENSe_CORRection::kInfo, rows, [this] { Install(3, 0, 0, 0, 0); });

  const auto trigger = Child<ISCPI_SENSe_CORRection_TRIGger>([&](auto** r) { return correction->get_TRIGger(r); });
  const auto free = Child<ISCPI_SENSe_CORRection_TRIGger_FREE>([&](auto** r) { return trigger->get_FREE(r); });
  // Any number other than 0 counts as on: 5 is written, SCPI replies 1 and the member reads 1.
  const MemberRow triggerRows[] = {
      Writes("STATe", Flag(0), Replies("SENS1:CORR:TRIG:FREE?", "0")),
      Reads("STATe", Flag(0)),
      Writes("STATe", I4(5), Replies("SENS1:CORR:TRIG:FREE?", "1")),
      Reads("STATe", Flag(1)),
  };
  RunMemberRows(*free.Get(), ISCPI_SENSe_CORRection_TRIGger_FREE::kInfo, triggerRows);

  const auto transform =
      Child<ISCPI_SENSe_CORRection_TRANsform>([&](auto** r) { return correction->get_TRANsform(r); });
  const auto cable = Child<ISCPI_SENSe_CORRection_TRANsform_TIME>([&](auto** r) { return transform->get_TIME(r); });
  // Values out of range are limited and not refused: a velocity factor of 0.001 becomes 0.01, and
  // a frequency of 1e15 becomes 999e9. Each is followed by a value within range, which the read
  // row then expects.
  const MemberRow cableRows[] = {
      Writes("STATe", Flag(-1), Replies("SENS1:CORR:TRAN:TIME:STAT?", "1")),
      Reads("STATe", Flag(1)),
      Writes("RVELocity", R8(0.001), Replies("SENS1:CORR:TRAN:TIME:RVEL?", ScpiReal(0.01))),
      Writes("RVELocity", R8(0.66), Replies("SENS1:CORR:TRAN:TIME:RVEL?", ScpiReal(0.66))),
      Reads("RVELocity", R8(0.66)),
      Writes("LOSS", R8(1.5), Replies("SENS1:CORR:TRAN:TIME:LOSS?", ScpiReal(1.5))),
      Reads("LOSS", R8(1.5)),
      Writes("FREQuency", R8(1e15), Replies("SENS1:CORR:TRAN:TIME:FREQ?", ScpiReal(999e9))),
      Writes("FREQuency", R8(2e9), Replies("SENS1:CORR:TRAN:TIME:FREQ?", ScpiReal(2e9))),
      Reads("FREQuency", R8(2e9)),
  };
  RunMemberRows(*cable.Get(), ISCPI_SENSe_CORRection_TRANsform_TIME::kInfo, cableRows);

  // Global: through a channel not in use too.
  for (const std::int32_t ch : {1, 9}) {
    const auto impedance =
        Child<ISCPI_SENSe_CORRection_IMPedance>([&](auto** r) { return Correction(ch)->get_IMPedance(r); });
    const auto input = Child<ISCPI_SENSe_CORRection_IMPedance_INPut>([&](auto** r) { return impedance->get_INPut(r); });
    // The second pass starts from the 75 that the first one left, so the write of 0.5 through
    // channel 9 has to change the value itself.
    const MemberRow impedanceRows[] = {
        Writes("MAGNitude", R8(0.5),
               [this](const com::Variant&) {
                 // 0.5 is raised to 1, and one write has to reach both ports. The model is read
                 // for this, as the query in the next row covers port 2 only.
                 EXPECT_EQ(kits.GetSystemZ0(0), 1.0);
                 EXPECT_EQ(kits.GetSystemZ0(1), 1.0);
               }),
        Writes("MAGNitude", R8(75), Replies("SENS:CORR:PORT2:IMP?", ScpiReal(75))),
        Reads("MAGNitude", R8(75)),
    };
    RunMemberRows(*input.Get(), ISCPI_SENSe_CORRection_IMPedance_INPut::kInfo, impedanceRows);
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(SenseCorrectionTest, PortExtensionAndItsLossTerms) {
  const auto ext = Child<ISCPI_SENSe_CORRection_EXTension>([&](auto** r) { return Correction(1)->get_EXTension(r); });
  const MemberRow extRows[] = {
      Writes("STATe", Flag(-1), Replies("SENS1:CORR:EXT?", "1")),
      Reads("STATe", Flag(1)),
  };
  RunMemberRows(*ext.Get(), ISCPI_SENSe_CORRection_EXTension::kInfo, extRows);

  const auto two = Port(1, 2);
  std::vector<MemberRow> rows = {
      Writes("TIME", R8(1e-9), Replies("SENS1:CORR:EXT:PORT2:TIME?", ScpiReal(1e-9))),
      Reads("TIME", R8(1e-9)),
      Writes("LDC", R8(0.25), Replies("SENS1:CORR:EXT:PORT2:LDC?", ScpiReal(0.25))),
      Reads("LDC", R8(0.25)),
  };
  // Writes puts only the value into the arguments. The term goes in front of it, giving for
  // example {1, 0.5} for LOSS, since the value of an indexed property comes last.
  const auto put = [](std::string member, std::int32_t term, double v, RowCheck check) {
    MemberRow row = Writes(std::move(member), R8(v), std::move(check));
    row.args.insert(row.args.begin(), I4(term));
    return row;
  };
  // The two terms get different values, 0.5 and 1.5, so that a swapped index would show in the
  // replies.
  rows.push_back(put("LOSS", 1, 0.5, Replies("SENS1:CORR:EXT:PORT2:LOSS1?", ScpiReal(0.5))));
  rows.push_back(put("LOSS", 2, 1.5, Replies("SENS1:CORR:EXT:PORT2:LOSS2?", ScpiReal(1.5))));
  rows.push_back(put("FREQuency", 2, 3e9, Replies("SENS1:CORR:EXT:PORT2:FREQ2?", ScpiReal(3e9))));
  rows.push_back(Reads("LOSS", R8(1.5), {I4(2)}));
  rows.push_back(Reads("FREQuency", R8(3e9), {I4(2)}));
  RunMemberRows(*two.Get(), ISCPI_SENSe_CORRection_EXTension_PORT::kInfo, rows);

  // A refused loss term leaves port 2 selected; a refused port selects nothing.
  const auto selected = [this](int port) {
    // ExtSelectPort counts from 0, so 1 stands for port 2.
    return [this, port](const com::Variant&) { EXPECT_EQ(Range(0).Fixture().ExtSelectPort, port); };
  };
  // Builds the same refusals for a read and a write of each bad term. The port is selected before
  // the term is checked, so the selection changes even though the call fails with 222.
  const auto refusals = [&](int selectedAfter) {
    const auto check = selected(selectedAfter);
    std::vector<MemberRow> out;
    for (const std::int32_t term : {0, 3, kMin32, kMax32}) {
      out.push_back(Refuses(Call::Get, "LOSS", {I4(term)}, 222, u"Data out of range", check));
      out.push_back(Refuses(Call::Put, "FREQuency", {I4(term), R8(1e9)}, 222, u"Data out of range", check));
    }
    return out;
  };
  // Puts the selection back to port 1 between rows. A 1 seen after a row was then set by that row,
  // and a 0 after a bad port shows that the port was refused before any selection.
  const auto reset = [this] { Range(0).SetExtSelectPort(0); };
  RunMemberRows(*two.Get(), ISCPI_SENSe_CORRection_EXTension_PORT::kInfo, refusals(1), reset);
  for (const std::int32_t pt : {0, 3, kMin32}) {
    const auto bad = Port(1, pt);
    const MemberRow badRows[] = {
        Refuses(Call::Get, "LOSS", {I4(1)}, 221, u"Invalid port index", selected(0)),
        Refuses(Call::Put, "LDC", {R8(1)}, 221, u"Invalid port index", selected(0)),
        Refuses(Call::Get, "TIME", {}, 221, u"Invalid port index"),
    };
    RunMemberRows(*bad.Get(), ISCPI_SENSe_CORRection_EXTension_PORT::kInfo, badRows, reset);
  }

  // INCLude(Il): the term of port 1; Il 3 refused after the selection.
  const auto one = Port(1, 1);
  // The getter accepts any il; a bad one is refused only when STATe is read or written.
  const auto include = [&](std::int32_t il) {
    return Child<ISCPI_SENSe_CORRection_EXTension_PORT_INCLude>([&](auto** r) { return one->get_INCLude(il, r); });
  };
  // Asks for both terms at once: "1;0" shows that switching on term 2 left term 1 off.
  const MemberRow includeRows[] = {
      Writes("STATe", Flag(-1), Replies("SENS1:CORR:EXT:PORT1:INCL2?;INCL1?", "1;0")),
      Reads("STATe", Flag(1)),
  };
  RunMemberRows(*include(2).Get(), ISCPI_SENSe_CORRection_EXTension_PORT_INCLude::kInfo, includeRows);
  for (const std::int32_t il : {3, 0, kMin32}) {
    // Term 1 is still off from before, so a bad il taken for term 1 would turn the reply into 1.
    const MemberRow badRows[] = {
        Refuses(Call::Put, "STATe", {Flag(-1)}, 222, u"Data out of range", Replies("SENS1:CORR:EXT:PORT1:INCL1?", "0")),
        Refuses(Call::Get, "STATe", {}, 222, u"Data out of range"),
    };
    RunMemberRows(*include(il).Get(), ISCPI_SENSe_CORRection_EXTension_PORT_INCLude::kInfo, badRows);
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// SENSe(Ch) for a channel not in use: the getters succeed, every leaf but the impedance's 201.
TEST_F(SenseCorrectionTest, ChannelsNotInUse) {
  const std::u16string text = u"Channel index out of range";
  for (const std::int32_t ch : {0, 9, 17, kMin32}) {
    SCOPED_TRACE(ch);
    const auto correction = Correction(ch);
    // The arguments are valid on a channel in use, so 201 is the only refusal they can meet. The
    // getter of the CORRection object itself has already succeeded.
    const MemberRow rows[] = {
        Refuses(Call::Get, "STATe", {}, 201, text),
        Refuses(Call::Put, "STATe", {Flag(-1)}, 201, text),
        Refuses(Call::Method, "CLEar", {}, 201, text),
        Refuses(Call::Get, "TYPE", {}, 201, text),
        Refuses(Call::Get, "INFormation", {I4(1), I4(1)}, 201, text),
    };
    RunMemberRows(*correction.Get(), ISCPI_SENSe_CORRection::kInfo, rows);
    // Port 1 and term 1 exist, so neither 221 nor 222 can get in the way of the channel's 201.
    const MemberRow portRows[] = {Refuses(Call::Get, "LOSS", {I4(1)}, 201, text),
                                  Refuses(Call::Put, "TIME", {R8(1e-9)}, 201, text)};
    RunMemberRows(*Port(ch, 1).Get(), ISCPI_SENSe_CORRection_EXTension_PORT::kInfo, portRows);
    const auto trigger = Child<ISCPI_SENSe_CORRection_TRIGger>([&](auto** r) { return correction->get_TRIGger(r); });
    const auto free = Child<ISCPI_SENSe_CORRection_TRIGger_FREE>([&](auto** r) { return trigger->get_FREE(r); });
    const MemberRow freeRows[] = {Refuses(Call::Get, "STATe", {}, 201, text)};
    RunMemberRows(*free.Get(), ISCPI_SENSe_CORRection_TRIGger_FREE::kInfo, freeRows);
    const auto transform =
        Child<ISCPI_SENSe_CORRection_TRANsform>([&](auto** r) { return correction->get_TRANsform(r); });
    const auto cable = Child<ISCPI_SENSe_CORRection_TRANsform_TIME>([&](auto** r) { return transform->get_TIME(r); });
    const MemberRow cableRows[] = {Refuses(Call::Put, "RVELocity", {R8(0.5)}, 201, text)};
    RunMemberRows(*cable.Get(), ISCPI_SENSe_CORRection_TRANsform_TIME::kInfo, cableRows);
  }
}

}  // namespace
}  // namespace sense_correction_test
}  // namespace orbel::automation::test
