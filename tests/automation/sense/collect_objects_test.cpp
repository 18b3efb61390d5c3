// The COLLect leaves through automation on the emulated module behind error boxes: a SOLT2
// calibration measured through the members (each acquisition a completion the in-process
// caller waits for) corrects the device as SCPI's does; the methods with their port arrays,
// the subclass, the standard data in and out (empty data an empty array) and their refusals,
// each leaving what was stored.
#include "automation/sense/collect_objects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/automation_fixture.h"
#include "automation/data_conversions.h"
#include "automation/member_rows.h"
#include "automation/root_object.h"
#include "automation/variant_to_double_vector.h"
#include "platform/com/call_deferral.h"
#include "scpi/collect_host.h"

namespace orbel::automation::test {
namespace collect_objects_test {
namespace {

// Drives the COLLect objects and compares what they did with the calibration in Cal(), with the
// running state in state.State and with replies on the SCPI connection a. Collect, Acquire, Method
// and Data walk down from root on every call, so they need root to be set, while an object already
// obtained can be used without it. Called plainly, an acquisition returns once its data is stored;
// inside a CallDeferralScope it returns at once and leaves a deferred call that reports the end
// later. The tables here run without a reset, so a row may rely on what earlier rows stored.
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

com::Variant Numbers(std::vector<double> values) { return DoublesToVariant(values); }
// Flattens an array into its doubles. A check that must tell an empty array from a missing one
// looks at ArrayValue as well.
std::vector<double> NumbersOf(const com::Variant& v) {
  std::vector<double> out;
  VariantToDoubleVector(v, out);
  return out;
}

class CollectTree : public orbel::test::CollectHost {
 protected:
  // The session is filled before its address goes to the root object. EXPECT_EQ is used because
  // the ASSERT macros return from the function and cannot be used in a constructor.
  CollectTree() {
    session = WindowSession();
    ISCPI* raw = nullptr;
    EXPECT_EQ(CreateRootObject(&session, &raw), com::S_OK);
    root = com::ComPtr<ISCPI>::Adopt(raw);
  }
  // Succeeds for a channel not in use as well: Collect(9) yields an object whose members then
  // answer 201.
  com::ComPtr<ISCPI_SENSe_CORRection_COLLect> Collect(std::int32_t ch = 1) {
    const auto sense = Child<ISCPI_SENSe>([&](auto** r) { return root->get_SENSe(ch, r); });
    const auto correction = Child<ISCPI_SENSe_CORRection>([&](auto** r) { return sense->get_CORRection(r); });
    return Child<ISCPI_SENSe_CORRection_COLLect>([&](auto** r) { return correction->get_COLLect(r); });
  }
  com::ComPtr<ISCPI_SENSe_CORRection_COLLect_ACQuire> Acquire() {
    return Child<ISCPI_SENSe_CORRection_COLLect_ACQuire>([&](auto** r) { return Collect()->get_ACQuire(r); });
  }
  com::ComPtr<ISCPI_SENSe_CORRection_COLLect_METHod> Method() {
    return Child<ISCPI_SENSe_CORRection_COLLect_METHod>([&](auto** r) { return Collect()->get_METHod(r); });
  }
  com::ComPtr<ISCPI_SENSe_CORRection_COLLect_DATA> Data() {
    return Child<ISCPI_SENSe_CORRection_COLLect_DATA>([&](auto** r) { return Collect()->get_DATA(r); });
  }
  // The strings are captured by value because the check runs later, when the table is played. A
  // query without a reply compares as "(none)" and so fails with a readable text.
  RowCheck Replies(std::string query, std::string want) {
    return [this, query, want](const com::Variant&) { EXPECT_EQ(a->Query(query).value_or("(none)"), want); };
  }

