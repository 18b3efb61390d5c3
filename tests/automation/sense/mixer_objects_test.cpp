// The SENSe CORRection OFFSet and RECeiver leaves through automation on the calibration host:
// the port lists' refusals before anything is measured, the scalar mixer's standards and
// power-meter steps, the receiver calibration's two measurements under one completion, the
// switches and the offset, and the completion that a caller's going away ends.
#include "automation/sense/mixer_objects.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "automation/sense/cal_measurement_completion.h"
#include "cal_tree.h"
#include "calkit/cal_abort.h"
#include "calkit/cal_hosts.h"
#include "calkit/data/cal_data.h"
#include "calsolve/remote/remote_mixer.h"
#include "platform/com/safe_array.h"
#include "support/scoped_field.h"

namespace orbel::automation::test {
namespace sense_mixer_test {
namespace {

using orbel::test::ScopedField;
constexpr std::int32_t kMinI4 = std::numeric_limits<std::int32_t>::min();

// A power meter that notes the ports it sweeps and answers as told.
class NotingMeter final : public CalService {
public:
  bool AdapterCalActive() const override { return false; }
  bool SetupPowerSensorTrace(int port, int) override {
    ports.push_back(port);
    return answer;
  }
  std::vector<int> ports;
  bool answer = true;
};

// The automation objects and the SCPI connections work on the same state: its Number goes up by
// one with each measurement started, and its State is 0 when idle and 1 while one runs. The tests
// tell from these two whether a call measured and whether it has ended.
class SenseMixerTest : public SenseCalTree {
protected:
  com::ComPtr<ISCPI_SENSe_CORRection_OFFSet_COLLect> MixerCollect(std::int32_t ch = 1) {
    const auto offset = Child<ISCPI_SENSe_CORRection_OFFSet>([&](auto** r) { return Correction(ch)->get_OFFSet(r); });
    return Child<ISCPI_SENSe_CORRection_OFFSet_COLLect>([&](auto** r) { return offset->get_COLLect(r); });
  }
  // An object is handed out for channel numbers such as 0 and 17 too; they are refused when a
  // standard is put, not on the way down.
  com::ComPtr<ISCPI_SENSe_CORRection_OFFSet_COLLect_ACQuire> MixerAcquire(std::int32_t ch = 1) {
    const auto collect = MixerCollect(ch);
    return Child<ISCPI_SENSe_CORRection_OFFSet_COLLect_ACQuire>([&](auto** r) { return collect->get_ACQuire(r); });
  }
  com::ComPtr<ISCPI_SENSe_CORRection_RECeiver> Receiver(std::int32_t pt) {
    return Child<ISCPI_SENSe_CORRection_RECeiver>([&](auto** r) { return Correction()->get_RECeiver(pt, r); });
  }
  com::ComPtr<ISCPI_SENSe_CORRection_RECeiver_COLLect> ReceiverCollect(std::int32_t pt) {
    const auto receiver = Receiver(pt);
    return Child<ISCPI_SENSe_CORRection_RECeiver_COLLect>([&](auto** r) { return receiver->get_COLLect(r); });
  }
  // The count is taken when the row is built, and the rows of an array are all built before the
  // first one runs. So each row is compared with the count from before the first call, and a
  // measurement started by one row also fails the rows after it.
  RowCheck MeasuresNothing() {
    const std::uint64_t before = state.Number;
    return [this, before](const com::Variant&) { EXPECT_EQ(state.Number, before); };
  }
  // The calibration sweeps wait for a bus trigger, so a measurement runs until one comes.
  void Hold() {
    // Both steps are needed: the calibration sweep is told to follow the system trigger, and the
    // system trigger is set to the bus, where none comes until a client sends it. The error query
    // gives a reply to wait for and shows that the settings were taken.
    Range(0).Raw().CalTrigSource = kCalTrigSystem;
    ASSERT_EQ(b->Query("TRIG:SOUR BUS;:TRIG:WAIT WTRG;:SYST:ERR?").value_or(""), "0,\"No error\"");
  }
};

// Counts first (220), then the ports (221), then the channel (201); nothing is measured.
TEST_F(SenseMixerTest, RefusedAcquisitionsMeasureNothing) {
  const auto acquire = MixerAcquire();
  // Some ports need care when the doubles become integers: 0.5 is cut to 0, 2147483648 is one more
  // than a signed 32-bit integer holds, and NaN has no integer value, so converting the last two
  // without a check is undefined in C++. PMETer takes two or three numbers, so its list of four is
  // refused for the count.
  const MemberRow rows[] = {
      Refuses(Call::Put, "THRU", {Doubles({1, 1})}, 221, u"Invalid port index", MeasuresNothing()),
      Refuses(Call::Put, "THRU", {Doubles({1, 2, 3})}, 220, u"Parameter error", MeasuresNothing()),
      Refuses(Call::Put, "THRU", {R8(1)}, 220, u"Parameter error", MeasuresNothing()),
      Refuses(Call::Put, "OPEN", {Doubles({0, 1})}, 221, u"Invalid port index", MeasuresNothing()),
      Refuses(Call::Put, "OPEN", {Doubles({0.5, 2})}, 221, u"Invalid port index", MeasuresNothing()),
      Refuses(Call::Put, "SHORt", {Doubles({1, 2147483648.0})}, 221, u"Invalid port index", MeasuresNothing()),
      Refuses(Call::Put, "LOAD", {Doubles({std::numeric_limits<double>::quiet_NaN(), 1})}, 221, u"Invalid port index",
              MeasuresNothing()),
      Refuses(Call::Put, "LOAD", {Doubles({1})}, 220, u"Parameter error", MeasuresNothing()),
      Refuses(Call::Put, "LOAD", {Str("1,2")}, 220, u"Parameter error", MeasuresNothing()),
      Refuses(Call::Put, "PMETer", {Doubles({3, 1, 1})}, 221, u"Invalid port index", MeasuresNothing()),
      Refuses(Call::Put, "PMETer", {Doubles({1, 2, 0, 0})}, 220, u"Parameter error", MeasuresNothing()),
  };
  RunMemberRows(*acquire.Get(), ISCPI_SENSe_CORRection_OFFSet_COLLect_ACQuire::kInfo, rows);
  const MemberRow otherChannel[] = {
      Refuses(Call::Put, "OPEN", {Doubles({1, 2})}, 201, u"Channel index out of range", MeasuresNothing()),
      Refuses(Call::Put, "PMETer", {Doubles({1, 2})}, 201, u"Channel index out of range", MeasuresNothing()),
  };
  for (const std::int32_t ch : {0, 3, 17})
    RunMemberRows(*MixerAcquire(ch).Get(), ISCPI_SENSe_CORRection_OFFSet_COLLect_ACQuire::kInfo, otherChannel);

  const auto tch =
      Child<ISCPI_SENSe_CORRection_RECeiver_COLLect_TCHannel>([&](auto** r) { return ReceiverCollect(1)->get_TCHannel(r); });
  const MemberRow testRows[] = {
      Refuses(Call::Method, "ACQuire", {I4(0)}, 221, u"Invalid port index", MeasuresNothing()),
      Refuses(Call::Method, "ACQuire", {I4(kMinI4)}, 221, u"Invalid port index", MeasuresNothing()),
  };
  RunMemberRows(*tch.Get(), ISCPI_SENSe_CORRection_RECeiver_COLLect_TCHannel::kInfo, testRows);
  // The source port 1 is good, so the refusal must come from the receiver's own port. The
  // reference receiver's ACQuire has no argument, which leaves that port as the only one to
  // refuse.
  for (const std::int32_t pt : {3, 0, kMinI4}) {
    SCOPED_TRACE(pt);
    const MemberRow collectRows[] = {
        Refuses(Call::Put, "ACQuire", {I4(1)}, 221, u"Invalid port index", MeasuresNothing())};
    RunMemberRows(*ReceiverCollect(pt).Get(), ISCPI_SENSe_CORRection_RECeiver_COLLect::kInfo, collectRows);
    const auto rch = Child<ISCPI_SENSe_CORRection_RECeiver_COLLect_RCHannel>(
        [&](auto** r) { return ReceiverCollect(pt)->get_RCHannel(r); });
    const MemberRow referenceRows[] = {
        Refuses(Call::Method, "ACQuire", {}, 221, u"Invalid port index", MeasuresNothing())};
    RunMemberRows(*rch.Get(), ISCPI_SENSe_CORRection_RECeiver_COLLect_RCHannel::kInfo, referenceRows);
  }
  const MemberRow sourceRows[] = {
      Refuses(Call::Put, "ACQuire", {I4(3)}, 221, u"Invalid port index", MeasuresNothing()),
      Refuses(Call::Put, "ACQuire", {I4(kMinI4)}, 221, u"Invalid port index", MeasuresNothing()),
  };
  RunMemberRows(*ReceiverCollect(1).Get(), ISCPI_SENSe_CORRection_RECeiver_COLLect::kInfo, sourceRows);
  EXPECT_EQ(Error(*a), "0,\"No error\"");
}

TEST_F(SenseMixerTest, SwitchesPairAndOffset) {
  const auto method = Child<ISCPI_SENSe_CORRection_OFFSet_COLLect_METHod>([&](auto** r) { return MixerCollect()->get_METHod(r); });
  const auto pair = [this](const com::Variant&) { EXPECT_EQ(Cal().GetSMCPair(), 0); };
  const MemberRow methodRows[] = {
      Writes("SMIX2", Doubles({2, 1}), pair),
      Refuses(Call::Put, "SMIX2", {Doubles({1, 3})}, 221, u"Invalid port index", pair),
      Refuses(Call::Put, "SMIX2", {Doubles({2, 2})}, 221, u"Invalid port index", pair),
      Refuses(Call::Put, "SMIX2", {Doubles({2, 1, 1})}, 220, u"Parameter error", pair),
  };
  RunMemberRows(*method.Get(), ISCPI_SENSe_CORRection_OFFSet_COLLect_METHod::kInfo, methodRows);

  // -1 is COM's true, yet the switch reads back as 1: what is kept is on or off, not the number
  // that was put.
  const MemberRow receiverRows[] = {
      Writes("STATe", Flag(-1), Replies("SENS:CORR:REC2?", "1")),
      Reads("STATe", Flag(1)),
      Writes("STATe", Flag(0), Replies("SENS:CORR:REC2?", "0")),
  };
  RunMemberRows(*Receiver(2).Get(), ISCPI_SENSe_CORRection_RECeiver::kInfo, receiverRows);
  const MemberRow badPort[] = {Refuses(Call::Get, "STATe", {}, 221, u"Invalid port index")};
  RunMemberRows(*Receiver(3).Get(), ISCPI_SENSe_CORRection_RECeiver::kInfo, badPort);

  // The receivers share one amplitude: it is put through receiver 1, then read by the query for
  // receiver 2 and through the object of receiver 2.
  const auto offset1 = Child<ISCPI_SENSe_CORRection_RECeiver_OFFSet>([&](auto** r) { return Receiver(1)->get_OFFSet(r); });
  const auto offset2 = Child<ISCPI_SENSe_CORRection_RECeiver_OFFSet>([&](auto** r) { return Receiver(2)->get_OFFSet(r); });
  // 150 is limited to 100 and the put still succeeds, so a caller learns of the limit only by
  // reading back.
  const MemberRow offsetRows[] = {
      Writes("AMPLitude", R8(150), Replies("SENS:CORR:REC2:OFFS:AMPL?", orbel::test::ScpiReal(100))),
      Reads("AMPLitude", R8(100)),
  };
  RunMemberRows(*offset1.Get(), ISCPI_SENSe_CORRection_RECeiver_OFFSet::kInfo, offsetRows);
  double other = 0;
  ASSERT_EQ(offset2->get_AMPLitude(&other), com::S_OK);
  EXPECT_EQ(other, 100.0);
  EXPECT_EQ(Error(*a), "0,\"No error\"");
}

// The standards and the meter's steps wait for their measurements in the member; the port
// numbers are cut (1.5 is port 1); the clearing drops the standards.
TEST_F(SenseMixerTest, StandardsAndPowerStepsAreMeasured) {
  ConnectReflection(openStd);
  const auto collect = MixerCollect();
  const auto acquire = MixerAcquire();
  const std::uint64_t before = state.Number;
  // 1.5 is cut to 1, so this is the open for ports 1 and 2, found below at indexes 0, 0. The put
  // returns only when the sweep is over, which is why the state can be checked for 0 without
  // waiting.
  ASSERT_EQ(acquire->put_OPEN(Doubles({1.5, 2})), com::S_OK);
  EXPECT_EQ(state.Number, before + 1);
  EXPECT_TRUE(Cal().IsMixerOpenMeasured(0, 0));
  EXPECT_EQ(state.State, 0);

  NotingMeter meter;
  // The service is swapped for the noting meter. meter is declared first and so destroyed last,
  // which keeps it alive as long as meterSeam.
  ScopedField<CalService*> meterSeam{state.Service, &meter};
  // The first number is the port: 2 reaches the meter as index 1, and one call to it is noted.
  ASSERT_EQ(acquire->put_PMETer(Doubles({2, 1, 0})), com::S_OK);
  EXPECT_EQ(meter.ports, std::vector<int>{1});
  meter.answer = false;
  const MemberRow failing[] = {
      Refuses(Call::Put, "PMETer", {Doubles({1, 2})}, 200, u"Power sensor error"),
  };
  RunMemberRows(*acquire.Get(), ISCPI_SENSe_CORRection_OFFSet_COLLect_ACQuire::kInfo, failing);
  meterSeam.Release();

  ASSERT_EQ(collect->CLEar(), com::S_OK);
  EXPECT_FALSE(Cal().IsMixerOpenMeasured(0, 0));
  EXPECT_EQ(Error(*a), "0,\"No error\"");
}

// The test and the reference receiver under one call, two measurements; a preset from a SCPI
// connection while a standard waits ends it with 200 and nothing stored.
TEST_F(SenseMixerTest, ReceiverCalibrationAndAnEndedStandard) {
  ConnectReflection(shortStd);
  const std::uint64_t before = state.Number;
  // One put makes two measurements, so Number rises by 2, and both corrections are stored at index
  // 0 by the time it returns.
  ASSERT_EQ(ReceiverCollect(1)->put_ACQuire(1), com::S_OK);
  EXPECT_EQ(state.Number, before + 2) << "the test and then the reference receiver";
  EXPECT_NE(Range(0).Corrections().GetTestRcvCorrRange(0), nullptr);
  EXPECT_NE(Range(0).Corrections().GetRefRcvCorrRange(0), nullptr);

  // The hold is set only after the receiver calibration, which would otherwise wait for a trigger
  // as well.
  Hold();
  // The preset has to be arranged before the call, because the put below does not return while its
  // measurement waits. It is sent once the state is 1, when the standard is under way, and *OPC?
  // gives the query a reply.
  When([this] { return state.State == 1; }, [this] { EXPECT_EQ(b->Query("*RST;*OPC?").value_or(""), "1"); });
  const MemberCall call = CallMember(*MixerAcquire().Get(), ISCPI_SENSe_CORRection_OFFSet_COLLect_ACQuire::kInfo,
                                     "SHORt", Call::Put, {Doubles({1, 2})}, false);
  EXPECT_EQ(call.hr, Fails(200));
  ASSERT_TRUE(call.error.has_value());
  EXPECT_EQ(call.error->description, u"Execution error");
  EXPECT_FALSE(Cal().IsMixerShortMeasured(0, 0));
  EXPECT_EQ(state.State, 0);
  EXPECT_EQ(Error(*b), "0,\"No error\"");
}

// A caller that goes away ends its own measurement, not one a SCPI connection started.
TEST_F(SenseMixerTest, ADroppedCompletionEndsOnlyItsOwnersMeasurement) {
  ConnectReflection(loadStd);
  Hold();
  const std::uint64_t owner = NextIdentity();
  // Starts the load for ports 1 and 2, given from 0 as 0 and 1, and returns while the sweep still
  // waits for its trigger. The number and the owner together tell a completion which measurement
  // is its own.
  const std::uint64_t number = StartScalarMixerStandard(state, Channel(), kCalLoad, 0, 1, owner);
  // The wrong owner has to come first: once the right one is dropped, the measurement is over and
  // there is nothing left to spare.
  auto completion = CalMeasurementCompletion(ISCPI_SENSe_CORRection_OFFSet_COLLect_ACQuire::kIid, number, owner + 1);
  ASSERT_FALSE(completion->Done());
  completion.reset();
  EXPECT_EQ(state.State, 1) << "another owner's measurement runs on";
  completion = CalMeasurementCompletion(ISCPI_SENSe_CORRection_OFFSet_COLLect_ACQuire::kIid, number, owner);
  completion.reset();
  EXPECT_EQ(state.State, 0);
  EXPECT_FALSE(Cal().IsMixerLoadMeasured(0, 0));
}

// A bound is the lowest index and the count, so {{0, 2}, {0, 8}} is 2 by 8. The values are put in
// by a single index from 0, which suits one dimension; for the other shapes they are left out and
// the elements stay as created.
com::Variant ArrayOf(com::VarType type, std::vector<com::SafeArrayBound> bounds, const std::vector<com::Variant>& values = {}) {
  auto array = com::SafeArray::Create(type, std::move(bounds));
  EXPECT_TRUE(array.has_value());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::int32_t index[] = {static_cast<std::int32_t>(i)};
    EXPECT_EQ(array->PutElement(index, values[i]), com::S_OK);
  }
  return com::Variant::Array(std::make_shared<const com::SafeArray>(std::move(*array)));
}

// Every member that takes a list refuses what is no list of numbers, before anything is
// measured or stored: 220 for a wrong shape, the conversion's 0x80040200 for an element that is
// no number; an array without elements is no port list (220), but the empty error term it is.
TEST_F(SenseMixerTest, ArraysOfTheWrongShapeAreRefused) {
  struct Shape {
    const char* what;
    com::Variant value;
    int number;
    std::u16string text;
  };
  const Shape shapes[] = {
      {"empty", com::Variant{}, 220, u"Parameter error"},
      {"a scalar", R8(1), 220, u"Parameter error"},
      {"a text", Str("1,2"), 220, u"Parameter error"},
      {"three dimensions", ArrayOf(com::VT_R8, {{0, 2}, {0, 2}, {0, 2}}), 220, u"Parameter error"},
      {"2 x 8", ArrayOf(com::VT_R8, {{0, 2}, {0, 8}}), 220, u"Parameter error"},
      {"texts", ArrayOf(com::VT_BSTR, {{0, 2}}, {Str("one"), Str("two")}), 0, u"Type mismatch"},
  };
  const auto acquire = MixerAcquire();
  const auto method = Child<ISCPI_SENSe_CORRection_OFFSet_COLLect_METHod>([&](auto** r) { return MixerCollect()->get_METHod(r); });
  const auto coefficient =
      Child<ISCPI_SENSe_CORRection_COEFficient>([&](auto** r) { return Correction()->get_COEFficient(r); });
  const auto coefficientMethod =
      Child<ISCPI_SENSe_CORRection_COEFficient_METHod>([&](auto** r) { return coefficient->get_METHod(r); });
  struct Member {
    com::IDispatch* node;
    const InterfaceInfo& info;
    const char* name;
    std::vector<com::Variant> before;  // the arguments before the list
  };
  const Member members[] = {
      {acquire.Get(), ISCPI_SENSe_CORRection_OFFSet_COLLect_ACQuire::kInfo, "OPEN", {}},
      {acquire.Get(), ISCPI_SENSe_CORRection_OFFSet_COLLect_ACQuire::kInfo, "THRU", {}},
      {acquire.Get(), ISCPI_SENSe_CORRection_OFFSet_COLLect_ACQuire::kInfo, "PMETer", {}},
      {method.Get(), ISCPI_SENSe_CORRection_OFFSet_COLLect_METHod::kInfo, "SMIX2", {}},
      {coefficientMethod.Get(), ISCPI_SENSe_CORRection_COEFficient_METHod::kInfo, "SOLT2", {}},
      {coefficient.Get(), ISCPI_SENSe_CORRection_COEFficient::kInfo, "DATA", {Str("ES"), I4(1), I4(1)}},
  };
  // The ES term is given one element so that a refused put that cleared it would be noticed; a
  // term that was empty from the start could not show that.
  Cal().GetCoefES(0) = {{1, 2}};
  const auto unchanged = [&](const com::Variant&) {
    EXPECT_EQ(Cal().GetCoefES(0).size(), 1u);
    EXPECT_EQ(Cal().GetSMCPair(), 0);
  };
  for (const Member& m : members) {
    SCOPED_TRACE(m.name);
    std::vector<MemberRow> rows;
    for (const Shape& shape : shapes) {
      std::vector<com::Variant> args = m.before;
      args.push_back(shape.value);
      // The name of the shape is copied into the check for the failure message. The other captures
      // are references, which hold because the rows run before this pass of the loop ends.
      rows.push_back(Refuses(Call::Put, m.name, args, shape.number, shape.text,
                             [&, what = std::string(shape.what)](const com::Variant& v) {
                               SCOPED_TRACE(what);
                               unchanged(v);
                               EXPECT_EQ(state.State, 0);
                             }));
    }
    std::vector<com::Variant> none = m.before;
    none.push_back(ArrayOf(com::VT_R8, {{0, 1}, {0, 0}}));
    // An empty before marks the members whose list is their only argument, and these refuse an
    // array without elements. For DATA such a list is valid and empties the ES term.
    if (m.before.empty())
      rows.push_back(Refuses(Call::Put, m.name, none, 220, u"Parameter error", unchanged));
    else
      rows.push_back(Writes(m.name, none.back(), [this](const com::Variant&) { EXPECT_TRUE(Cal().GetCoefES(0).empty()); }));
    // Writes fills in the value alone, so the arguments are replaced by the full list: ES, 1, 1
    // and then the empty array.
    if (!m.before.empty()) rows.back().args = none;
    // The accepted empty put clears the ES term, so the lambda puts the one element back;
    // otherwise a later check for size 1 would fail.
    RunMemberRows(*m.node, m.info, rows, [this] { Cal().GetCoefES(0) = {{1, 2}}; });
  }
}

}  // namespace
}  // namespace sense_mixer_test
}  // namespace orbel::automation::test
