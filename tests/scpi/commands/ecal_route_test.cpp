// The calibration module's front end has one route, the session's context: a soft key and a
// remote command on a parser with the same context reach the same front end and not another
// session's; with no front end in the context both refuse with 241, as they did.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/keys/key_context.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "calkit/ecal_front_end.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/abort.h"
#include "instrument/analyzer_context.h"
#include "platform/poll_event_loop.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"
#include "support/calkit/fake_ecal.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace ecal_route_test {

// Runs a complete main window and a parser over the same session, on an event loop with a manual
// clock, and compares what a key and a command do to the fake front ends. The loop and the channel
// parts are installed before the window is made and removed after it is gone. Make() joins window
// and parser to the session once the test has chosen its front end. Both parsers write into one
// response string, so their messages must run one at a time.
class ECalRoute : public ::testing::Test {
protected:
  ECalRoute() {
    platform::installMainLoop(&loop);
    InstallChannelParts(&parts);
  }
  ~ECalRoute() override {
    // The window is shut down and destroyed while the channel parts and the loop are still
    // installed; main is empty if a test never called Make().
    if (main) main->Shutdown();
    main.reset();
    InstallChannelParts(nullptr);
    platform::installMainLoop(nullptr);
  }
  void Make() {
    MainWindowModules m;
    m.context = &session;
    // A failure reported by the window becomes a test failure naming the step.
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    parser.SetContext(&session);
    parser.SetOutputCallback([this](std::string_view r) { response.assign(r); });
  }
  // Brings the key's own page to the top first, then executes the key directly, without any mouse
  // or keyboard event.
  void Press(KeyId key) {
    main->Controllers().SoftKeys().Pages().Page(KeyRowOf(key).page).SetTopmost(true);
    main->Controllers().SoftKeys().Pages().Key(key).Execute();
  }
  std::string Query(const std::string& message, CScpiParser* on = nullptr) {
    // Cleared first, so a message without a reply gives "" and not the previous answer.
    response.clear();
    (on ? *on : parser).ProcessMessage(message);
    if (!response.empty() && response.back() == '\n') response.pop_back();
    return response;
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TraceChannelParts parts;
  FakeECal ecal, other;
  AnalyzerContext session, otherSession;
  CScpiParser parser{CommandHandlers()}, otherParser{CommandHandlers()};
  std::string response;
  std::unique_ptr<TMain> main;
};

TEST_F(ECalRoute, AKeyAndACommandReachTheSessionsFrontEndAndNotAnotherSessionsOne) {
  session.ecal = &ecal;
  otherSession.ecal = &other;
  Make();
  otherParser.SetContext(&otherSession);
  otherParser.SetOutputCallback([this](std::string_view r) { response.assign(r); });
  const bool before = ecal.AutoOrientation();
  // Both fakes must start alike, otherwise a later difference would not show which one was
  // changed.
  ASSERT_EQ(other.AutoOrientation(), before);
  Press(KeyId::btECalAutoOrientaton);
  EXPECT_EQ(ecal.AutoOrientation(), !before);
  // The key has toggled the state, so with before false the expected reply is "1" followed by an
  // empty error queue.
  EXPECT_EQ(Query("SENS:CORR:COLL:ECAL:ORI:STAT?;:SYST:ERR?"), std::string(before ? "0" : "1") + ";0,\"No error\"");
  // The command sets the starting value again, undoing the key's change on the same front end.
  EXPECT_EQ(Query(std::string("SENS:CORR:COLL:ECAL:ORI:STAT ") + (before ? "ON" : "OFF") + ";:SYST:ERR?"),
            "0,\"No error\"");
  EXPECT_EQ(ecal.AutoOrientation(), before);
  EXPECT_EQ(other.AutoOrientation(), before) << "the other session's is never reached";
  // The other parser now sets the opposite value, so a shared front end would show up as a change
  // in ecal.
  EXPECT_EQ(Query(std::string("SENS:CORR:COLL:ECAL:ORI:STAT ") + (before ? "OFF" : "ON") + ";:SYST:ERR?", &otherParser),
            "0,\"No error\"");
  EXPECT_EQ(other.AutoOrientation(), !before);
  EXPECT_EQ(ecal.AutoOrientation(), before) << "nor is this one from the other session";
}

TEST_F(ECalRoute, WithoutAFrontEndTheKeyAndTheCommandRefuseWith241) {
  Make();
  // Stays 0 if nothing is thrown, which fails the check below.
  int keyError = 0;
  try {
    KeyContext(*main).ECal();
  } catch (const EAbort& e) {
    keyError = e.HelpContext();
  }
  EXPECT_EQ(keyError, 241);
  Press(KeyId::btECalAutoOrientaton);  // refused quietly, as every aborted key
  // The setting gives no reply of its own, so the response holds only the queued error.
  EXPECT_EQ(Query("SENS:CORR:COLL:ECAL:ORI:STAT ON;:SYST:ERR?"), "-241,\"VoviZor Module not ready\"");
}

}  // namespace ecal_route_test
}  // namespace orbel::test
