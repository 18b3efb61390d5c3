// The ECAL leaves through automation on a recording module front end: the calibrations with
// their port lists (the channel made active only after the ports passed), the orientation
// search and the confidence check reporting the error their procedure recorded, the
// orientation table with client numbers near -2^31, the characterization in its exact case,
// the options as 1 and 0, the information without a front end; and the module procedures
// handed to a caller that goes away.
#include "automation/sense/ecal_objects.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/calculate/calculate_tree.h"
#include "automation/data_conversions.h"
#include "platform/com/call_deferral.h"
#include "support/calkit/fake_ecal.h"
#include "platform/event_loop.h"
#include "platform/poll_event_loop.h"

namespace orbel::automation::test {
namespace ecal_objects_test {
namespace {

using orbel::test::FakeECal;
using orbel::test::VoviZorCall;

// Calls the ECAL objects with session.ecal pointing at a fake that records each procedure, its
// ports and its options, and then compares the record with the member called. Ran also checks the
// active view, which shows whether a refused call got as far as selecting its channel. Failures
// are set up with Fail, either as the reset of a table or while a held procedure runs, and must
// come back as the error of the automation call. Deferred replies arrive through the main loop,
// which the fixture installs and RunLoopUntil turns.
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

com::Variant Ports(std::vector<double> values) { return DoublesToVariant(values); }

// The loop run until done holds, with a generous bound.
bool RunLoopUntil(const std::function<bool()>& done) {
  // At most 2000 rounds with a timeout of 10 ms, about 20 seconds when nothing happens. The
  // condition is evaluated once more for the result, so success in the last round still counts.
  for (int i = 0; i < 2000 && !done(); ++i) platform::mainLoop().processEvents(std::chrono::milliseconds(10));
  return done();
}

class EcalObjectsTest : public CalculateTree {
 protected:
  EcalObjectsTest() {
    session.ecal = &ecal;
    platform::installMainLoop(&loop);
  }
  // The destructor's body runs before the members are destroyed, so the loop is uninstalled while
  // it still exists.
  ~EcalObjectsTest() override { platform::installMainLoop(nullptr); }
  // Channel 9 is not in use and still yields an object; its members do the refusing.
  com::ComPtr<ISCPI_SENSe_CORRection_COLLect_ECAL> Ecal(std::int32_t ch) {
    const auto sense = Child<ISCPI_SENSe>([&](auto** r) { return root->get_SENSe(ch, r); });
    const auto correction = Child<ISCPI_SENSe_CORRection>([&](auto** r) { return sense->get_CORRection(r); });
    const auto collect = Child<ISCPI_SENSe_CORRection_COLLect>([&](auto** r) { return correction->get_COLLect(r); });
    return Child<ISCPI_SENSe_CORRection_COLLect_ECAL>([&](auto** r) { return collect->get_ECAL(r); });
  }
  // Compares the recorded calls and the active view, then empties the record so that the next call
  // is judged by itself. An entry holds the number of ports, their zero-based indices and a flag
  // that is set for ERESponse.
  RowCheck Ran(std::vector<VoviZorCall> want, int active) {
    return [this, want, active](const com::Variant&) {
      EXPECT_EQ(ecal.voviZor, want);
      EXPECT_EQ(Views().ActiveView(), active);
      ecal.voviZor.clear();
    };
  }
  platform::PollEventLoop loop;
  FakeECal ecal;
};

TEST_F(EcalObjectsTest, CalibrationsWithTheirPorts) {
  const auto ecalNode = Ecal(2);
  // No procedure started and channel index 0 still active: what a refusal has to leave behind.
  const auto none = Ran({}, 0);
  // Returns to channel index 0 before each row. The calls go to channel 2, so an active index of 1
  // afterwards was set by that row's own call.
  const auto reset = [this] {
    Views().SetActiveChannel(0);
    ecal.voviZor.clear();
  };
  // The order of the ports is kept, so 2,1 is recorded as {1, 0}. Fractions are cut, so 1.9 and
  // 2.5 become ports 1 and 2, recorded as {0, 1}, while 0.5 becomes port 0 and gives 221. A wrong
  // count, a scalar or a string gives 220.
  const MemberRow rows[] = {
      Writes("SOLT1", I4(2), Ran({{1, {1}, false}}, 1)),
      Writes("SOLT2", Ports({2, 1}), Ran({{2, {1, 0}, false}}, 1)),
      Writes("SOLT2", Ports({1.9, 2.5}), Ran({{2, {0, 1}, false}}, 1)),
      Writes("ERESponse", Ports({2, 1}), Ran({{2, {1, 0}, true}}, 1)),
      Refuses(Call::Put, "SOLT2", {Ports({2, 2})}, 221, u"Invalid port index", none),
      Refuses(Call::Put, "SOLT2", {Ports({0.5, 2})}, 221, u"Invalid port index", none),
      Refuses(Call::Put, "SOLT2", {Ports({1, 2, 1})}, 220, u"Parameter error", none),
      Refuses(Call::Put, "SOLT2", {R8(1)}, 220, u"Parameter error", none),
      Refuses(Call::Put, "ERESponse", {Str("1,2")}, 220, u"Parameter error", none),
      Refuses(Call::Put, "SOLT1", {I4(3)}, 221, u"Invalid port index", none),
      Refuses(Call::Put, "SOLT1", {I4(kMin32)}, 221, u"Invalid port index", none),
  };
  RunMemberRows(*ecalNode.Get(), ISCPI_SENSe_CORRection_COLLect_ECAL::kInfo, rows, reset);

  // The procedure's recorded error comes back; a channel not in use is refused before it starts.
  const MemberRow failing[] = {
      Refuses(Call::Put, "SOLT2", {Ports({1, 2})}, 241, u"VoviZor Module not ready"),
  };
  // The ports are valid, so the call reaches the procedure; the error is set in the reset, ahead
  // of the call that has to report it.
  RunMemberRows(*ecalNode.Get(), ISCPI_SENSe_CORRection_COLLect_ECAL::kInfo, failing,
                [this] { ecal.Fail(241, "VoviZor Module not ready"); });
  const MemberRow unused[] = {Refuses(Call::Put, "SOLT1", {I4(1)}, 201, u"Channel index out of range", none)};
  RunMemberRows(*Ecal(9).Get(), ISCPI_SENSe_CORRection_COLLect_ECAL::kInfo, unused, reset);
}

TEST_F(EcalObjectsTest, OrientationSearchAndConfidenceCheckReportTheirFailure) {
  const auto ecalNode = Ecal(1);
  const auto orientation =
      Child<ISCPI_SENSe_CORRection_COLLect_ECAL_ORIentation>([&](auto** r) { return ecalNode->get_ORIentation(r); });
  const auto check =
      Child<ISCPI_SENSe_CORRection_COLLect_ECAL_CCHeck>([&](auto** r) { return ecalNode->get_CCHeck(r); });
  // A write takes -1, the automation value for true, or the integer 0, and the reading is 1 or 0.
  const MemberRow orientationRows[] = {
      Runs("EXECute"),
      Writes("STATe", Flag(-1), [this](const com::Variant&) { EXPECT_TRUE(ecal.autoOrientation); }),
      Reads("STATe", Flag(1)),
      Writes("STATe", I4(0)),
      Reads("STATe", Flag(0)),
  };
  RunMemberRows(*orientation.Get(), ISCPI_SENSe_CORRection_COLLect_ECAL_ORIentation::kInfo, orientationRows);
  const MemberRow checkRows[] = {Runs("ACQuire")};
  RunMemberRows(*check.Get(), ISCPI_SENSe_CORRection_COLLect_ECAL_CCHeck::kInfo, checkRows);
  // Only EXECute and ACQuire leave entries here; switching STATe runs no procedure.
  EXPECT_EQ(ecal.calls,
            (std::vector<std::string>{"AutoOrientation", "AutoOrientation", "ConfidenceCheck", "ConfidenceCheck"}));
  ecal.calls.clear();
  struct Failure {
    int number;
    const char* message;
  };
  // The same three errors are tried on both members, which must pass on number and text unchanged.
  for (const Failure f : {Failure{240, "Analyzer not ready"}, Failure{241, "VoviZor Module not ready"},
                          Failure{238, "Calibration failed"}}) {
    SCOPED_TRACE(f.number);
    // Widens the message character by character, which is correct for UTF-16 because these texts
    // are plain ASCII.
    const std::u16string text(f.message, f.message + std::char_traits<char>::length(f.message));
    const auto fail = [&] { ecal.Fail(f.number, f.message); };
    const MemberRow failedOrientation[] = {Refuses(Call::Method, "EXECute", {}, f.number, text)};
    RunMemberRows(*orientation.Get(), ISCPI_SENSe_CORRection_COLLect_ECAL_ORIentation::kInfo, failedOrientation, fail);
    const MemberRow failedCheck[] = {Refuses(Call::Method, "ACQuire", {}, f.number, text)};
    RunMemberRows(*check.Get(), ISCPI_SENSe_CORRection_COLLect_ECAL_CCHeck::kInfo, failedCheck, fail);
  }
}

TEST_F(EcalObjectsTest, TableCharacterizationOptionsAndInformation) {
  const auto ecalNode = Ecal(1);
  ecal.info = "Module 4711, CHAR0";
  // Builds a write whose client number comes before the value, the order in which the property
  // takes them.
  const auto path = [](std::int32_t cpt, std::int32_t value, RowCheck check = {}) {
    MemberRow row = Writes("Path", I4(value), std::move(check));
    row.args.insert(row.args.begin(), I4(cpt));
    return row;
  };
  // The table holds the port less one, with -1 for none: 3 is stored as 2, and 0 as -1, which
  // reads back as 0. Extremes are limited instead of wrapping, so kMin32 ends as -1 and kMax32 as
  // 3. The client number itself is not limited: 3 or kMin32 gives 221. The characterization must
  // match in case, and a refused "char1" leaves CHAR1 selected.
  const MemberRow rows[] = {
      path(2, 3, [this](const com::Variant&) { EXPECT_EQ(ecal.orientation[1], 2); }),
      Reads("Path", I4(3), {I4(2)}),
      path(1, 0, [this](const com::Variant&) { EXPECT_EQ(ecal.orientation[0], -1); }),
      Reads("Path", I4(0), {I4(1)}),
      path(1, kMin32, [this](const com::Variant&) { EXPECT_EQ(ecal.orientation[0], -1); }),
      path(1, kMax32, [this](const com::Variant&) { EXPECT_EQ(ecal.orientation[0], 3); }),
      Refuses(Call::Get, "Path", {I4(3)}, 221, u"Invalid port index"),
      Refuses(Call::Get, "Path", {I4(kMin32)}, 221, u"Invalid port index"),
      Refuses(Call::Put, "Path", {I4(kMin32), I4(1)}, 221, u"Invalid port index"),
      Writes("UCHar", Str("CHAR1")),
      Reads("UCHar", Str("CHAR1")),
      Refuses(Call::Put, "UCHar", {Str("char1")}, 220, u"Parameter error",
              [this](const com::Variant&) { EXPECT_EQ(ecal.characterization, "CHAR1"); }),
      Refuses(Call::Put, "UCHar", {Str("CHAR4")}, 220, u"Parameter error"),
      Reads("INFormation", Str("Module 4711, CHAR0")),
  };
  RunMemberRows(*ecalNode.Get(), ISCPI_SENSe_CORRection_COLLect_ECAL::kInfo, rows);
  const auto thru = Child<ISCPI_SENSe_CORRection_COLLect_ECAL_UTHRu>([&](auto** r) { return ecalNode->get_UTHRu(r); });
  const MemberRow thruRows[] = {Writes("STATe", Flag(-1)), Reads("STATe", Flag(1)), Writes("STATe", Flag(0)),
                                Reads("STATe", Flag(0))};
  RunMemberRows(*thru.Get(), ISCPI_SENSe_CORRection_COLLect_ECAL_UTHRu::kInfo, thruRows);

  // Without a front end: INFormation and the option gets answer without an error, the rest 241.
  session.ecal = nullptr;
  const MemberRow absent[] = {
      Reads("INFormation", Str("")),
      Refuses(Call::Get, "UCHar", {}, 241, u"VoviZor Module not ready"),
      Refuses(Call::Put, "SOLT1", {I4(1)}, 241, u"VoviZor Module not ready"),
  };
  RunMemberRows(*ecalNode.Get(), ISCPI_SENSe_CORRection_COLLect_ECAL::kInfo, absent);
  // Reading the option without a front end answers 0; writing it needs the module and gives 241.
  const MemberRow absentThru[] = {Reads("STATe", Flag(0)),
                                  Refuses(Call::Put, "STATe", {Flag(-1)}, 241, u"VoviZor Module not ready")};
  RunMemberRows(*thru.Get(), ISCPI_SENSe_CORRection_COLLect_ECAL_UTHRu::kInfo, absentThru);
}

// A procedure that runs: a remote caller's call is deferred until it ends, with its result
// then; a caller that goes away meanwhile sets the cancel flag of that procedure alone.
TEST_F(EcalObjectsTest, RunningProceduresEndOrAreCancelledByTheirCaller) {
  // Keeps a started procedure running until Complete is called, which leaves time to look at the
  // pending call.
  ecal.hold = true;
  const auto ecalNode = Ecal(1);
  const auto check =
      Child<ISCPI_SENSe_CORRection_COLLect_ECAL_CCHeck>([&](auto** r) { return ecalNode->get_CCHeck(r); });
  std::unique_ptr<com::DeferredCall> deferred;
  {
    // Within the scope the call returns S_OK as soon as the procedure has started, so this result
    // says nothing yet about how it ends.
    com::CallDeferralScope scope;
    ASSERT_EQ(check->ACQuire(), com::S_OK);
    deferred = scope.Take();
  }
  ASSERT_TRUE(deferred);
  ASSERT_TRUE(ecal.running);
  std::optional<com::HRESULT> replied;
  deferred->OnDone([&](com::HRESULT hr, const com::Variant&, const std::optional<com::ErrorInfo>&) { replied = hr; });
  EXPECT_FALSE(replied);
  // The error is recorded before the procedure completes, since the reply takes its result from
  // what is recorded at the end.
  ecal.Fail(238, "Calibration failed");
  ecal.Complete();
  // Complete alone does not deliver the reply; the loop has to turn first.
  EXPECT_TRUE(RunLoopUntil([&] { return replied.has_value(); }));
  EXPECT_EQ(replied, Fails(238));
  // A procedure that ended by itself must not look cancelled, even though its caller was waiting.
  EXPECT_FALSE(ecal.cancelledByOwner);

  {
    com::CallDeferralScope scope;
    ASSERT_EQ(ecalNode->put_SOLT2(Ports({1, 2})), com::S_OK);
    deferred = scope.Take();
  }
  ASSERT_TRUE(deferred && ecal.running);
  // The front end is told that the caller is remote and gets a nonzero owner, which ties the
  // cancellation to the procedure that this caller started.
  ASSERT_TRUE(ecal.caller.remote);
  EXPECT_NE(ecal.caller.owner, 0u);
  deferred.reset();  // the caller went away
  // Complete was not called for this procedure, so the flag can come only from dropping the
  // deferred call.
  EXPECT_TRUE(ecal.cancelledByOwner);
}

}  // namespace
}  // namespace ecal_objects_test
}  // namespace orbel::automation::test
