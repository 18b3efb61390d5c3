// Both servers held while the program starts: connections are accepted (and HiSLIP's handshake
// answered) but nothing a client sends runs until the hold is released, then all of it runs in
// order; held connections are not idle for the cap, and a close before the release ends them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/visa/hislip_messages.h"
#include "scpi/servers/hislip_server.h"
#include "scpi/servers/server_bounds.h"
#include "scpi/servers/socket_server.h"
#include "support/remote_clients/hislip_client.h"
#include "support/remote_clients/line_client.h"
#include "support/scpi/server_fixture.h"
#include "scpi/test_commands.h"

namespace orbel::test {
namespace {

using Ch = HislipClient::Channel;

class HeldInputTest : public ServerFixture {
protected:
  HeldInputTest() {
    TestCommands() = {};
    raw.SetPort(rawPort);
    raw.SetEnabled(true);
    hislip.SetPort(hislipPort);
    hislip.Start();
    raw.SetInputHeld(true);
    hislip.SetInputHeld(true);
  }
  void Release() {
    raw.SetInputHeld(false);
    hislip.SetInputHeld(false);
  }

  std::uint16_t rawPort = FreeLoopbackPort();
  std::uint16_t hislipPort = FreeLoopbackPort();
  TSocketSvr raw{loop, TestHandlers()};
  THislipSvr hislip{loop, {}, TestHandlers()};
};

TEST_F(HeldInputTest, NothingRunsWhileHeldThenEverythingRunsInOrder) {
  LineClient line(Idle());
  ASSERT_TRUE(line.Connect(rawPort));
  ASSERT_TRUE(line.Send("*WAI;*ESE 4;*ESE?\n*ESE 8;*ESE?\n"));
  // The handshake is answered while held: the session pairs, its messages wait.
  HislipClient session(Idle());
  ASSERT_TRUE(session.Connect(hislipPort));
  // Queries pipelined over HiSLIP interrupt each other's responses (synchronized mode): the
  // order shows in the one query at the end.
  for (const char* message : {"*WAI;*ESE 2", "*ESE 16", "*ESE?"}) ASSERT_TRUE(session.Write(message));
  Pump(100);
  EXPECT_EQ(raw.ConnectionCount(), 1u);
  EXPECT_EQ(hislip.SessionCount(), 1u);
  EXPECT_FALSE(line.ReadLine(50));
  EXPECT_FALSE(session.Read(Ch::Sync, 50));
  EXPECT_EQ(TestCommands().started, 0) << "a command ran before the release";

  Release();
  EXPECT_EQ(line.ReadLine(), "4");
  EXPECT_EQ(line.ReadLine(), "8");
  EXPECT_EQ(session.ReadResponse(), "16\n");
  EXPECT_EQ(TestCommands().started, 2);
  // Connections made after the release are served at once.
  LineClient later(Idle());
  ASSERT_TRUE(later.Connect(rawPort));
  EXPECT_EQ(later.Query("*ESE?"), "0");
}

// Queries a HiSLIP client sends while the start-up holds its input were all sent before any
// response: none interrupts another, each is answered in order once the release comes.
TEST_F(HeldInputTest, QueriesQueuedWhileHeldAreEachAnsweredInOrder) {
  HislipClient session(Idle());
  ASSERT_TRUE(session.Connect(hislipPort));
  // Sent in one piece, as the socket holds them when the release comes.
  std::string queued;
  std::uint32_t id = 0xFFFFFF00;
  for (const char* message : {"*ESE 2;*ESE?", "*ESE 16;*ESE?", "*WAI;*ESE?"}) {
    queued += EncodeHislipMessage(HislipType::DataEnd, 0, id, message);
    id += 2;
  }
  ASSERT_TRUE(session.SendRaw(Ch::Sync, queued));
  Pump(100);
  EXPECT_FALSE(session.Read(Ch::Sync, 50));
  Release();
  EXPECT_EQ(session.ReadResponse(), "2\n");
  EXPECT_EQ(session.ReadResponse(), "16\n");
  EXPECT_EQ(session.ReadResponse(), "16\n");
  EXPECT_EQ(session.Query("SYST:ERR?"), "0,\"No error\"\n");
}

// A connection waiting for the release is no idle one: at the cap a newcomer finds no room
// however long the start-up takes; once released, the idle ones make room again.
TEST_F(HeldInputTest, HeldConnectionsAreNotTakenForIdleAtTheCap) {
  std::vector<std::unique_ptr<LineClient>> lines;
  std::vector<std::unique_ptr<HislipClient>> sessions;
  for (std::size_t i = 0; i < kMaxRawConnections; ++i) {
    lines.push_back(std::make_unique<LineClient>(Idle()));
    ASSERT_TRUE(lines.back()->Connect(rawPort));
  }
  for (std::size_t i = 0; i < kMaxHislipSessions; ++i) {
    sessions.push_back(std::make_unique<HislipClient>(Idle()));
    ASSERT_TRUE(sessions.back()->Connect(hislipPort));
  }
  Pump();
  ASSERT_EQ(raw.ConnectionCount(), kMaxRawConnections);
  ASSERT_EQ(hislip.SessionCount(), kMaxHislipSessions);
  loop.advanceClock(kIdleBeforeEviction + kUnpairedConnectionTimeout);
  Pump();
  LineClient refused(Idle());
  ASSERT_TRUE(refused.Connect(rawPort));
  EXPECT_TRUE(refused.WaitClosed());
  {
    HislipClient early(Idle());
    ASSERT_TRUE(early.OpenSync(hislipPort));
    EXPECT_FALSE(early.Initialize());
  }
  EXPECT_EQ(raw.ConnectionCount(), kMaxRawConnections);
  EXPECT_EQ(hislip.SessionCount(), kMaxHislipSessions);

  Release();
  EXPECT_EQ(lines.back()->Query("*ESE?"), "0");
  EXPECT_EQ(sessions.back()->Query("*ESE?"), "0\n");
  loop.advanceClock(kIdleBeforeEviction);
  LineClient late(Idle());
  ASSERT_TRUE(late.Connect(rawPort));
  EXPECT_EQ(late.Query("*ESE 5;*ESE?"), "5");
  HislipClient lateSession(Idle());
  ASSERT_TRUE(lateSession.Connect(hislipPort));
  EXPECT_EQ(lateSession.Query("*ESE 5;*ESE?"), "5\n");
}

// The shut-down closes the servers before the release: early clients see their connections
// end, and what they sent never runs.
TEST_F(HeldInputTest, CloseBeforeTheReleaseEndsHeldConnectionsWithNothingRun) {
  LineClient line(Idle());
  ASSERT_TRUE(line.Connect(rawPort));
  ASSERT_TRUE(line.Send("*WAI;*ESE?\n"));
  HislipClient session(Idle());
  ASSERT_TRUE(session.Connect(hislipPort));
  ASSERT_TRUE(session.Write("*WAI;*ESE?"));
  Pump();
  raw.Close();
  hislip.Close();
  EXPECT_TRUE(line.WaitClosed());
  EXPECT_TRUE(session.WaitClosed(Ch::Sync));
  EXPECT_TRUE(session.WaitClosed(Ch::Async));
  Pump();
  EXPECT_EQ(raw.ConnectionCount(), 0u);
  EXPECT_EQ(hislip.ConnectionCount(), 0u);
  EXPECT_EQ(TestCommands().started, 0);
}

}  // namespace
}  // namespace orbel::test
