// The SENSe CORRection COEFficient leaves through automation on the calibration host: the
// user terms by name under automation's rules (any even or odd count, an empty array empties a
// term), the terms of the applied correction (an empty array without one, where SCPI refuses),
// the methods' ports, the installation, and the refusals that change nothing.
#include "automation/sense/coefficient_objects.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "cal_tree.h"
#include "calkit/data/cal_data.h"
#include "model/stages/correction_tables.h"

namespace orbel::automation::test {
namespace sense_coefficient_test {
namespace {

// Plays tables of rows against the COEFficient objects: a row names a member, its arguments and
// the expected result or refusal, and RunMemberRows runs the optional reset ahead of each row. The
// checks look behind the automation call, into the calibration through Cal() and Range(0) or
// through the SCPI connection a, because both front ends work on the same state. Several rows
// carry two wrong arguments at once to fix which one is reported, an order that differs between
// reading and writing DATA. Ports count from 1 in the rows and from 0 in the stores.
constexpr std::int32_t kMinI4 = std::numeric_limits<std::int32_t>::min();

class SenseCoefficientTest : public SenseCalTree {
protected:
  // The walk from the root succeeds even for a channel that is not in use, such as 0 or 17; the
  // refusal comes from the leaf call on the returned object.
  com::ComPtr<ISCPI_SENSe_CORRection_COEFficient> Coefficient(std::int32_t ch = 1) {
    const auto correction = Correction(ch);
    return Child<ISCPI_SENSe_CORRection_COEFficient>([&](auto** r) { return correction->get_COEFficient(r); });
  }
  // A row of DATA with its name and ports.
  static MemberRow Data(MemberRow row, const char* name, std::int32_t rpt, std::int32_t spt) {
    // Inserting at the front keeps a written value last: a Put row becomes name, rpt, spt, value,
    // and a Get row has just the first three.
    row.args.insert(row.args.begin(), {Str(name), I4(rpt), I4(spt)});
    return row;
  }
  // Counts complex values, not doubles, in the ES term of port 1 (index 0). Three doubles make a
  // size of 1, as the unpaired third is dropped.
  RowCheck SizeOfES1(std::size_t n) {
    return [this, n](const com::Variant&) { EXPECT_EQ(Cal().GetCoefES(0).size(), n); };
  }
  // Tells an empty array from no array at all. The pointer is asserted first because the bound is
  // read through it, and the lower bound must be 0 even without elements.
  RowCheck IsEmptyArray() {
    return [](const com::Variant& got) {
      ASSERT_NE(got.ArrayValue(), nullptr);
      EXPECT_EQ(NumbersOf(got).size(), 0u);
      EXPECT_EQ(got.ArrayValue()->Bound(0).lowerBound, 0);
    };
  }
};

TEST_F(SenseCoefficientTest, UserTermsUnderTheAutomationRules) {
  const auto coefficient = Coefficient();
  const std::vector<double> four{0.1, 0.2, 0.3, 0.4};
  // Seeds two complex values, so a size of 1 or 0 afterwards proves that a write replaced the
  // term, and 2 after a refusal that it still stands.
  const auto reset = [&] { Cal().GetCoefES(0) = {{9, 9}, {9, 9}}; };
  // ES belongs to one port, so 1,2 breaks the name's rule and gives 220, as does ET with 2,2,
  // which needs two different ports. The pair 3,3 satisfies the rule for ES and fails on the port
  // range instead, with 221. kMinI4 takes the same path and guards the step to a zero-based index,
  // since kMinI4 - 1 does not fit in 32 bits.
  const MemberRow rows[] = {
      Data(Writes("DATA", Doubles(four)), "es", 1, 1),
      Data(Writes("DATA", Doubles({0.1, 0.2, 0.3}), SizeOfES1(1)), "ES", 1, 1),
      Data(Writes("DATA", Doubles({}), SizeOfES1(0)), "Es", 1, 1),
      Data(Writes("DATA", Doubles(four, Shape::OneColumn), SizeOfES1(2)), "ES", 1, 1),
      Data(Refuses(Call::Put, "DATA", {R8(1)}, 220, u"Parameter error", SizeOfES1(2)), "ES", 1, 1),
      Data(Refuses(Call::Put, "DATA", {Str("0.1,0.2")}, 220, u"Parameter error", SizeOfES1(2)), "ES", 1, 1),
      Data(Refuses(Call::Put, "DATA", {Doubles(four)}, 220, u"Parameter error", SizeOfES1(2)), "ES", 1, 2),
      Data(Refuses(Call::Put, "DATA", {Doubles(four)}, 220, u"Parameter error", SizeOfES1(2)), "ESX", 1, 1),
      Data(Refuses(Call::Put, "DATA", {Doubles(four)}, 220, u"Parameter error", SizeOfES1(2)), "ET", 2, 2),
      Data(Refuses(Call::Put, "DATA", {Doubles(four)}, 221, u"Invalid port index", SizeOfES1(2)), "ES", 3, 3),
      Data(Refuses(Call::Put, "DATA", {Doubles(four)}, 221, u"Invalid port index", SizeOfES1(2)), "ES", kMinI4,
           kMinI4),
  };
  RunMemberRows(*coefficient.Get(), ISCPI_SENSe_CORRection_COEFficient::kInfo, rows, reset);
  // The channel before the name's rule and the ports.
  const MemberRow otherChannel[] = {
      Data(Refuses(Call::Put, "DATA", {Doubles(four)}, 201, u"Channel index out of range"), "ES", 1, 2)};
  // Ports 1,2 are wrong for ES too, yet the answer is 201 and not 220: a write looks at the
  // channel first.
  for (const std::int32_t ch : {0, 3, 17})
    RunMemberRows(*Coefficient(ch).Get(), ISCPI_SENSe_CORRection_COEFficient::kInfo, otherChannel);
  // The refusals went back to the automation caller alone; nothing was queued for the SCPI
  // connection.
  EXPECT_EQ(Error(*a), "0,\"No error\"");
}

TEST_F(SenseCoefficientTest, AppliedTermsAndTheirRefusals) {
  const auto coefficient = Coefficient();
  // Without a table the member answers an empty array where the SCPI query refuses.
  ASSERT_EQ(Error(*a), "0,\"No error\"");
  // No reset is needed, as reading changes nothing. ET with 1 and kMinI4 has two different ports,
  // so it gets past the name's rule and is refused by the range with 221.
  const MemberRow rows[] = {
      Data(ReadsAs("DATA", IsEmptyArray()), "es", 1, 1),
      Data(ReadsAs("DATA", IsEmptyArray()), "ET", 2, 1),
      Data(Refuses(Call::Get, "DATA", {}, 220, u"Parameter error"), "ES", 1, 2),
      Data(Refuses(Call::Get, "DATA", {}, 220, u"Parameter error"), "EX", 1, 1),
      Data(Refuses(Call::Get, "DATA", {}, 220, u"Parameter error"), "XX", 1, 1),
      Data(Refuses(Call::Get, "DATA", {}, 220, u"Parameter error"), "E", 1, 1),
      Data(Refuses(Call::Get, "DATA", {}, 221, u"Invalid port index"), "ES", 3, 3),
      Data(Refuses(Call::Get, "DATA", {}, 221, u"Invalid port index"), "ET", 1, kMinI4),
  };
  RunMemberRows(*coefficient.Get(), ISCPI_SENSe_CORRection_COEFficient::kInfo, rows);
  // The refused query adds no reply of its own, so the line holds just the answer to SYST:ERR?,
  // which also takes the error off the queue.
  EXPECT_EQ(a->Query("SENS:CORR:COEF? ES,1,1;:SYST:ERR?").value_or(""), "-200,\"Execution error\"");
  // The name's rule before the channel.
  const MemberRow otherChannel[] = {
      Data(Refuses(Call::Get, "DATA", {}, 220, u"Parameter error"), "ES", 1, 2),
      Data(Refuses(Call::Get, "DATA", {}, 201, u"Channel index out of range"), "ES", 1, 1),
  };
  // Reading reverses the order of a write: ES with 1,2 gives 220 on an unused channel, and the
  // valid pair 1,1 is needed to reach the 201.
  for (const std::int32_t ch : {0, 3, 17})
    RunMemberRows(*Coefficient(ch).Get(), ISCPI_SENSe_CORRection_COEFficient::kInfo, otherChannel);
}

TEST_F(SenseCoefficientTest, MethodsTakeTheirPortsAsScpiDoes) {
  const auto coefficient = Coefficient();
  const auto method = Child<ISCPI_SENSe_CORRection_COEFficient_METHod>([&](auto** r) { return coefficient->get_METHod(r); });
  const auto response =
      Child<ISCPI_SENSe_CORRection_COEFficient_METHod_RESPonse>([&](auto** r) { return method->get_RESPonse(r); });
  // Starts from a method on port 2, so that a refused row has a known type to fall back on.
  const auto reset = [&] { ASSERT_TRUE(Done(*a, "SENS:CORR:COEF:METH:SOLT1 2")); };
  // Asks through the COLLect branch although the method was set through COEFficient: both select
  // the same calibration method.
  const auto is = [this](const char* type) { return Replies("SENS:CORR:COLL:METH:TYPE?", type); };
  const auto unchanged = is("SOLT1");
  // The shape is judged before the ports: three elements or a scalar give 220. Elements are then
  // cut to whole numbers, so 0.5 becomes port 0 and gives 221, as do two equal ports.
  const MemberRow methodRows[] = {
      Writes("ERESponse", Doubles({1, 2}), is("1PATH")),
      Writes("ERESponse", Doubles({2.9999, 1}, Shape::OneRow), [this](const com::Variant&) {
        // 2.9999 is cut to port 2 and stored as index 1; the second element, port 1, is stored as
        // index 0.
        EXPECT_EQ(Cal().GetRTPairPort2(), 1);
        EXPECT_EQ(Cal().GetRTPairPort1(), 0);
      }),
      Refuses(Call::Put, "ERESponse", {Doubles({1, 1})}, 221, u"Invalid port index", unchanged),
      Refuses(Call::Put, "ERESponse", {Doubles({1, 3})}, 221, u"Invalid port index", unchanged),
      Refuses(Call::Put, "ERESponse", {Doubles({0.5, 2})}, 221, u"Invalid port index", unchanged),
      Refuses(Call::Put, "ERESponse", {Doubles({1, 2, 3})}, 220, u"Parameter error", unchanged),
      Refuses(Call::Put, "ERESponse", {I4(1)}, 220, u"Parameter error", unchanged),
      Writes("SOLT2", Doubles({2, 1}), is("SOLT2")),
      Refuses(Call::Put, "SOLT2", {Doubles({2, 2})}, 221, u"Invalid port index", unchanged),
      Writes("SOLT1", I4(1), is("SOLT1")),
      Refuses(Call::Put, "SOLT1", {I4(3)}, 221, u"Invalid port index", unchanged),
      Refuses(Call::Put, "SOLT1", {I4(kMinI4)}, 221, u"Invalid port index", unchanged),
  };
  // The reset matters here: the row after the accepted SOLT2 expects SOLT1 again.
  RunMemberRows(*method.Get(), ISCPI_SENSe_CORRection_COEFficient_METHod::kInfo, methodRows, reset);
  const MemberRow responseRows[] = {
      Writes("OPEN", I4(1), is("RESPO")),
      Writes("SHORt", I4(2), is("RESPS")),
      Writes("THRU", Doubles({2, 1}), is("RESPT")),
      Refuses(Call::Put, "OPEN", {I4(0)}, 221, u"Invalid port index", unchanged),
      Refuses(Call::Put, "THRU", {Doubles({2})}, 220, u"Parameter error", unchanged),
  };
  RunMemberRows(*response.Get(), ISCPI_SENSe_CORRection_COEFficient_METHod_RESPonse::kInfo, responseRows, reset);
  // The ports before the channel.
  const auto otherMethod =
      Child<ISCPI_SENSe_CORRection_COEFficient_METHod>([&](auto** r) { return Coefficient(3)->get_METHod(r); });
  // Port 3 on channel 3 is wrong twice and reports the port; a valid port 1 brings out the
  // channel. Writing DATA checks these the other way round.
  const MemberRow otherRows[] = {
      Refuses(Call::Put, "SOLT1", {I4(3)}, 221, u"Invalid port index"),
      Refuses(Call::Put, "SOLT1", {I4(1)}, 201, u"Channel index out of range"),
  };
  RunMemberRows(*otherMethod.Get(), ISCPI_SENSe_CORRection_COEFficient_METHod::kInfo, otherRows);
}

// Complete reflection terms of port 1 install its response table; its tracking then reads back
// through both front ends alike, and a second installation has nothing left to install.
TEST_F(SenseCoefficientTest, SaveInstallsTheUserTermsAndRefusesWhatCannotBeInstalled) {
  const auto coefficient = Coefficient();
  // Real and imaginary parts alternate, two doubles a point: point 3 holds 0.87 and 0.15. Values
  // that change from point to point make a shifted or swapped read-back show.
  std::vector<double> er;
  for (int i = 0; i < Points(); ++i) er.insert(er.end(), {0.9 - 0.01 * i, 0.05 * i});
  const auto method = Child<ISCPI_SENSe_CORRection_COEFficient_METHod>([&](auto** r) { return coefficient->get_METHod(r); });
  const auto response =
      Child<ISCPI_SENSe_CORRection_COEFficient_METHod_RESPonse>([&](auto** r) { return method->get_RESPonse(r); });
  // Handed to RunMemberRows as the reset, so the terms and the method are in place before SAVE is
  // called.
  const auto userTerms = [&] {
    for (const char* name : {"ER", "ED", "ES"})
      ASSERT_EQ(coefficient->put_DATA(com::Bstr(Utf8ToUtf16(name)), 1, 1, Doubles(er)), com::S_OK) << name;
    ASSERT_EQ(response->put_OPEN(1), com::S_OK);
  };
  const MemberRow rows[] = {Runs("SAVE", {}, [&](const com::Variant&) {
    ASSERT_NE(Range(0).Corrections().GetCorrRange(0, 0), nullptr);
    com::Variant got;
    ASSERT_EQ(coefficient->get_DATA(com::Bstr(u"er"), 1, 1, &got), com::S_OK);
    const std::vector<double> back = NumbersOf(got);
    // Must hold before the loop, which indexes back by the size of er.
    ASSERT_EQ(back.size(), er.size());
    for (std::size_t i = 0; i < er.size(); ++i) EXPECT_NEAR(back[i], er[i], 1e-12) << i;
    EXPECT_EQ(orbel::test::ScpiReals(NumbersOf(got)), a->Query("SENS:CORR:COEF? ER,1,1").value_or(""));
    // Run without a reset, so no fresh terms are written and SAVE finds nothing to install.
    const MemberRow again[] = {Refuses(Call::Method, "SAVE", {}, 200, u"Execution error")};
    RunMemberRows(*coefficient.Get(), ISCPI_SENSe_CORRection_COEFficient::kInfo, again);
  })};
  RunMemberRows(*coefficient.Get(), ISCPI_SENSe_CORRection_COEFficient::kInfo, rows, userTerms);

  // A four-port method has ports this analyzer lacks: 221 and nothing installed.
  ASSERT_TRUE(Done(*a, "SENS:CORR:CLE;:SENS:CORR:COEF:METH:SOLT4 1,2,3,4"));
  // The clear has to have removed the table installed above, or the null check after the refused
  // SAVE would prove nothing.
  ASSERT_EQ(Range(0).Corrections().GetCorrRange(0, 0), nullptr);
  const MemberRow fourPort[] = {Refuses(Call::Method, "SAVE", {}, 221, u"Invalid port index", [this](const com::Variant&) {
    EXPECT_EQ(Range(0).Corrections().GetCorrRange(0, 0), nullptr);
  })};
  RunMemberRows(*coefficient.Get(), ISCPI_SENSe_CORRection_COEFficient::kInfo, fourPort);
  EXPECT_EQ(Error(*a), "0,\"No error\"");
}

}  // namespace
}  // namespace sense_coefficient_test
}  // namespace orbel::automation::test
