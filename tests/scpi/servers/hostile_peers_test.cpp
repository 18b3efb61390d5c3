// Hostile peers and bad input against both servers: each case is handled in bounded memory
// while a good client is served.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "scpi/servers/hislip_server.h"
#include "scpi/servers/server_bounds.h"
#include "scpi/servers/socket_server.h"
#include "support/scpi/server_fixture.h"
#include "support/remote_clients/hislip_client.h"
#include "support/remote_clients/line_client.h"
#include "scpi/test_commands.h"

namespace orbel::test {
namespace {

using Ch = HislipClient::Channel;
// A reply larger than the socket buffers take, so that it stays pending while unread.
constexpr std::size_t kUnreadReplyBytes = 19'000'000;

class HostilePeersTest : public ServerFixture {
protected:
  HostilePeersTest() {
    TestCommands() = {};
    raw.SetPort(rawPort);
    raw.SetEnabled(true);
    hislip.SetPort(hislipPort);
    hislip.Start();
  }
  void ExpectGoodClientsServed() {
    LineClient line(Idle());
    ASSERT_TRUE(line.Connect(rawPort));
    EXPECT_EQ(line.Query("*ESE 2;*ESE?"), "2");
    HislipClient h(Idle());
    ASSERT_TRUE(h.Connect(hislipPort));
    EXPECT_EQ(h.Query("*ESE 3;*ESE?"), "3\n");
  }
  // Sends copies of bytes without waiting while the loop runs between them; how many the
  // socket took (fewer than tries once the server stops reading).
  int Flood(int fd, const std::string& bytes, int tries = 40) {
    int accepted = 0;
    for (int i = 0; i < tries; ++i) {
      if (platform::sendSome(fd, bytes.data(), bytes.size()).kind == platform::IoResult::Kind::Done) ++accepted;
      Pump(2);
    }
    return accepted;
  }
  // The count of line feeds that can be read now without waiting.
  static std::size_t LinesReadable(int fd) {
    std::size_t lines = 0;
    char buffer[4096];
    for (;;) {
      const auto r = platform::receiveSome(fd, buffer, sizeof buffer);
      if (r.kind != platform::IoResult::Kind::Done) return lines;
      lines += static_cast<std::size_t>(std::count(buffer, buffer + r.bytes, '\n'));
    }
  }
  std::string RandomBytes(std::size_t n) {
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
         for (std::size_t sent = 0; sent <= kMaxProgramMessageBytes; sent += chunk.size())
           ASSERT_TRUE(c.Send(Ch::Sync, HislipType::Data, 0, 1, chunk));
         ASSERT_TRUE(c.Send(Ch::Sync, HislipType::DataEnd, 0, 1, "*ESE?"));
         const auto m = c.Read(Ch::Sync);
         ASSERT_TRUE(m);
         EXPECT_EQ(m->Type(), HislipType::Error);
         EXPECT_EQ(m->header.control, static_cast<std::uint8_t>(HislipErrorCode::MessageTooLarge));
         EXPECT_EQ(m->payload, "Message too large");
         EXPECT_EQ(c.Query("SYST:ERR?"), "-115,\"Input buffer is full\"\n");
       }},
      {"a client that never reads either channel",
       [&] {
         TestCommands().idnBytes = 3'000'000;
         lines.push_back(std::make_unique<LineClient>(Idle()));
         ASSERT_TRUE(lines.back()->Connect(rawPort));
         sessions.push_back(std::make_unique<HislipClient>(Idle()));
         auto& c = *sessions.back();
         ASSERT_TRUE(c.Connect(hislipPort));
         for (int i = 0; i < 20; ++i) {
           ASSERT_TRUE(lines.back()->Send("*IDN?\n"));
           ASSERT_TRUE(c.Write("*IDN?"));
           ASSERT_TRUE(c.Send(Ch::Async, HislipType::AsyncStatusQuery, 0, 0));
           Pump(5);
         }
         TestCommands().idnBytes = 0;
       }},
      {"empty DataEnd messages behind an unread reply",
       [&] {
         TestCommands().idnBytes = kUnreadReplyBytes;
         HislipClient c(Idle());
         ASSERT_TRUE(c.Connect(hislipPort));
         ASSERT_TRUE(c.Write("*IDN?"));
         Pump();
         std::string empties;
         for (int i = 0; i < 65536; ++i) empties += EncodeHislipMessage(HislipType::DataEnd, 0, 1, {});
         // Each queued message costs its bookkeeping, so reading pauses long before the flood ends.
         EXPECT_LT(Flood(c.Fd(Ch::Sync), empties), 40);
         EXPECT_GT(hislip.QueuedInputBytes(), 0u);
         EXPECT_LE(hislip.QueuedInputBytes(), kMaxProgramMessageBytes);
         TestCommands().idnBytes = 0;
       }},
      {"empty lines behind an unread reply",
       [&] {
         lines.clear();
         Pump();
         TestCommands().idnBytes = kUnreadReplyBytes;
         LineClient line(Idle());
         ASSERT_TRUE(line.Connect(rawPort));
         ASSERT_TRUE(line.Send("*IDN?\n"));
         Pump();
         EXPECT_LT(Flood(line.Fd(), std::string(1 << 20, '\n')), 40);
         // Line ends cost nothing beside the input bytes themselves.
         EXPECT_LE(raw.HeldInputBytes(), kMaxProgramMessageBytes + kKeptBufferBytes);
         const auto reply = line.ReadLine();
         ASSERT_TRUE(reply);
         EXPECT_EQ(reply->size(), kUnreadReplyBytes);
         TestCommands().idnBytes = 0;
         EXPECT_EQ(line.Query("*ESE 4;*ESE?"), "4");
         // Once drained, the grown input buffer has gone back: each of the connection's two
         // input buffers (received bytes, the line being run) keeps at most kKeptBufferBytes.
         EXPECT_LE(raw.HeldInputBytes(), 2 * kKeptBufferBytes);
       }},
      {"a long line, then short ones",
       [&] {
         lines.clear();
         Pump();
         LineClient line(Idle());
         ASSERT_TRUE(line.Connect(rawPort));
         EXPECT_EQ(line.Query("*ESE 6" + std::string(5'000'000, ' ') + ";*ESE?"), "6");
         EXPECT_EQ(line.Query("*ESE?"), "6");
         EXPECT_LE(raw.HeldInputBytes(), 2 * kKeptBufferBytes);
       }},
      {"a pipelined burst on the raw socket",
       [&] {
         LineClient burst(Idle()), other(Idle());
         ASSERT_TRUE(burst.Connect(rawPort));
         ASSERT_TRUE(other.Connect(rawPort));
         constexpr std::size_t kLines = 4000;
         std::string lines;
         for (std::size_t i = 0; i < kLines; ++i) lines += "*ESE 1;*ESE?\n";
         ASSERT_TRUE(burst.Send(lines));
         EXPECT_EQ(other.Query("*ESE 2;*ESE?"), "2");
         // The other client was answered after a few slices of the burst, not after all of it.
         std::size_t answered = LinesReadable(burst.Fd());
         EXPECT_LE(answered, 4 * kRawLinesPerSlice);
         while (answered < kLines) {
           const auto reply = burst.ReadLine();
           ASSERT_TRUE(reply);
           ASSERT_EQ(*reply, "1");
           ++answered;
         }
       }},
      {"idle raw connections at the cap",
       [&] {
         lines.clear();
         Pump();
         TestCommands().idnBytes = kUnreadReplyBytes;
         for (std::size_t i = 0; i < kMaxRawConnections; ++i) {
           lines.push_back(std::make_unique<LineClient>(Idle()));
           ASSERT_TRUE(lines.back()->Connect(rawPort));
           // The first one has a reply pending: it is never taken for idle.
           if (i == 0) {
             ASSERT_TRUE(lines.back()->Send("*IDN?\n"));
           }
           Pump(2);
           loop.advanceClock(std::chrono::seconds(1));
         }
         ASSERT_EQ(raw.ConnectionCount(), kMaxRawConnections);
         LineClient early(Idle());
         ASSERT_TRUE(early.Connect(rawPort));
         EXPECT_TRUE(early.WaitClosed());  // nobody has been idle long enough yet
         loop.advanceClock(kIdleBeforeEviction);
         TestCommands().idnBytes = 0;
         for (std::size_t i = 1; i <= 2; ++i) {
           LineClient late(Idle());
           ASSERT_TRUE(late.Connect(rawPort));
           EXPECT_EQ(late.Query("*ESE 5;*ESE?"), "5");
           EXPECT_TRUE(lines[i]->WaitClosed());  // the one idle longest made room
         }
         EXPECT_LE(raw.ConnectionCount(), kMaxRawConnections);
         const auto pending = lines[0]->ReadLine();  // the busy one was kept
         ASSERT_TRUE(pending);
         EXPECT_EQ(pending->size(), kUnreadReplyBytes);
         lines.clear();
         Pump();
       }},
      {"idle HiSLIP sessions at the cap",
       [&] {
         sessions.clear();
         Pump();
         TestCommands().idnBytes = kUnreadReplyBytes;
         for (std::size_t i = 0; i < kMaxHislipSessions; ++i) {
           sessions.push_back(std::make_unique<HislipClient>(Idle()));
           ASSERT_TRUE(sessions.back()->Connect(hislipPort));
           if (i == 0) {
             ASSERT_TRUE(sessions.back()->Write("*IDN?"));  // never read: busy
           }
           Pump(2);
           loop.advanceClock(std::chrono::seconds(1));
         }
         {
           HislipClient early(Idle());
           ASSERT_TRUE(early.OpenSync(hislipPort));
           EXPECT_FALSE(early.Initialize());
         }
         loop.advanceClock(kIdleBeforeEviction);
         TestCommands().idnBytes = 0;
         HislipClient late(Idle());
         ASSERT_TRUE(late.Connect(hislipPort));
         EXPECT_EQ(late.Query("*ESE 5;*ESE?"), "5\n");
         EXPECT_TRUE(sessions[1]->WaitClosed(Ch::Sync));
         EXPECT_EQ(hislip.SessionCount(), kMaxHislipSessions);
         sessions.clear();
         Pump();
       }},
      {"a connection flood",
       [&] {
         for (std::size_t i = 0; i < kMaxRawConnections + 8; ++i) {
           lines.push_back(std::make_unique<LineClient>(Idle()));
           ASSERT_TRUE(lines.back()->Connect(rawPort));
           Pump(2);
         }
         EXPECT_LE(raw.ConnectionCount(), kMaxRawConnections);
         // The last ones were accepted and closed.
         EXPECT_TRUE(lines.back()->WaitClosed());
         lines.clear();
         Pump();
       }},
      {"sessions past the cap",
       [&] {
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
         int accepted = 0;
         for (int i = 0; i < 40; ++i) {
           const auto r = platform::sendSome(line.Fd(), flood.data(), flood.size());
           if (r.kind == platform::IoResult::Kind::Done) ++accepted;
           Pump(2);
         }
         EXPECT_LT(accepted, 40);
         ExpectGoodClientsServed();
         TestCommands().holds = {false, false};
         loop.advanceClock(std::chrono::seconds(1));
         Pump();
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    k.attack();
    Pump();
    ExpectGoodClientsServed();
  }
}

}  // namespace
}  // namespace orbel::test
