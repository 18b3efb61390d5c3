// Hostile peers and bad input against both servers: each case is handled in bounded memory
// while a good client is served.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "scpi/hislip_server.h"
#include "scpi/server_bounds.h"
#include "scpi/socket_server.h"
#include "server_fixture.h"
#include "support/remote_clients/hislip_client.h"
#include "support/remote_clients/line_client.h"
#include "test_commands.h"

namespace orbel::test {
namespace {

using Ch = HislipClient::Channel;

// Runs a raw socket server and a HiSLIP server on one loop with the same test handlers, so trouble
// on either connection type could hold up the other.
class HostilePeersTest : public ServerFixture {
protected:
  HostilePeersTest() {
    // The command settings are shared state outside the fixture, so they are reset before either
    // server starts.
    TestCommands() = {};
    raw.SetPort(rawPort);
    raw.SetEnabled(true);
    hislip.SetPort(hislipPort);
    hislip.Start();
  }
  // Uses new connections each time, so it also shows that the servers still accept clients. The
  // two set different values, 2 and 3, so that an answer from the wrong client's register would be
  // noticed.
  void ExpectGoodClientsServed() {
    LineClient line(Idle());
    ASSERT_TRUE(line.Connect(rawPort));
    EXPECT_EQ(line.Query("*ESE 2;*ESE?"), "2");
    HislipClient h(Idle());
    ASSERT_TRUE(h.Connect(hislipPort));
    EXPECT_EQ(h.Query("*ESE 3;*ESE?"), "3\n");
  }
  std::string RandomBytes(std::size_t n) {
    // The fixed seed makes a failure repeatable. The generator is new on every call, so both
    // random cases send the same bytes.
    std::mt19937 gen(42);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen());
    return s;
  }

