// The SOURce branch through automation on the CALCulate suite's channels: the power sweep,
// port powers and coupling, slope, the ports' power correction tables in the pair form and the
// loss tables, read back over SCPI on the same session; refused input keeps what was stored;
// ACQuire's refusals before anything changes.
#include "automation/source_objects.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "automation/variant_to_double_vector.h"
#include "automation/calculate/calculate_tree.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "platform/com/safe_array.h"
#include "scpi/command_cases.h"

namespace orbel::automation::test {
namespace source_objects_test {
namespace {

using orbel::test::ScpiReal;
using orbel::test::ScpiReals;

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

com::Variant Doubles(const std::vector<double>& values) {
  return com::Variant::Array(std::make_shared<const com::SafeArray>(com::SafeArray::OfDoubles(values)));
}
// A 2 x 3 array of numbers, and a list of five with a text in the middle.
com::Variant Grid() {
  auto array = com::SafeArray::Create(com::VT_R8, {{0, 2}, {0, 3}});
  return com::Variant::Array(std::make_shared<const com::SafeArray>(std::move(*array)));
}
com::Variant WithText() {
  auto array = com::SafeArray::Create(com::VT_VARIANT, {{0, 5}});
  for (std::int32_t i = 0; i < 5; ++i) {
    const std::int32_t at[] = {i};
    EXPECT_EQ(array->PutElement(at, i == 2 ? Str("half") : com::Variant::R8(i == 0 ? 2 : 1e9 * i)), com::S_OK);
  }
  return com::Variant::Array(std::make_shared<const com::SafeArray>(std::move(*array)));
}

class SourceMembersTest : public CalculateTree {
protected:
  // The suite's channels hold the model's plain calibration data; the loss tables and the
  // power calibration port are the calibration unit's.
  SourceMembersTest() {
    for (int c = 0; c < 2; ++c) Channel(c).CalData = CalDataChannelParts().CreateCalData(Channel(c));
  }
  RowCheck Replies(std::string query, std::string want) {
    return [this, query, want](const com::Variant&) { EXPECT_EQ(Ask(query), want); };
  }
  // The array a get gave, as its numbers.
  static RowCheck Gives(std::vector<double> want) {
    return [want](const com::Variant& got) {
      std::vector<double> values;
      VariantToDoubleVector(got, values);
      EXPECT_EQ(values, want);
    };
  }
  com::ComPtr<ISCPI_SOURce_POWer> Power(std::int32_t ch) {
    const auto source = Child<ISCPI_SOURce>([&](auto** r) { return root->get_SOURce(ch, r); });
    return Child<ISCPI_SOURce_POWer>([&](auto** r) { return source->get_POWer(r); });
  }
  com::ComPtr<ISCPI_SOURce_POWer_PORT> Port(std::int32_t ch, std::int32_t port) {
    return Child<ISCPI_SOURce_POWer_PORT>([&](auto** r) { return Power(ch)->get_PORT(port, r); });
  }
  com::ComPtr<ISCPI_SOURce_POWer_PORT_CORRection> Correction(std::int32_t port) {
    return Child<ISCPI_SOURce_POWer_PORT_CORRection>([&](auto** r) { return Port(1, port)->get_CORRection(r); });
  }
  com::ComPtr<ISCPI_SOURce_POWer_PORT_CORRection_COLLect> Collection(std::int32_t ch, std::int32_t port) {
    const auto correction =
        Child<ISCPI_SOURce_POWer_PORT_CORRection>([&](auto** r) { return Port(ch, port)->get_CORRection(r); });
    return Child<ISCPI_SOURce_POWer_PORT_CORRection_COLLect>([&](auto** r) { return correction->get_COLLect(r); });
  }
  com::ComPtr<ISCPI_SOURce_POWer_PORT_CORRection_COLLect_TABLe_LOSS> Loss(std::int32_t port) {
    const auto collect = Collection(1, port);
    const auto table =
        Child<ISCPI_SOURce_POWer_PORT_CORRection_COLLect_TABLe>([&](auto** r) { return collect->get_TABLe(r); });
    return Child<ISCPI_SOURce_POWer_PORT_CORRection_COLLect_TABLe_LOSS>([&](auto** r) { return table->get_LOSS(r); });
  }
  int PowerCalPort() { return GetTCalData(Channel(0)).Setup().PowerCalPort; }
};

TEST_F(SourceMembersTest, PowersSweepAndSlopeReachThePlan) {
  const auto power = Power(1);
  const std::string sweep = "SOUR1:POW:STAR?;STOP?;CENT?;SPAN?";
  const MemberRow sweepRows[] = {
      Writes("STARt", R8(-20), Replies("SOUR1:POW:STAR?", ScpiReal(-20))),
      Writes("STOP", R8(0), Replies(sweep, ScpiReal(-20) + ";" + ScpiReal(0) + ";" + ScpiReal(-10) + ";" + ScpiReal(20))),
      Writes("CENTer", R8(-5), Replies(sweep, ScpiReal(-15) + ";" + ScpiReal(5) + ";" + ScpiReal(-5) + ";" + ScpiReal(20))),
      Writes("SPAN", R8(4), Replies(sweep, ScpiReal(-7) + ";" + ScpiReal(-3) + ";" + ScpiReal(-5) + ";" + ScpiReal(4))),
      Reads("STARt", R8(-7)),
      Reads("STOP", R8(-3)),
      Reads("CENTer", R8(-5)),
      Reads("SPAN", R8(4)),
  };
  RunMemberRows(*power.Get(), ISCPI_SOURce_POWer::kInfo, sweepRows);
  // Values that are no number change nothing.
  const std::string kept = ScpiReal(-7) + ";" + ScpiReal(-3) + ";" + ScpiReal(-5) + ";" + ScpiReal(4);
  std::vector<MemberRow> ignored;
  for (const char* member : {"STARt", "STOP", "CENTer", "SPAN"})
    for (const double v : {kNan, kInf, -kInf}) ignored.push_back(Writes(member, R8(v), Replies(sweep, kept)));
  RunMemberRows(*power.Get(), ISCPI_SOURce_POWer::kInfo, ignored);

  // Port 1's level is LEVel's; coupled ports follow each other, uncoupled ones not.
  const auto level = Child<ISCPI_SOURce_POWer_LEVel>([&](auto** r) { return power->get_LEVel(r); });
  const auto immediate = Child<ISCPI_SOURce_POWer_LEVel_IMMediate>([&](auto** r) { return level->get_IMMediate(r); });
  const auto port2 = Port(1, 2);
  const auto port2Level = Child<ISCPI_SOURce_POWer_PORT_LEVel>([&](auto** r) { return port2->get_LEVel(r); });
  const auto port2Immediate =
      Child<ISCPI_SOURce_POWer_PORT_LEVel_IMMediate>([&](auto** r) { return port2Level->get_IMMediate(r); });
  const std::string ports = "SOUR1:POW:PORT1?;PORT2?";
  const MemberRow coupledRows[] = {
      Writes("AMPLitude", R8(-10), Replies(ports, ScpiReal(-10) + ";" + ScpiReal(-10))),
      Reads("AMPLitude", R8(-10)),
      Writes("AMPLitude", R8(kNan), Replies(ports, ScpiReal(-10) + ";" + ScpiReal(-10))),
      Writes("AMPLitude", R8(-kInf), Replies(ports, ScpiReal(-10) + ";" + ScpiReal(-10))),
  };
  RunMemberRows(*immediate.Get(), ISCPI_SOURce_POWer_LEVel_IMMediate::kInfo, coupledRows);
  const MemberRow couplingRows[] = {
      Writes("COUPle", Flag(0), Replies("SOUR1:POW:PORT:COUP?", "0")),
      Reads("COUPle", Flag(0)),
  };
  RunMemberRows(*port2.Get(), ISCPI_SOURce_POWer_PORT::kInfo, couplingRows);
  const MemberRow port2Rows[] = {
      Writes("AMPLitude", R8(-12), Replies(ports, ScpiReal(-10) + ";" + ScpiReal(-12))),
      Reads("AMPLitude", R8(-12)),
      Writes("AMPLitude", R8(kInf), Replies(ports, ScpiReal(-10) + ";" + ScpiReal(-12))),
  };
  RunMemberRows(*port2Immediate.Get(), ISCPI_SOURce_POWer_PORT_LEVel_IMMediate::kInfo, port2Rows);
  const MemberRow recoupleRows[] = {
      Writes("COUPle", Flag(1), Replies(ports, ScpiReal(-10) + ";" + ScpiReal(-10))),
  };
  RunMemberRows(*port2.Get(), ISCPI_SOURce_POWer_PORT::kInfo, recoupleRows);

  // The slope rounds to 0.1 dB/GHz and clamps to ±2.
  const auto slope = Child<ISCPI_SOURce_POWer_LEVel_SLOPe>([&](auto** r) { return level->get_SLOPe(r); });
  const MemberRow slopeRows[] = {
      Writes("DATA", R8(0.26), Replies("SOUR1:POW:SLOP?", ScpiReal(0.3))),
      Writes("DATA", R8(-5), Replies("SOUR1:POW:SLOP?", ScpiReal(-2))),
      Writes("DATA", R8(1e300), Replies("SOUR1:POW:SLOP?", ScpiReal(2))),
      Reads("DATA", R8(2)),
      Writes("DATA", R8(kNan), Replies("SOUR1:POW:SLOP?", ScpiReal(2))),
      Writes("DATA", R8(-kInf), Replies("SOUR1:POW:SLOP?", ScpiReal(2))),
      Writes("STATe", Flag(-1), Replies("SOUR1:POW:SLOP:STAT?", "1")),
      Reads("STATe", Flag(1)),
  };
  RunMemberRows(*slope.Get(), ISCPI_SOURce_POWer_LEVel_SLOPe::kInfo, slopeRows);
}

TEST_F(SourceMembersTest, PortsOutsideOneAndTwoAreRefusedAtTheGetter) {
  const auto power = Power(1);
  for (const std::int32_t port : {0, 3, std::numeric_limits<std::int32_t>::min()}) {
    com::TakeErrorInfo();
    ISCPI_SOURce_POWer_PORT* raw = nullptr;
    EXPECT_EQ(power->get_PORT(port, &raw), Fails(114)) << port;
    EXPECT_EQ(raw, nullptr);
    const auto error = com::TakeErrorInfo();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(Utf16ToUtf8(error->description), "Port index out of range");
  }
}

// The pair form: n, then frequency and correction. Refused tables keep the installed one and
// the port's switch.
TEST_F(SourceMembersTest, PowerCorrectionTablesInThePairForm) {
  const auto correction = Correction(2);
  const std::vector<double> table = {2, 1e9, 0.5, 2e9, 1.25};
  const MemberRow installRows[] = {
      Writes("DATA", Doubles(table), Replies("SOUR1:POW:PORT2:CORR?;:SOUR1:POW:PORT1:CORR?", "1;0")),
      ReadsAs("DATA", Gives(table)),
      Reads("STATe", Flag(1)),
      Writes("STATe", Flag(0), Replies("SOUR1:POW:PORT2:CORR?", "0")),
      ReadsAs("DATA", Gives(table)),
  };
  RunMemberRows(*correction.Get(), ISCPI_SOURce_POWer_PORT_CORRection::kInfo, installRows);

  const auto install = [&] {
    ASSERT_EQ(correction->put_DATA(Doubles(table)), com::S_OK);
    ASSERT_EQ(correction->put_STATe(0), com::S_OK);
  };
  const auto unchanged = [&](const com::Variant&) {
    com::Variant got;
    ASSERT_EQ(correction->get_DATA(&got), com::S_OK);
    Gives(table)(got);
    EXPECT_EQ(Ask("SOUR1:POW:PORT2:CORR?"), "0");
  };
  const std::u16string kExecution = u"Execution error";
  const MemberRow refusedRows[] = {
      Refuses(Call::Put, "DATA", {Doubles({1, 1e9, 0.5})}, 200, kExecution, unchanged),  // one point
      Refuses(Call::Put, "DATA", {Doubles({3, 1e9, 0, 2e9, 0, 1.5e9, 0})}, 200, kExecution, unchanged),  // up and down
      Refuses(Call::Put, "DATA", {Doubles({2, kNan, 0, 2e9, 0})}, 200, kExecution, unchanged),
      Refuses(Call::Put, "DATA", {Doubles({2, 1e9, kInf, 2e9, 0})}, 200, kExecution, unchanged),
      Refuses(Call::Put, "DATA", {Doubles({kNan, 1e9, 0, 2e9, 0})}, 200, kExecution, unchanged),
      Refuses(Call::Put, "DATA", {Doubles({kInf, 1e9, 0, 2e9, 0})}, 200, kExecution, unchanged),
      Refuses(Call::Put, "DATA", {Doubles({1e40, 1e9, 0, 2e9, 0})}, 200, kExecution, unchanged),
      Refuses(Call::Put, "DATA", {Doubles({1.5, 1e9, 0, 2e9})}, 200, kExecution, unchanged),
      Refuses(Call::Put, "DATA", {Doubles({-1})}, 200, kExecution, unchanged),
      Refuses(Call::Put, "DATA", {Doubles({})}, 200, kExecution, unchanged),
      Refuses(Call::Put, "DATA", {Doubles({2, 1e9, 0, 2e9})}, 200, kExecution, unchanged),           // 2n
      Refuses(Call::Put, "DATA", {Doubles({2, 1e9, 0, 2e9, 0, 3e9})}, 200, kExecution, unchanged),   // 2n + 2
      Refuses(Call::Put, "DATA", {R8(1)}, 220, u"Parameter error", unchanged),
      Refuses(Call::Put, "DATA", {Grid()}, 220, u"Parameter error", unchanged),
      Refuses(Call::Put, "DATA", {WithText()}, 0, u"Type mismatch", unchanged),
  };
  RunMemberRows(*correction.Get(), ISCPI_SOURce_POWer_PORT_CORRection::kInfo, refusedRows, install);

  // The single 0 removes the table; the get then answers [0].
  const MemberRow clearRows[] = {
      Writes("DATA", Doubles({0})),
      ReadsAs("DATA", Gives({0})),
  };
  RunMemberRows(*correction.Get(), ISCPI_SOURce_POWer_PORT_CORRection::kInfo, clearRows);
}

// The loss tables: 2n + 1 values, a falling or non-finite frequency refused; no member moves
// the channel's power calibration port.
TEST_F(SourceMembersTest, LossTablesLeaveThePowerCalibrationPort) {
  GetTCalData(Channel(0)).SetPowerCalPort(0);
  const auto loss = Loss(2);
  const std::vector<double> table = {2, 1e9, 0.5, 2e9, 0.75};
  const auto port = [this](const com::Variant&) { EXPECT_EQ(PowerCalPort(), 0); };
  const auto kept = [&](const com::Variant& v) {
    port(v);
    EXPECT_EQ(Ask("SOUR1:POW:PORT2:CORR:COLL:TABL:LOSS:DATA?"), ScpiReals(table));
  };
  const MemberRow rows[] = {
      Writes("DATA", Doubles(table), kept),
      ReadsAs("DATA", [&](const com::Variant& v) {
        Gives(table)(v);
        port(v);
      }),
      Writes("STATe", Flag(1), [&](const com::Variant& v) {
        port(v);
        EXPECT_EQ(Ask("SOUR1:POW:PORT2:CORR:COLL:TABL:LOSS?"), "1");
      }),
      Reads("STATe", Flag(1)),
      Refuses(Call::Put, "DATA", {Doubles({2, 2e9, 0, 1e9, 0})}, 200, u"Execution error", kept),  // falling
      Refuses(Call::Put, "DATA", {Doubles({2, kNan, 0, 2e9, 0})}, 200, u"Execution error", kept),
      Refuses(Call::Put, "DATA", {Doubles({2, 1e9, 1e300 * 1e300, 2e9, 0})}, 200, u"Execution error", kept),
      Refuses(Call::Put, "DATA", {Doubles({kNan})}, 200, u"Execution error", kept),
      Refuses(Call::Put, "DATA", {Doubles({1e300, 1e9, 0})}, 200, u"Execution error", kept),
      Refuses(Call::Put, "DATA", {Doubles({2, 1e9, 0, 2e9})}, 200, u"Execution error", kept),
      Refuses(Call::Put, "DATA", {Doubles({2, 1e9, 0, 2e9, 0, 3e9})}, 200, u"Execution error", kept),
      Refuses(Call::Put, "DATA", {Grid()}, 220, u"Parameter error", kept),
      Refuses(Call::Put, "DATA", {WithText()}, 0, u"Type mismatch", kept),
  };
  RunMemberRows(*loss.Get(), ISCPI_SOURce_POWer_PORT_CORRection_COLLect_TABLe_LOSS::kInfo, rows);
  EXPECT_EQ(Ask("SOUR1:POW:PORT1:CORR:COLL:TABL:LOSS:DATA?"), ScpiReals({0})) << "port 1 keeps its own";
}

// ACQuire refuses a channel not in use (201), then an engine not ready (240, no calibration
// record here), each before the power calibration port moves.
TEST_F(SourceMembersTest, AcquireRefusalsLeaveThePowerCalibrationPort) {
  GetTCalData(Channel(0)).SetPowerCalPort(0);
  com::TakeErrorInfo();
  EXPECT_EQ(Collection(3, 2)->ACQuire(), Fails(201));
  EXPECT_EQ(Collection(1, 2)->ACQuire(), Fails(240));
  const auto error = com::TakeErrorInfo();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(Utf16ToUtf8(error->description), "Analyzer not ready");
  EXPECT_EQ(PowerCalPort(), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace source_objects_test
}  // namespace orbel::automation::test
