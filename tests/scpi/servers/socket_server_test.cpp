#include "scpi/servers/socket_server.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scpi/servers/server_bounds.h"
#include "support/scpi/server_fixture.h"
#include "support/remote_clients/line_client.h"
#include "scpi/test_commands.h"

namespace orbel::test {
namespace {

class SocketServerTest : public ServerFixture {
protected:
  SocketServerTest() {
    TestCommands() = {};
    server.SetPort(port);
    server.SetEnabled(true);
  }
  std::unique_ptr<LineClient> Client() {
    auto c = std::make_unique<LineClient>(Idle());
    EXPECT_TRUE(c->Connect(port));
    return c;
  }

  std::uint16_t port = FreeLoopbackPort();
  TSocketSvr server{loop, TestHandlers()};
};

TEST_F(SocketServerTest, LinesAreCutAcrossAndWithinReads) {
  ASSERT_TRUE(server.Active());
  auto c = Client();
  EXPECT_EQ(c->Query("*IDN?"), "ORBEL");
  // Two lines in one write, CR LF and blank lines between them: two answers in order.
  ASSERT_TRUE(c->Send("*ESE 4;*ESE?\r\n\r\n  \n*ESE 8;*ESE?\n"));
  EXPECT_EQ(c->ReadLine(), "4");
  EXPECT_EQ(c->ReadLine(), "8");
  // A line split over writes runs when its line feed arrives; a line with the start of the
  // next runs at once.
  ASSERT_TRUE(c->Send("FORM:BO"));
  Pump();
  ASSERT_TRUE(c->Send("RD SWAP;BORD?\n*ESE"));
  EXPECT_EQ(c->ReadLine(), "SWAP");
  ASSERT_TRUE(c->Send("?\n"));
  EXPECT_EQ(c->ReadLine(), "8");
}

TEST_F(SocketServerTest, ResponseBeyondTheSocketBufferArrivesWholeWhenReadSlowly) {
  TestCommands().idnBytes = 5'000'000;
  auto c = Client();
  ASSERT_TRUE(c->Send("*IDN?\n*ESE 1;*ESE?\n"));
  Pump(200);  // the server fills the socket and waits for the reader
  const auto big = c->ReadLine();
  ASSERT_TRUE(big);
  EXPECT_EQ(big->size(), 5'000'000u);
  EXPECT_EQ(big->find_first_not_of('x'), std::string::npos);
  // The next line ran only after the response was handed over, and nothing was interrupted.
  EXPECT_EQ(c->ReadLine(), "1");
  EXPECT_EQ(c->Query("SYST:ERR?"), "0,\"No error\"");
}

TEST_F(SocketServerTest, OverLongLineQueues115AndTheConnectionGoesOn) {
  auto c = Client();
  std::string line(21'000'000, 'A');
  line += "\n*ESE 2;*ESE?\n";
  ASSERT_TRUE(c->Send(line));
  EXPECT_EQ(c->ReadLine(), "2");
  EXPECT_EQ(c->Query("SYST:ERR?"), "-115,\"Input buffer is full\"");
  EXPECT_EQ(c->Query("SYST:ERR?"), "0,\"No error\"");
}

// A wait parks its connection: the loop goes on serving the others, and the wait's condition
// is tested again at least once a second of the loop's clock.
TEST_F(SocketServerTest, CloseDuringAWaitEndsItAndTheClientGoesAfterwards) {
  TestCommands().holds = {true};
  auto a = Client();
  auto b = Client();
  ASSERT_TRUE(a->Send("*WAI;*ESE?\n"));
  Pump();
  EXPECT_EQ(TestCommands().started, 1);
  EXPECT_EQ(b->Query("*ESE 16;*ESE?"), "16");  // B is served while A's wait runs
  a->Disconnect();
  Pump();
  // The wait's continuation ran, seeing the abort; the message ended unanswered.
  EXPECT_EQ(TestCommands().finished, std::vector<int>{0});
  EXPECT_EQ(server.ConnectionCount(), 1u);
  EXPECT_EQ(b->Query("*ESE?"), "16");
}

// Lines that arrive with the peer's close still run, as "echo *RST | nc" expects, and the
// connection ends after them; a query's answer to the gone peer is dropped, and a line that
// parks ends aborted with the connection, as before.
TEST_F(SocketServerTest, LinesSentBeforeThePeersCloseRunAndTheConnectionEnds) {
  const struct {
    const char* lines;
    std::vector<bool> holds;
    int started;
    std::vector<int> finished;
  } cases[] = {
      {"*WAI;*WAI\n*WAI\n", {}, 3, {0, 1, 2}},
      {"*WAI\n*WAI\n", {true}, 1, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    TestCommands() = {};
    TestCommands().holds = c.holds;
    auto a = Client();
    Pump();
    ASSERT_EQ(server.ConnectionCount(), 1u);
    ASSERT_TRUE(a->Send(c.lines));
    a->Disconnect();
    Pump(20);
    EXPECT_EQ(TestCommands().started, c.started);
    EXPECT_EQ(TestCommands().finished, c.finished);
    EXPECT_EQ(server.ConnectionCount(), 0u);
  }
  // A peer that only ends its sending still reads the answers, then sees the close.
  TestCommands() = {};
  auto b = Client();
  ASSERT_TRUE(b->Send("*ESE 4;*ESE?\n*IDN?\n"));
  ASSERT_EQ(::shutdown(b->Fd(), SHUT_WR), 0);
  EXPECT_EQ(b->ReadLine(), "4");
  EXPECT_EQ(b->ReadLine(), "ORBEL");
  EXPECT_TRUE(b->WaitClosed());
}

TEST_F(SocketServerTest, WaitsDoNotNestAndEachAnswersWhenItsConditionEnds) {
  TestCommands().holds = {true, true};
  auto a = Client();
  auto b = Client();
  ASSERT_TRUE(a->Send("*WAI;*ESE 1;*ESE?\n"));
  Pump();
  ASSERT_TRUE(b->Send("*WAI;*ESE 2;*ESE?\n"));
  Pump();
  EXPECT_EQ(TestCommands().started, 2);
  // A's condition ends first: A answers while B's wait, begun later, still holds.
  TestCommands().holds[0] = false;
  loop.advanceClock(std::chrono::seconds(1));
  EXPECT_EQ(a->ReadLine(), "1");
  EXPECT_EQ(TestCommands().finished, std::vector<int>{0});
  EXPECT_FALSE(b->ReadLine(20));
  // A is served again while B waits; its next line ran only after its wait.
  EXPECT_EQ(a->Query("*ESE?"), "1");
  TestCommands().holds[1] = false;
  loop.advanceClock(std::chrono::seconds(1));
  EXPECT_EQ(b->ReadLine(), "2");
  EXPECT_EQ(TestCommands().finished, (std::vector<int>{0, 1}));
}

TEST_F(SocketServerTest, LinesBehindAParkedMessageRunInOrderOnceItEnds) {
  TestCommands().holds = {true};
  auto a = Client();
  ASSERT_TRUE(a->Send("*ESE 4;*WAI;*ESE?\n*ESE 8;*ESE?\n"));
  Pump();
  EXPECT_FALSE(a->ReadLine(20));
  ASSERT_TRUE(a->Send("*ESE 32;*ESE?\n"));
  EXPECT_FALSE(a->ReadLine(20));  // queued behind the wait
  TestCommands().holds[0] = false;
  loop.advanceClock(std::chrono::seconds(1));
  EXPECT_EQ(a->ReadLine(), "4");
  EXPECT_EQ(a->ReadLine(), "8");
  EXPECT_EQ(a->ReadLine(), "32");
}

TEST_F(SocketServerTest, FinalizingEndsAWaitWithoutAnswer) {
  TestCommands().holds = {true};
  auto a = Client();
  ASSERT_TRUE(a->Send("*WAI;*ESE?\n"));
  Pump();
  loop.setFinalizing();
  loop.advanceClock(std::chrono::seconds(1));
  Pump();
  EXPECT_EQ(TestCommands().started, 1);
  EXPECT_TRUE(TestCommands().finished.empty());
  EXPECT_FALSE(a->ReadLine(50));
}

// A connection opened for each transfer would otherwise touch fresh memory every time.
TEST_F(SocketServerTest, TheNextConnectionsLargeResponseReusesTheLastOnesMemory) {
  TestCommands().idnBytes = 3'000'000;
  const auto transfer = [&] {
    auto c = Client();
    const auto big = c->Query("*IDN?");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), 3'000'000u);
    EXPECT_EQ(big->find_first_not_of('x'), std::string::npos);
    EXPECT_EQ(server.KeptResponseBytes(), 0u);  // in use
    c->Disconnect();
    Pump();
    EXPECT_GE(server.KeptResponseBytes(), 3'000'000u);
  };
  transfer();
  const std::size_t kept = server.KeptResponseBytes();
  transfer();
  EXPECT_EQ(server.KeptResponseBytes(), kept);
  loop.advanceClock(kKeepResponseMemoryFor);
  Pump();
  EXPECT_EQ(server.KeptResponseBytes(), 0u);
}

TEST_F(SocketServerTest, ServerCloseEndsEveryConnectionAndPortChangesReopen) {
  auto a = Client();
  EXPECT_EQ(a->Query("*ESE?"), "0");
  server.SetPort(80);  // below 1024: ignored
  EXPECT_EQ(server.Port(), port);
  const std::uint16_t other = FreeLoopbackPort();
  int changes = 0;
  server.OnChange = [&] { ++changes; };
  server.SetPort(other);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(a->WaitClosed());
  LineClient b(Idle());
  ASSERT_TRUE(b.Connect(other));
  EXPECT_EQ(b.Query("*ESE?"), "0");
  server.SetEnabled(false);
  EXPECT_FALSE(server.Active());
  EXPECT_TRUE(b.WaitClosed());
}

TEST_F(SocketServerTest, SecondServerOnTheSamePortFindsItBusy) {
  TSocketSvr second(loop);
  second.SetPort(port);
  second.SetEnabled(true);
  EXPECT_TRUE(second.Enabled());
  EXPECT_FALSE(second.Active());
}

TEST_F(SocketServerTest, InfoTextNamesThePort) {
  const std::string text = server.InfoText();
  EXPECT_EQ(text.rfind("VISA address:\n\nTCPIP[board]::<host name or IP address>::" + std::to_string(port) + "::SOCKET\n\nExamples:\n\nTCPIP0::", 0), 0u);
  EXPECT_NE(text.find("::" + std::to_string(port) + "::SOCKET"), std::string::npos);
}

}  // namespace
}  // namespace orbel::test