  std::uint16_t rawPort = FreeLoopbackPort();
  std::uint16_t hislipPort = FreeLoopbackPort();
  TSocketSvr raw{loop, TestHandlers()};
  THislipSvr hislip{loop, {}, TestHandlers()};
};

TEST_F(HostilePeersTest, EachCaseLeavesTheServersServingOthers) {
  struct Case {
    const char* what;
    std::function<void()> attack;
  };
  // These keep the hostile clients connected after their case ends, so later cases run with the
  // earlier ones still open until a case clears the list. The cases therefore depend on their
  // order.
  std::vector<std::unique_ptr<LineClient>> lines;
  std::vector<std::unique_ptr<HislipClient>> sessions;
  const std::vector<Case> cases = {
      {"random bytes on the raw socket",
       [&] {
         lines.push_back(std::make_unique<LineClient>(Idle()));
         ASSERT_TRUE(lines.back()->Connect(rawPort));
         ASSERT_TRUE(lines.back()->Send(RandomBytes(1 << 20)));
       }},
      {"random bytes on a HiSLIP connection without a session",
       [&] {
         sessions.push_back(std::make_unique<HislipClient>(Idle()));
         ASSERT_TRUE(sessions.back()->OpenSync(hislipPort));
         ASSERT_TRUE(sessions.back()->SendRaw(Ch::Sync, RandomBytes(1 << 20)));
       }},
      {"a message in single bytes",
       [&] {
         sessions.push_back(std::make_unique<HislipClient>(Idle()));
         auto& c = *sessions.back();
         ASSERT_TRUE(c.Connect(hislipPort));
         for (char b : EncodeHislipMessage(HislipType::DataEnd, 1, 2, "*ESE 9;*ESE?")) {
           ASSERT_TRUE(c.SendRaw(Ch::Sync, std::string(1, b)));
           // Gives the server a turn after each byte, so it has to put header and payload together
           // from fragments.
           Pump(1);
         }
         EXPECT_EQ(c.ReadResponse(), "9\n");
       }},
      {"Data without DataEnd past the bound",
       [&] {
         sessions.push_back(std::make_unique<HislipClient>(Idle()));
         auto& c = *sessions.back();
         ASSERT_TRUE(c.Connect(hislipPort));
         const std::string chunk(32752, ' ');
         // The loop stops only once sent is greater than the bound, so the payload is already too
         // long before DataEnd arrives.
         for (std::size_t sent = 0; sent <= kMaxProgramMessageBytes; sent += chunk.size())
           ASSERT_TRUE(c.Send(Ch::Sync, HislipType::Data, 0, 1, chunk));
         ASSERT_TRUE(c.Send(Ch::Sync, HislipType::DataEnd, 0, 1, "*ESE?"));
         // The next message must be the error and not an answer to *ESE?, so the end of an
         // oversized message is dropped with the rest.
         const auto m = c.Read(Ch::Sync);
         ASSERT_TRUE(m);
         EXPECT_EQ(m->Type(), HislipType::Error);
         EXPECT_EQ(m->header.control, static_cast<std::uint8_t>(HislipErrorCode::MessageTooLarge));
         EXPECT_EQ(m->payload, "Message too large");
         // The session survives: the same client can go on asking, and finds the error in its
         // queue.
         EXPECT_EQ(c.Query("SYST:ERR?"), "-115,\"Input buffer is full\"\n");
       }},
      {"a client that never reads either channel",
       [&] {
         // Twenty unread replies of 3,000,000 bytes would come to 60 million bytes for each
         // connection if the server went on buffering them.
         TestCommands().idnBytes = 3'000'000;
         lines.push_back(std::make_unique<LineClient>(Idle()));
         ASSERT_TRUE(lines.back()->Connect(rawPort));
         sessions.push_back(std::make_unique<HislipClient>(Idle()));
         auto& c = *sessions.back();
         ASSERT_TRUE(c.Connect(hislipPort));
         for (int i = 0; i < 20; ++i) {
           ASSERT_TRUE(lines.back()->Send("*IDN?\n"));
           ASSERT_TRUE(c.Write("*IDN?"));
           // Status queries go unread as well, so that replies pile up on the asynchronous channel
           // too.
           ASSERT_TRUE(c.Send(Ch::Async, HislipType::AsyncStatusQuery, 0, 0));
           Pump(5);
         }
         TestCommands().idnBytes = 0;
       }},
      {"a connection flood",
       [&] {
         // Clients kept from earlier cases already hold connections, so the cap is reached before
         // the loop gets to it. Connecting still succeeds past the cap, because the server closes
         // the connection only after accepting it.
         for (std::size_t i = 0; i < kMaxRawConnections + 8; ++i) {
           lines.push_back(std::make_unique<LineClient>(Idle()));
           ASSERT_TRUE(lines.back()->Connect(rawPort));
           Pump(2);
         }
         EXPECT_LE(raw.ConnectionCount(), kMaxRawConnections);
         // The last ones were accepted and closed.
         EXPECT_TRUE(lines.back()->WaitClosed());
         // Frees the connections and lets the server notice, since the good raw client that
         // follows needs a place.
         lines.clear();
         Pump();
       }},
      {"sessions past the cap",
       [&] {
         // Sessions left from earlier cases would use up part of the cap, so counting starts from
         // none.
         sessions.clear();
         Pump();
         ASSERT_EQ(hislip.SessionCount(), 0u);
         for (std::size_t i = 0; i < kMaxHislipSessions; ++i) {
           sessions.push_back(std::make_unique<HislipClient>(Idle()));
           ASSERT_TRUE(sessions.back()->OpenSync(hislipPort));
           ASSERT_TRUE(sessions.back()->Initialize());
         }
         HislipClient extra(Idle());
         ASSERT_TRUE(extra.OpenSync(hislipPort));
         // Opening the connection works; it is the request for a session that is refused, with a
         // fatal error and then a close.
         ASSERT_FALSE(extra.Initialize());
         ASSERT_FALSE(extra.Log().empty());
         EXPECT_EQ(extra.Log().back().type, HislipType::FatalError);
         EXPECT_TRUE(extra.WaitClosed(Ch::Sync));
         sessions.clear();
         Pump();
         EXPECT_EQ(hislip.SessionCount(), 0u);
       }},
      {"unpaired connections end after their time",
       [&] {
         HislipClient bare(Idle()), unpaired(Idle());
         ASSERT_TRUE(bare.OpenSync(hislipPort));
         ASSERT_TRUE(unpaired.OpenSync(hislipPort));
         ASSERT_TRUE(unpaired.Initialize());
         Pump();
         // Moves the loop's clock instead of waiting. The Pump before it lets the server take in
         // both connections first, so that their time starts before the jump and not after it.
         loop.advanceClock(kUnpairedConnectionTimeout + std::chrono::seconds(1));
         EXPECT_TRUE(bare.WaitClosed(Ch::Sync));
         EXPECT_TRUE(unpaired.WaitClosed(Ch::Sync));
       }},
      {"AsyncInitialize from another address",
       [&] {
         HislipClient c(Idle());
         ASSERT_TRUE(c.OpenSync(hislipPort));
         ASSERT_TRUE(c.Initialize());
         ASSERT_TRUE(c.OpenAsync(hislipPort, "127.0.0.1", "127.0.0.2"));
         EXPECT_FALSE(c.PairAsync(200));  // not answered
         // Pairing from the right address still works, so the ignored attempt neither used up nor
         // ended the session. The 0 below is this session's own register, whatever other clients
         // have set in theirs.
         ASSERT_TRUE(c.OpenAsync(hislipPort));
         EXPECT_TRUE(c.PairAsync());
         EXPECT_EQ(c.Query("*ESE?"), "0\n");
       }},
      {"a disconnect mid-response",
       [&] {
         TestCommands().idnBytes = 8'000'000;
         LineClient line(Idle());
         ASSERT_TRUE(line.Connect(rawPort));
         ASSERT_TRUE(line.Send("*IDN?\n"));
         HislipClient h(Idle());
         ASSERT_TRUE(h.Connect(hislipPort));
         ASSERT_TRUE(h.Write("*IDN?"));
         // Lets the servers start on the large replies before both clients go away.
         Pump();
         line.Disconnect();
         h.Close(Ch::Sync);
         Pump();  // sending into the closed sockets raises no SIGPIPE
         TestCommands().idnBytes = 0;
       }},
      {"a queue flood during a wait",
       [&] {
         TestCommands().holds = {true, true};
         LineClient line(Idle());
         ASSERT_TRUE(line.Connect(rawPort));
         HislipClient h(Idle());
         ASSERT_TRUE(h.Connect(hislipPort));
         ASSERT_TRUE(line.Send("*WAI\n"));
         ASSERT_TRUE(h.Write("*WAI"));
         Pump();
         // Both connections are parked. Beyond the bounds the servers stop reading: the sends
         // meet a full socket.
         const std::string flood(1 << 20, '\n');
         // Counts only sends that report Done. Taking all 40 would mean 40 MiB of input accepted
         // behind a parked wait.
         int accepted = 0;
         for (int i = 0; i < 40; ++i) {
           const auto r = platform::sendSome(line.Fd(), flood.data(), flood.size());
           if (r.kind == platform::IoResult::Kind::Done) ++accepted;
           Pump(2);
         }
         EXPECT_LT(accepted, 40);
         // Checked here as well as after the case, because by then the holds are released and the
         // waits no longer parked.
         ExpectGoodClientsServed();
         TestCommands().holds = {false, false};
         // The holds are dropped before the clock moves, so the parked waits can finish while line
         // and h are still connected.
         loop.advanceClock(std::chrono::seconds(1));
         Pump();
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // A failed ASSERT inside a case leaves only that case's function, so the good clients are
    // still checked and the remaining cases still run.
    k.attack();
    Pump();
    ExpectGoodClientsServed();
  }
}

}  // namespace
}  // namespace orbel::test
