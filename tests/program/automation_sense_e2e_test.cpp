// The SENSe branch through automation on the built program and the emulated module, a client
// activating it by ProgID beside a raw-socket SCPI client: the sweep set up through the
// members, the segment list in its three array shapes, a full two-port calibration measured
// through CORRection.COLLect behind the module's error boxes, the corrected data equal to the
// device and, bit for bit, to the SCPI block of the same data, as an error term is to its
// SCPI block; settings made through either path read back through the other, and no
// automation failure in the SCPI error queue.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/type_library.h"
#include "automation/variant_to_double_vector.h"
#include "foundation/text/text_encoding.h"
#include "platform/com/safe_array.h"
#include "solt_program.h"
#include "support/remote_clients/automation_client.h"
#include "support/scpi/command_cases.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace automation_sense_e2e_test {

using com::Variant;
using solt_program::C;

const std::string kNoError = "0,\"No error\"";

enum class Shape { Flat, OneRow, OneColumn };
Variant Doubles(const std::vector<double>& values, Shape shape = Shape::Flat) {
  if (shape == Shape::Flat)
    return Variant::Array(std::make_shared<const com::SafeArray>(com::SafeArray::OfDoubles(values)));
  const auto n = static_cast<std::uint32_t>(values.size());
  auto array = shape == Shape::OneRow ? com::SafeArray::Create(com::VT_R8, {{0, 1}, {0, n}})
                                      : com::SafeArray::Create(com::VT_R8, {{0, n}, {0, 1}});
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(n); ++i) {
    const std::int32_t row[] = {0, i}, column[] = {i, 0};
    EXPECT_EQ(array->PutElement(shape == Shape::OneRow ? row : column, Variant::R8(values[static_cast<std::size_t>(i)])),
              com::S_OK);
  }
  return Variant::Array(std::make_shared<const com::SafeArray>(std::move(*array)));
}
Variant Text(const char* text) { return Variant::Text(com::Bstr(Utf8ToUtf16(text))); }

class AutomationSenseProgram : public solt_program::SoltProgram {
protected:
  static void SetUpTestSuite() {
    static TempDir config{"orbel-automation-sense-e2e"};
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    auto run = platform::ChildProcess::spawn(ORBEL_PROGRAM, {ORBEL_PROGRAM, "/regserver"}, false);
    ASSERT_TRUE(run.has_value());
    ASSERT_EQ(run->wait().value_or(-1), 0);
  }
  void SetUp() override {
    SoltProgram::SetUp();
    com::HRESULT hr = com::S_OK;
    std::string why;
    client = AutomationClient::Activate("Orbel.Application", hr, why);
    ASSERT_TRUE(client.has_value()) << why;
    root = Node(client->Create(automation::IOrbel::kClsid), u"SCPI");
    sense = Node(root, u"SENSe", {Variant::I4(1)});
  }
  com::BridgeHandle Node(com::BridgeHandle parent, const std::u16string& name, std::vector<Variant> args = {}) {
    const com::BridgeHandle h = AutomationClient::ObjectOf(client->Get(parent, name, std::move(args)));
    EXPECT_NE(h, 0u) << Utf16ToUtf8(name);
    return h;
  }
  // A put with its index arguments first; S_OK expected.
  void Put(com::BridgeHandle o, const std::u16string& name, Variant v, std::vector<Variant> args = {}) {
    args.push_back(std::move(v));
    const RemoteResult r = client->Invoke(o, name, com::kDispatchPropertyPut, std::move(args));
    EXPECT_EQ(r.hr, com::S_OK) << Utf16ToUtf8(name) << ": " << (r.error ? Utf16ToUtf8(r.error->description) : "");
  }
  Variant Value(com::BridgeHandle o, const std::u16string& name, std::vector<Variant> args = {}) {
    const RemoteResult r = client->Get(o, name, std::move(args));
    EXPECT_EQ(r.hr, com::S_OK) << Utf16ToUtf8(name);
    return r.value;
  }
  std::vector<double> Numbers(com::BridgeHandle o, const std::u16string& name, std::vector<Variant> args = {}) {
    std::vector<double> out;
    automation::VariantToDoubleVector(Value(o, name, std::move(args)), out);
    return out;
  }
  std::string Ask(const std::string& query) { return c->Query(query).value_or("(none)"); }