  // Declared before root because root was created with its address: members are destroyed in
  // reverse order, so root lets go of its objects while the session still exists.
  AnalyzerContext session;
  com::ComPtr<ISCPI> root;
  RegisteredLibraryCopy registered{kOrbelLibInfo, ORBEL_TYPE_LIBRARY};
};

TEST_F(CollectTree, SoltTwoThroughTheMembersCorrectsTheDevice) {
  SetBoxes(false);
  const auto method = Method();
  // Ports 1 and 2 are named for the method first; the acquisitions that follow supply its
  // standards, and SAVE comes last.
  ASSERT_EQ(method->put_SOLT2(Numbers({1, 2})), com::S_OK);
  const auto acquire = Acquire();
  // The standard has to be connected before the matching put, which measures whatever is
  // connected. As the put returns with the data stored, the next standard can be connected
  // straight after it.
  for (const std::int32_t port : {1, 2}) {
    ConnectReflection(openStd);
    ASSERT_EQ(acquire->put_OPEN(port), com::S_OK);
    ConnectReflection(shortStd);
    ASSERT_EQ(acquire->put_SHORt(port), com::S_OK);
    ConnectReflection(loadStd);
    ASSERT_EQ(acquire->put_LOAD(port), com::S_OK);
  }
  ConnectKitThru(thruStd);
  // 1.9 is port 1: the thru from port 2 into port 1, then the other direction.
  ASSERT_EQ(acquire->put_THRU(Numbers({1.9, 2.0})), com::S_OK);
  ASSERT_EQ(acquire->put_THRU(Numbers({2, 1})), com::S_OK);
  // The two directions are stored apart under zero-based ports, so the second thru does not
  // overwrite the first.
  EXPECT_FALSE(Cal().GetThruTransSubclass(0, 1, 0).empty());
  EXPECT_FALSE(Cal().GetThruTransSubclass(1, 0, 0).empty());
  ASSERT_EQ(Collect()->SAVE(), com::S_OK);
  // Two queries in one message answer on one line, joined by a semicolon; the second part shows
  // that the whole run queued no error.
  EXPECT_EQ(a->Query("SENS:CORR:COLL:METH:TYPE?;:SYST:ERR?").value_or(""), "SOLT2;0,\"No error\"");
  // The four entries cover each pairing of the two ports, both reflections and both directions of
  // transmission, so one bad term is enough to exceed the tolerance.
  EXPECT_LT(DeviceError({{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}}), kTolerance);
}

TEST_F(CollectTree, MethodsAndTheirPortArrays) {
  const std::string type = "SENS:CORR:COLL:METH:TYPE?";
  // TRL2 is the last method accepted, so every refusal after it must still find TRL2. Three
  // elements or a scalar fail on the shape with 220; 1,1 and 1,3 fail on the ports with 221, and
  // so does 0.5, which is cut to port 0.
  const MemberRow rows[] = {
      Writes("SOLT2", Numbers({2, 1}), Replies(type, "SOLT2")),
      Reads("TYPE", Str("SOLT2")),
      Writes("SOLT1", I4(2), Replies(type, "SOLT1")),
      Writes("ERESponse", Numbers({2, 1}), Replies(type, "1PATH")),
      Writes("TRL2", Numbers({1, 2}), Replies(type, "TRL2")),
      Refuses(Call::Put, "SOLT2", {Numbers({1, 2, 1})}, 220, u"Parameter error", Replies(type, "TRL2")),
      Refuses(Call::Put, "SOLT2", {R8(1)}, 220, u"Parameter error", Replies(type, "TRL2")),
      Refuses(Call::Put, "SOLT2", {Numbers({1, 1})}, 221, u"Invalid port index", Replies(type, "TRL2")),
      Refuses(Call::Put, "SOLT2", {Numbers({0.5, 2})}, 221, u"Invalid port index", Replies(type, "TRL2")),
      Refuses(Call::Put, "SOLT2", {Numbers({1, 3})}, 221, u"Invalid port index", Replies(type, "TRL2")),
      Refuses(Call::Put, "SOLT1", {I4(0)}, 221, u"Invalid port index", Replies(type, "TRL2")),
      Refuses(Call::Put, "SOLT1", {I4(kMin32)}, 221, u"Invalid port index", Replies(type, "TRL2")),
  };
  RunMemberRows(*Method().Get(), ISCPI_SENSe_CORRection_COLLect_METHod::kInfo, rows);
  const auto response =
      Child<ISCPI_SENSe_CORRection_COLLect_METHod_RESPonse>([&](auto** r) { return Method()->get_RESPonse(r); });
  // A string is not taken as a list, even though "2,1" names the ports the row before it accepted
  // as numbers; the type stays RESPT.
  const MemberRow responseRows[] = {
      Writes("OPEN", I4(1), Replies(type, "RESPO")),
      Writes("SHORt", I4(2), Replies(type, "RESPS")),
      Writes("THRU", Numbers({2, 1}), Replies(type, "RESPT")),
      Refuses(Call::Put, "THRU", {Str("2,1")}, 220, u"Parameter error", Replies(type, "RESPT")),
  };
  RunMemberRows(*response.Get(), ISCPI_SENSe_CORRection_COLLect_METHod_RESPonse::kInfo, responseRows);
  // Set directly in the calibration, since TYPE has no name of its own for this method and must
  // answer NONE.
  Cal().SetCalMethod(CalMethod::ThreePortThruAddition);
  const MemberRow none[] = {Reads("TYPE", Str("NONE"))};
  RunMemberRows(*Method().Get(), ISCPI_SENSe_CORRection_COLLect_METHod::kInfo, none);
}

TEST_F(CollectTree, SubclassAndRefusedAcquisitions) {
  const std::string sub = "SENS:CORR:COLL:SUBC?";
  // A vector, because the loop and the refusals below are appended to the same table. The accepted
  // 8 comes first and is the value that the bad ones must leave in place.
  std::vector<MemberRow> rows = {
      Writes("SUBClass", I4(8), Replies(sub, "8")),
      Reads("SUBClass", I4(8)),
  };
  // 9 and 0 lie just outside the range on either side, and kMin32 is the value from which 1 cannot
  // be subtracted in 32 bits.
  for (const std::int32_t bad : {9, 0, kMin32})
    rows.push_back(Refuses(Call::Put, "SUBClass", {I4(bad)}, 222, u"Data out of range", Replies(sub, "8")));
  // Ports before anything is measured: nothing stored, nothing running.
  const auto nothing = [this](const com::Variant&) {
    EXPECT_NE(state.State, 1);
    EXPECT_TRUE(Cal().GetOpenSubclass(0, 0).empty());
  };
  rows.push_back(Refuses(Call::Put, "OPEN", {I4(3)}, 221, u"Invalid port index", nothing));
  rows.push_back(Refuses(Call::Put, "LOAD", {I4(kMin32)}, 221, u"Invalid port index", nothing));
  // A wrong count of elements gives 220 before any port is looked at; two equal ports in a proper
  // pair give 221.
  rows.push_back(Refuses(Call::Put, "THRU", {Numbers({1, 2, 3})}, 220, u"Parameter error", nothing));
  rows.push_back(Refuses(Call::Put, "THRU", {Numbers({1, 1})}, 221, u"Invalid port index", nothing));
  rows.push_back(Refuses(Call::Put, "ISOLation", {Str("x")}, 220, u"Parameter error", nothing));
  RunMemberRows(*Acquire().Get(), ISCPI_SENSe_CORRection_COLLect_ACQuire::kInfo, rows);
  // A channel not in use: the getters succeed, the leaves give 201.
  const auto unused =
      Child<ISCPI_SENSe_CORRection_COLLect_ACQuire>([&](auto** r) { return Collect(9)->get_ACQuire(r); });
  // Port 1 is valid, which leaves the channel as the sole reason for the refusal.
  const MemberRow unusedRows[] = {
      Refuses(Call::Put, "OPEN", {I4(1)}, 201, u"Channel index out of range", nothing),
      Refuses(Call::Get, "SUBClass", {}, 201, u"Channel index out of range"),
  };
  RunMemberRows(*unused.Get(), ISCPI_SENSe_CORRection_COLLect_ACQuire::kInfo, unusedRows);
  const MemberRow collectRows[] = {Refuses(Call::Method, "SAVE", {}, 201, u"Channel index out of range"),
                                   Refuses(Call::Method, "CLEar", {}, 201, u"Channel index out of range")};
  RunMemberRows(*Collect(9).Get(), ISCPI_SENSe_CORRection_COLLect::kInfo, collectRows);
}

TEST_F(CollectTree, StandardDataInAndOut) {
  const int n = Points();
  // Alternating real and imaginary parts, so point 2 holds 2.5 and -0.5. Multiples of a quarter
  // are exact in binary, which lets the read-back be compared for equality without a tolerance.
  std::vector<double> pairs;
  for (int i = 0; i < n; ++i) pairs.insert(pairs.end(), {0.5 + i, -0.25 * i});
  std::vector<double> odd = pairs;
  odd.push_back(99);  // an odd last value is left out
  const auto stored = [&](const com::Variant& got) { EXPECT_EQ(NumbersOf(got), pairs); };
  const auto data = Data();
  // The ports go in front of the arguments a row already has, so a written value stays last.
  const auto withPorts = [](MemberRow row, std::vector<com::Variant> ports) {
    row.args.insert(row.args.begin(), ports.begin(), ports.end());
    return row;
  };
  // Order matters: a write is followed by the read that expects it. The first read asks for port 1
  // and the open is written for port 2, so the two do not meet. Five isolation values come back as
  // four, two complex numbers, and equal isolation ports give 221.
  const MemberRow rows[] = {
      // Nothing measured: empty arrays where SCPI answers 403.
      ReadsAs("OPEN",
              [](const com::Variant& got) {
                ASSERT_NE(got.ArrayValue(), nullptr);
                EXPECT_EQ(got.ArrayValue()->Bound(0).count, 0u);
              }),
      withPorts(Writes("OPEN", Numbers(odd), Replies("SYST:ERR?", "0,\"No error\"")), {I4(2)}),
      withPorts(ReadsAs("OPEN", stored), {I4(2)}),
      withPorts(Writes("LOAD", Numbers(pairs)), {I4(1)}),
      withPorts(ReadsAs("LOAD", stored), {I4(1)}),
      withPorts(Writes("ISOLation", Numbers({1, 2, 3, 4, 5})), {I4(2), I4(1)}),
      withPorts(ReadsAs("ISOLation",
                        [](const com::Variant& got) {
                          EXPECT_EQ(NumbersOf(got), (std::vector<double>{1, 2, 3, 4}));
                        }),
                {I4(2), I4(1)}),
      withPorts(Refuses(Call::Get, "SHORt", {}, 221, u"Invalid port index"), {I4(3)}),
      withPorts(Refuses(Call::Put, "SHORt", {Numbers(pairs)}, 221, u"Invalid port index"), {I4(0)}),
      withPorts(Refuses(Call::Put, "SHORt", {R8(1)}, 220, u"Parameter error"), {I4(1)}),
      withPorts(Refuses(Call::Get, "ISOLation", {}, 221, u"Invalid port index"), {I4(1), I4(1)}),
      withPorts(Refuses(Call::Put, "ISOLation", {Numbers({1, 2})}, 221, u"Invalid port index"), {I4(kMin32), I4(1)}),
  };
  // The open's first row ran with port 1 by default.
  std::vector<MemberRow> table(std::begin(rows), std::end(rows));
  // The first row was built without ports, so its single argument is filled in here, in the copy,
  // as rows is const.
  table[0].args = {I4(1)};
  RunMemberRows(*data.Get(), ISCPI_SENSe_CORRection_COLLect_DATA::kInfo, table);
  EXPECT_TRUE(Cal().GetShortSubclass(0, 0).empty()) << "the refused writes stored nothing";

  const auto thru = Child<ISCPI_SENSe_CORRection_COLLect_DATA_THRU>([&](auto** r) { return data->get_THRU(r); });
  // The transmission is read before it is written to show the empty answer. Transmission uses
  // ports 2,1 and match 1,2, so each is read back under the order it was stored with.
  const MemberRow thruRows[] = {
      withPorts(ReadsAs("TRANsmission", [](const com::Variant& got) { EXPECT_TRUE(NumbersOf(got).empty()); }),
                {I4(2), I4(1)}),
      withPorts(Writes("TRANsmission", Numbers(pairs)), {I4(2), I4(1)}),
      withPorts(ReadsAs("TRANsmission", stored), {I4(2), I4(1)}),
      withPorts(Writes("MATCh", Numbers(odd)), {I4(1), I4(2)}),
      withPorts(ReadsAs("MATCh", stored), {I4(1), I4(2)}),
      withPorts(Refuses(Call::Get, "MATCh", {}, 221, u"Invalid port index"), {I4(2), I4(2)}),
  };
  RunMemberRows(*thru.Get(), ISCPI_SENSe_CORRection_COLLect_DATA_THRU::kInfo, thruRows);

  // CLEar empties the measured standards.
  ASSERT_EQ(Collect()->CLEar(), com::S_OK);
  // Index 1 is port 2, the open written through DATA above: CLEar drops data that was put in as
  // well as data that was measured.
  EXPECT_TRUE(Cal().GetOpenSubclass(1, 0).empty());
}

// A remote caller's acquisition is deferred and ends with its data stored; a second
// acquisition ends the first (200); while one is held by a stalled sweep the SCPI connection
// is served, and a caller that goes away ends its own measurement only.
TEST_F(CollectTree, WaitingAcquisitions) {
  // Kept for the whole test: root is released further down, after which Acquire() could no longer
  // walk to a new object, while this one still starts the last measurement.
  const auto acquire = Acquire();
  // The scope makes the put behave as a remote caller's, returning S_OK while the sweep runs. Take
  // must be called inside the scope, and the caller owns the result: destroying it early ends the
  // measurement.
  const auto start = [&](std::int32_t port) {
    com::CallDeferralScope scope;
    EXPECT_EQ(acquire->put_OPEN(port), com::S_OK);
    return scope.Take();
  };
  // Stores the final result by reference, so the optional must stay alive until the call has
  // ended. It is empty for as long as no reply has come.
  const auto replies = [](com::DeferredCall& call, std::optional<com::HRESULT>& into) {
    call.OnDone([&into](com::HRESULT hr, const com::Variant&, const std::optional<com::ErrorInfo>&) { into = hr; });
  };
  std::unique_ptr<com::DeferredCall> held = start(1);
  ASSERT_TRUE(held);
  EXPECT_EQ(state.State, 1);
  std::optional<com::HRESULT> heldEnd;
  replies(*held, heldEnd);
  // The reply is delivered from the loop, so nothing can have arrived before RunUntil turns it.
  EXPECT_FALSE(heldEnd);
  EXPECT_TRUE(RunUntil([&] { return heldEnd.has_value(); }));
  EXPECT_EQ(heldEnd, com::S_OK);
  EXPECT_FALSE(Cal().GetOpenSubclass(0, 0).empty());

  std::optional<com::HRESULT> firstEnd, secondEnd;
  // The first call is still unfinished when the second starts. Both replies are awaited together:
  // the first reports 200 and the second completes with the open of port 2.
  std::unique_ptr<com::DeferredCall> first = start(1);
  ASSERT_TRUE(first);
  replies(*first, firstEnd);
  std::unique_ptr<com::DeferredCall> second = start(2);
  ASSERT_TRUE(second);
  replies(*second, secondEnd);
  EXPECT_TRUE(RunUntil([&] { return firstEnd.has_value() && secondEnd.has_value(); }));
  EXPECT_EQ(firstEnd, Fails(200));
  EXPECT_EQ(secondEnd, com::S_OK);
  EXPECT_FALSE(Cal().GetOpenSubclass(1, 0).empty());

  // A SCPI connection's measurement outlives an automation client that goes.
  ASSERT_TRUE(a->Send("SENS:CORR:COLL:OPEN 1;*OPC?\n"));
  ASSERT_TRUE(RunUntil([&] { return state.State == 1; }));
  // A call refused for its port fails at once and leaves nothing to take, so the pointer is null.
  // It also must not disturb the measurement that the SCPI connection is running. Acquire() needs
  // root, so this comes before the reset.
  std::unique_ptr<com::DeferredCall> refused = [&] {
    com::CallDeferralScope scope;
    EXPECT_EQ(Acquire()->put_SHORt(3), Fails(221));
    return scope.Take();
  }();
  EXPECT_FALSE(refused);
  root.Reset();
  EXPECT_EQ(state.State, 1);
  EXPECT_EQ(a->ReadLine().value_or(""), "1");
  EXPECT_EQ(Error(*a), "0,\"No error\"");

  // Held by a stalled sweep, the SCPI connection is served; the caller gone, its measurement ends.
  Command("fault stall on");
  // With the sweep stalled the measurement cannot finish by itself, so when the state leaves 1
  // below, dropping the call is what ended it.
  std::unique_ptr<com::DeferredCall> third = start(2);
  ASSERT_TRUE(third && state.State == 1);
  EXPECT_EQ(a->Query("SENS:CORR:COLL:SUBC?").value_or(""), "1");
  EXPECT_EQ(state.State, 1);
  third.reset();
  EXPECT_NE(state.State, 1);
  Command("fault clear");
}

}  // namespace
}  // namespace collect_objects_test
}  // namespace orbel::automation::test