  std::optional<AutomationClient> client;
  com::BridgeHandle root = 0, sense = 0;
};

TEST_F(AutomationSenseProgram, SweepCalibrationAndDataThroughTheSenseMembers) {
  // 1. The sweep set up through the members, read over SCPI.
  ASSERT_EQ(Ask("TRIG:SOUR INT;:INIT:CONT ON;:SYST:ERR?"), kNoError);
  const com::BridgeHandle sweep = Node(sense, u"SWEep");
  const com::BridgeHandle frequency = Node(sense, u"FREQuency");
  Put(sweep, u"TYPE", Text("lin"));
  Put(sweep, u"POINts", Variant::I4(11));
  Put(frequency, u"STARt", Variant::R8(1e9));
  Put(frequency, u"STOP", Variant::R8(3e9));
  Put(Node(sense, u"BANDwidth"), u"RESolution", Variant::R8(1000));
  const com::BridgeHandle average = Node(sense, u"AVERage");
  Put(average, u"COUNt", Variant::I4(1));
  Put(average, u"STATe", Variant::Bool(0));
  EXPECT_EQ(Ask("SENS:SWE:TYPE?;POIN?;:SENS:FREQ:STAR?;STOP?;:SENS:BAND?;:SENS:AVER?"),
            "LIN;11;" + ScpiReal(1e9) + ";" + ScpiReal(3e9) + ";" + ScpiReal(1000) + ";0");
  Send("CALC:PAR:COUN 4;:CALC:PAR1:DEF S11;:CALC:PAR2:DEF S21;:CALC:PAR3:DEF S12;:CALC:PAR4:DEF S22;:FORM:DATA ASC");
  frequencies = Reals("SENS:FREQ:DATA?");
  ASSERT_EQ(frequencies.size(), 11u);
  EXPECT_EQ(Numbers(frequency, u"DATA"), frequencies);

  // 2. The segment list in its three shapes, read back through both paths; the sweep stays linear.
  const com::BridgeHandle segment = Node(sense, u"SEGMent");
  const std::vector<double> segments{5, 0, 1, 0, 0, 0, 2, 1e9, 1.5e9, 3, 1000, 2e9, 3e9, 4, 300};
  for (const Shape shape : {Shape::Flat, Shape::OneRow, Shape::OneColumn}) {
    Put(segment, u"DATA", Doubles({5, 0, 0, 0, 0, 0, 1, 1e9, 2e9, 2}, shape));
    Put(segment, u"DATA", Doubles(segments, shape));
    EXPECT_EQ(Reals("SENS:SEGM:DATA?"), segments);
    EXPECT_EQ(Numbers(segment, u"DATA"), segments);
  }
  EXPECT_EQ(Ask("SENS:SWE:TYPE?;POIN?"), "LIN;11");

  // 3. SOLT2 through COLLect: the kit over CKIT, the method and every standard through the members.
  const SoltKit k = DefineKit();
  const com::BridgeHandle correction = Node(sense, u"CORRection");
  const com::BridgeHandle collect = Node(correction, u"COLLect");
  const com::BridgeHandle acquire = Node(collect, u"ACQuire");
  Put(Node(collect, u"METHod"), u"SOLT2", Doubles({1, 2}));
  EXPECT_EQ(Ask("SENS:CORR:COLL:METH:TYPE?"), "SOLT2");
  for (const auto& [standard, node] : {std::pair{k.openStd, u"OPEN"}, {k.shortStd, u"SHORt"}, {k.loadStd, u"LOAD"}}) {
    ConnectStandard(standard);
    ASSERT_FALSE(HasFatalFailure());
    Put(acquire, node, Variant::I4(1));
    Put(acquire, node, Variant::I4(2));
  }
  Put(acquire, u"ISOLation", Doubles({2, 1}));
  Put(acquire, u"ISOLation", Doubles({1, 2}));
  ConnectTwoPort("thru.txt", [&](int i) { return KitThru(i); });
  ASSERT_FALSE(HasFatalFailure());
  Put(acquire, u"THRU", Doubles({2, 1}));
  Put(acquire, u"THRU", Doubles({1, 2}));
  EXPECT_EQ(client->Method(collect, u"SAVE").hr, com::S_OK);
  EXPECT_EQ(Error(), kNoError);
  ExpectBoxTerms();

  // 4. The corrected S21 through automation equals the device and the SCPI block bit for bit.
  ConnectTwoPort("device.txt", [&](int i) { return solt_program::Device(frequencies[static_cast<std::size_t>(i)]); });
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Ask("INIT:CONT OFF;:TRIG:SOUR BUS;:INIT;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?"), "1");  // then still data
  Send("FORM:DATA REAL;BORD NORM");
  ASSERT_TRUE(c->Send("SENS:DATA:CORR? S21\n"));
  const std::vector<double> block = DecodeRealBlock(c->ReadBlock().value_or(""), 8, false);
  ASSERT_TRUE(c->Send("SENS:CORR:COEF? ET,2,1\n"));
  const std::vector<double> termBlock = DecodeRealBlock(c->ReadBlock().value_or(""), 8, false);
  Send("FORM:DATA ASC");
  const std::vector<double> term =
      Numbers(Node(correction, u"COEFficient"), u"DATA", {Text("ET"), Variant::I4(2), Variant::I4(1)});
  ASSERT_EQ(term.size(), 2 * frequencies.size());
  ASSERT_EQ(termBlock.size(), term.size());
  EXPECT_EQ(std::memcmp(termBlock.data(), term.data(), term.size() * sizeof(double)), 0);
  const std::vector<double> members = Numbers(Node(sense, u"DATA"), u"CORRdata", {Text("S21")});
  ASSERT_EQ(members.size(), 2 * frequencies.size());
  ASSERT_EQ(block.size(), members.size());
  EXPECT_EQ(std::memcmp(block.data(), members.data(), block.size() * sizeof(double)), 0);
  for (std::size_t i = 0; i < frequencies.size(); ++i)
    EXPECT_LT(std::abs(C{members[2 * i], members[2 * i + 1]} - solt_program::Device(frequencies[i])[1][0]),
              solt_program::kTolerance)
        << frequencies[i];
  const Variant type = Value(correction, u"TYPE", {Variant::I4(2)});
  ASSERT_EQ(type.Type(), com::VT_ARRAY | com::VT_VARIANT);
  Variant mnemonic;
  const std::int32_t first[] = {0};
  ASSERT_EQ(type.ArrayValue()->GetElement(first, mnemonic), com::S_OK);
  EXPECT_EQ(Utf16ToUtf8(mnemonic.TextValue().Units()), "SOLT2");

  // 5. Settings through either path read through the other.
  const com::BridgeHandle port1 = Node(Node(correction, u"EXTension"), u"PORT", {Variant::I4(1)});
  Send("SENS:CORR:EXT:PORT1:TIME 2.5E-11;:SENS:CORR:EXT:PORT1:LOSS2 0.75");
  EXPECT_DOUBLE_EQ(Value(port1, u"TIME").R8Value(), 2.5e-11);
  EXPECT_DOUBLE_EQ(Value(port1, u"LOSS", {Variant::I4(2)}).R8Value(), 0.75);
  Put(port1, u"FREQuency", Variant::R8(4e9), {Variant::I4(1)});
  EXPECT_EQ(Ask("SENS:CORR:EXT:PORT1:FREQ1?"), ScpiReal(4e9));
  const com::BridgeHandle ckit = Node(collect, u"CKIT");
  Put(ckit, u"LABel", Text("Automation kit"));
  EXPECT_EQ(Ask("SENS:CORR:COLL:CKIT:LAB?"), "\"Automation kit\"");
  Send("SENS:CORR:COLL:SUBC 3");
  EXPECT_EQ(Value(acquire, u"SUBClass").IntValue(), 3);
  Send("SENS:CORR:COLL:SUBC 1");
  // Refused members reach the automation client alone.
  EXPECT_NE(client->Invoke(acquire, u"SUBClass", com::kDispatchPropertyPut, {Variant::I4(9)}).hr, com::S_OK);
  EXPECT_NE(client->Get(port1, u"LOSS", {Variant::I4(3)}).hr, com::S_OK);
  EXPECT_EQ(Error(), kNoError);
  Send("SENS:CORR:CLE;:SENS:CORR:EXT:PORT1:TIME 0;LOSS2 0;FREQ1 1E9");
}

}  // namespace automation_sense_e2e_test
}  // namespace orbel::test
