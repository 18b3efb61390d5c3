/*
 * Drives a HiSLIP server over loopback sockets with a test client and checks session ids, message
 * chunking and assembly, locks, status and service requests, device clear, parked commands and the
 * errors that end a session. The fixture resets the shared TestCommands() state, then starts the
 * server; tests change that state to lengthen *IDN? answers or make waits hold. A session has a
 * synchronous channel for commands and responses and an asynchronous one for control. They are
 * separate sockets with no order between them, so a test calls Pump() where the server must have
 * taken one step before the next is sent.
 */
#include "scpi/servers/hislip_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/scpi/server_fixture.h"
#include "support/remote_clients/hislip_client.h"
#include "scpi/test_commands.h"

namespace orbel::test {
namespace {

using Ch = HislipClient::Channel;

// Byte i takes the value shifted right by 8 * (7 - i) bits, so the shifts run from 56 down to 0.
// 32768 (0x8000) gives six zero bytes, then 0x80 and 0x00.
std::string BigEndian64(std::uint64_t v) {
  std::string out(8, '\0');
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(v >> (8 * (7 - i)));
  return out;
}

class HislipServerTest : public ServerFixture {
protected:
  // TestCommands() is state shared between tests: without the reset, holds, counters or an *IDN?
  // length set by an earlier test would leak into the next.
  HislipServerTest() {
    TestCommands() = {};
    server.SetPort(port);
    server.Start();
  }
  // The vendor id is two characters. A failed connect is recorded but the client is still
  // returned, because ASSERT_TRUE cannot be used in a function that returns a value.
  std::unique_ptr<HislipClient> Client(const char vendor[2] = "ZZ") {
    auto c = std::make_unique<HislipClient>(Idle());
    EXPECT_TRUE(c->Connect(port, vendor));
    return c;
  }
  // The FatalError that ends a session, then the closed channel.
  void ExpectFatal(HislipClient& c, HislipFatal code, const std::string& text) {
    const auto m = c.Read(Ch::Sync);
    // A failed ASSERT here returns from this helper alone; the calling test carries on.
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Type(), HislipType::FatalError);
    EXPECT_EQ(m->header.control, static_cast<std::uint8_t>(code));
    EXPECT_EQ(m->payload, text);
    EXPECT_TRUE(c.WaitClosed(Ch::Sync));
  }

  std::uint16_t port = FreeLoopbackPort();
  THislipSvr server{loop, {}, TestHandlers()};
};

TEST_F(HislipServerTest, SessionsGetCountedIdsAndAnswerQueries) {
  ASSERT_TRUE(server.Active());
  auto a = Client();
  auto b = Client();
  EXPECT_EQ(a->SessionId(), 0);
  EXPECT_EQ(b->SessionId(), 1);  // bytes 6 and 7 of its InitializeResponse are 0x01, 0x00
  EXPECT_EQ(a->Query("*ESE 4;*ESE?"), "4\n");
  EXPECT_EQ(b->Query("*ESE?"), "0\n");
  // A response carries the id of the message it answers, so LastMessageId() + 2 is the id this
  // query was sent with.
  EXPECT_EQ(a->LastResponseParts().front().Parameter(), a->LastMessageId() + 2);
  EXPECT_EQ(server.SessionCount(), 2u);
}

TEST_F(HislipServerTest, ResponsesLeaveInChunksOfTheMaximumMessageSize) {
  TestCommands().idnBytes = 100'000;
  auto c = Client();
  auto r = c->Query("*IDN?");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->size(), 100'001u);
  // Before any size is negotiated on this session, the whole 100,001 bytes (the text and its
  // newline) fit in one message.
  EXPECT_EQ(c->LastResponseParts().size(), 1u);
  ASSERT_TRUE(c->Send(Ch::Async, HislipType::AsyncMaximumMessageSize, 0, 0, BigEndian64(32768)));
  const auto answer = c->Read(Ch::Async);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->Type(), HislipType::AsyncMaximumMessageSizeResponse);
  // 32768 less the 16-byte header is 32752, which is also the largest synchronous payload the
  // server accepts, as the bad-header test shows.
  EXPECT_EQ(answer->payload, BigEndian64(32752));
  r = c->Query("*IDN?");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->size(), 100'001u);
  const auto& parts = c->LastResponseParts();
  ASSERT_EQ(parts.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(parts[i].Type(), HislipType::Data);
    EXPECT_EQ(parts[i].payload.size(), 32752u);
  }
  EXPECT_EQ(parts[3].Type(), HislipType::DataEnd);
  // Three full parts carry 98,256 bytes, which leaves 1,745 for the DataEnd.
  EXPECT_EQ(parts[3].payload.size(), 100'001u - 3 * 32752);
  for (const auto& p : parts) EXPECT_EQ(p.Parameter(), c->LastMessageId() + 2);
}

TEST_F(HislipServerTest, MaximumMessageSizeBelowAHeaderAndOneByteIsClamped) {
  auto c = Client();
  ASSERT_TRUE(c->Send(Ch::Async, HislipType::AsyncMaximumMessageSize, 0, 0, BigEndian64(1)));
  ASSERT_TRUE(c->Read(Ch::Async));
  EXPECT_EQ(c->Query("*ESE?"), "0\n");
  // A limit of 1 could not even hold the 16-byte header. It is raised to leave one payload byte
  // per message, so "0\n" arrives as "0" and then "\n".
  ASSERT_EQ(c->LastResponseParts().size(), 2u);
  EXPECT_EQ(c->LastResponseParts()[0].payload, "0");
}

TEST_F(HislipServerTest, SplitMessageRunsOnceWithTheDataEndId) {
  auto c = Client();
  // The cuts fall inside a header and between commands; joined, the four pieces read "*ESE
  // 3;*ESE?". Had a piece been run by itself, the error queue read at the end would not be empty.
  for (const char* part : {"*ESE", " 3;", "*ES"}) ASSERT_TRUE(c->Send(Ch::Sync, HislipType::Data, 0, 7, part));
  ASSERT_TRUE(c->Send(Ch::Sync, HislipType::DataEnd, 0, 1234, "E?"));
  EXPECT_EQ(c->ReadResponse(), "3\n");
  EXPECT_EQ(c->LastResponseParts().back().Parameter(), 1234u);
  EXPECT_EQ(c->Query("SYST:ERR?"), "0,\"No error\"\n");
}

TEST_F(HislipServerTest, TriggerEndsTheOpenMessageThenRunsTrg) {
  auto c = Client();
  // This Data message has no DataEnd, so *ESE 5 stays open until the Trigger ends it; the 5 read
  // back shows that it ran.
  ASSERT_TRUE(c->Send(Ch::Sync, HislipType::Data, 0, 1, "*ESE 5"));
  ASSERT_TRUE(c->Send(Ch::Sync, HislipType::Trigger, 0, 9));
  EXPECT_EQ(c->Query("*ESE?"), "5\n");
  const auto err = c->Query("SYST:ERR?");
  ASSERT_TRUE(err);
  EXPECT_EQ(*err, "-240,\"Analyzer not ready\"\n");  // *TRG ran (no sweep engine here)
}

TEST_F(HislipServerTest, NewMessageBeforeTheResponseWasReadQueues410) {
  auto c = Client();
  EXPECT_EQ(c->Query("*ESE?"), "0\n");
  ASSERT_TRUE(c->Write("*ESE?", false));  // not RMT-delivered: the previous response counts as unread
  EXPECT_EQ(c->ReadResponse(), "0\n");
  const auto err = c->Query("SYST:ERR?");
  ASSERT_TRUE(err);
  // rfind with position 0 can match only at the start, so this tests for the prefix whatever text
  // follows the number.
  EXPECT_EQ(err->rfind("-410,", 0), 0u) << *err;
}

TEST_F(HislipServerTest, OneLockPerServerFreedWhenItsSessionEnds) {
  auto a = Client();
  auto b = Client();
  // Control code 1 requests the lock and 0 releases it. A missing or wrong reply gives -1, so it
  // cannot pass for the 0 of a refusal.
  auto lock = [](HislipClient& c, std::uint8_t request) {
    EXPECT_TRUE(c.Send(Ch::Async, HislipType::AsyncLock, request, 0));
    const auto m = c.Read(Ch::Async);
    return m && m->Type() == HislipType::AsyncLockResponse ? int(m->header.control) : -1;
  };
  EXPECT_EQ(lock(*a, 1), 1);
  // Asking again while already holding the lock is refused, just as it is for the other session.
  EXPECT_EQ(lock(*a, 1), 0);
  EXPECT_EQ(lock(*b, 1), 0);
  ASSERT_TRUE(a->Send(Ch::Async, HislipType::AsyncLockInfo, 0, 0));
  const auto info = a->Read(Ch::Async);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->header.control, 1);
  EXPECT_EQ(info->Parameter(), 1u);
  a->Close(Ch::Async);
  EXPECT_TRUE(a->WaitClosed(Ch::Sync));  // the other channel goes with it
  Pump();
  EXPECT_EQ(lock(*b, 1), 1);
  EXPECT_EQ(lock(*b, 0), 1);
}

TEST_F(HislipServerTest, StatusQueryAndServiceRequest) {
  auto c = Client();
  ASSERT_TRUE(c->Write("*SRE 4"));
  ASSERT_TRUE(c->Write("NOSUCH:HEADER"));  // an error: the error-queue bit asks for service
  const auto srq = c->Read(Ch::Async);
  ASSERT_TRUE(srq);
  EXPECT_EQ(srq->Type(), HislipType::AsyncServiceRequest);
  // 4 is the error-queue bit enabled by *SRE 4 and 64 is bit 6, the request for service, so the
  // control byte is 68.
  EXPECT_EQ(srq->header.control, 4 | 64);
  auto status = [&] {
    EXPECT_TRUE(c->Send(Ch::Async, HislipType::AsyncStatusQuery, 0, 0));
    const auto m = c->Read(Ch::Async);
    return m ? int(m->header.control) : -1;
  };
  // The query is a serial poll: bit 6 goes once it has been reported, while the cause stays.
  EXPECT_EQ(status(), 4 | 64);
  EXPECT_EQ(status(), 4);

  // *CLS removes the earlier error; then *OPC sets event bit 1, which *ESE 1 passes into summary
  // bit 32 and *SRE 32 turns into a request: 32 + 64 = 96.
  ASSERT_TRUE(c->Write("*CLS;*SRE 32;*ESE 1;*OPC"));
  const auto opc = c->Read(Ch::Async);
  ASSERT_TRUE(opc);
  EXPECT_EQ(opc->Type(), HislipType::AsyncServiceRequest);
  EXPECT_EQ(opc->header.control, 96);
  EXPECT_EQ(status(), 96);
  EXPECT_EQ(status(), 32);
  EXPECT_EQ(c->Query("*STB?"), "32\n");
  // Once the summary has fallen, the next request sets bit 6 again.
  ASSERT_TRUE(c->Write("*CLS;*OPC"));
  // *CLS drops the event but leaves the *ESE and *SRE masks as they were, so *OPC by itself is
  // enough to raise a new request.
  const auto again = c->Read(Ch::Async);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Type(), HislipType::AsyncServiceRequest);
  EXPECT_EQ(status(), 96);
}

TEST_F(HislipServerTest, DeviceClearDropsUntilDeviceClearComplete) {
  auto c = Client();
  ASSERT_TRUE(c->Send(Ch::Sync, HislipType::Data, 0, 1, "*ESE 7"));
  // The open "*ESE 7" must reach the server before the clear, which travels on the other socket
  // and could otherwise overtake it.
  Pump();
  ASSERT_TRUE(c->Send(Ch::Async, HislipType::AsyncDeviceClear, 0, 0));
  const auto ack = c->Read(Ch::Async);
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->Type(), HislipType::AsyncDeviceClearAcknowledge);
  ASSERT_TRUE(c->Write("*ESE 9"));
  ASSERT_TRUE(c->Send(Ch::Sync, HislipType::DeviceClearComplete, 0, 0));
  const auto done = c->Read(Ch::Sync);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->Type(), HislipType::DeviceClearAcknowledge);
  // 0 shows that neither command ran: the open 7 was discarded by the clear, and the 9 came before
  // DeviceClearComplete.
  EXPECT_EQ(c->Query("*ESE?"), "0\n");
}

// A waiting command parks its session: the others are served, a device clear or a close ends
// the park without an answer, and a finished wait answers while another session's still holds.
TEST_F(HislipServerTest, AParkedSessionEndsByDeviceClearOrCloseAndHoldsNoOtherSession) {
  // Each started wait takes the next index: 0 is A's first, 1 is B's and 2 is A's second. The
  // Pump() after each write keeps that order fixed.
  TestCommands().holds = {true, true, true};
  auto a = Client();
  auto b = Client();
  ASSERT_TRUE(a->Write("*WAI;*ESE 1;*ESE?"));
  Pump();
  ASSERT_TRUE(b->Write("*WAI;*ESE 2;*ESE?"));
  Pump();
  EXPECT_EQ(TestCommands().started, 2);
  TestCommands().holds[0] = false;
  loop.advanceClock(std::chrono::seconds(1));
  EXPECT_EQ(a->ReadResponse(), "1\n");  // B's later wait still holds
  EXPECT_EQ(a->Query("*ESE?"), "1\n");

  // B's park ends by a device clear: no answer, and the session goes on afterwards.
  ASSERT_TRUE(b->Send(Ch::Async, HislipType::AsyncDeviceClear, 0, 0));
  const auto ack = b->Read(Ch::Async);
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->Type(), HislipType::AsyncDeviceClearAcknowledge);
  ASSERT_TRUE(b->Send(Ch::Sync, HislipType::DeviceClearComplete, 0, 0));
  const auto done = b->Read(Ch::Sync);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->Type(), HislipType::DeviceClearAcknowledge);
  // A wait cut off by a device clear is still reported as finished, so 1 joins the 0 that
  // completed normally.
  EXPECT_EQ(TestCommands().finished, (std::vector<int>{0, 1}));
  // The rest of B's parked message, *ESE 2 included, was dropped with the wait. A's value of 1
  // does not show here, as each session has its own register.
  EXPECT_EQ(b->Query("*ESE?"), "0\n");

  // A's next park ends with its close.
  ASSERT_TRUE(a->Write("*WAI;*ESE?"));
  Pump();
  EXPECT_EQ(TestCommands().started, 3);
  a->Close(Ch::Sync);
  a->Close(Ch::Async);
  Pump();
  EXPECT_EQ(TestCommands().finished, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(server.SessionCount(), 1u);
}

TEST_F(HislipServerTest, UnsupportedMessagesAnswerErrorAndTheSessionGoesOn) {
  auto c = Client();
  // The type is valid on the asynchronous channel; sending it on the wrong one draws an Error,
  // which unlike FatalError leaves the session open.
  ASSERT_TRUE(c->Send(Ch::Sync, HislipType::AsyncStatusQuery, 0, 0));
  auto m = c->Read(Ch::Sync);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Type(), HislipType::Error);
  EXPECT_EQ(m->payload, "Unsupported Sync Message");
  ASSERT_TRUE(c->Send(Ch::Async, HislipType::AsyncInitialize, 0, 0));
  m = c->Read(Ch::Async);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->payload, "Unsupported Async Message");
  EXPECT_EQ(c->Query("*ESE?"), "0\n");
}

TEST_F(HislipServerTest, RemoteLocalControlReachesTheHook) {
  std::vector<int> states;
  server.OnRemoteState = [&](int s) { states.push_back(s); };
  auto c = Client();
  // All four codes are answered, yet the hook sees three states: 7 lies beyond the codes HiSLIP
  // defines, 0 to 6.
  for (std::uint8_t code : {3, 5, 0, 7}) {
    ASSERT_TRUE(c->Send(Ch::Async, HislipType::AsyncRemoteLocalControl, code, 0));
    const auto m = c->Read(Ch::Async);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Type(), HislipType::AsyncRemoteLocalResponse);
  }
  EXPECT_EQ(states, (std::vector<int>{1, 2, 0}));
}

TEST_F(HislipServerTest, InitializeSplitOverReadsIsAssembled) {
  HislipClient c(Idle());
  ASSERT_TRUE(c.OpenSync(port));
  // The parameter holds protocol version 1.0 in its upper half and the vendor id "ZZ" (0x5A 0x5A)
  // in its lower half.
  const std::string init = EncodeHislipMessage(HislipType::Initialize, 0, 0x01005A5A, "hislip0");
  for (char byte : init) {
    ASSERT_TRUE(c.SendRaw(Ch::Sync, std::string(1, byte)));
    // Letting the loop run after each byte makes the server meet the 23-byte message in pieces,
    // with both header and payload incomplete.
    Pump(2);
  }
  const auto m = c.Read(Ch::Sync);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Type(), HislipType::InitializeResponse);
  EXPECT_EQ(m->header.parameter[0], 0x01);
}

TEST_F(HislipServerTest, BadHeadersEndTheSessionWithFatalError) {
  struct Case {
    const char* what;
    Ch channel;
    // A std::string, because headers contain zero bytes that would cut a C string short.
    std::string bytes;
    const char* text;
  };
  std::string highLength = EncodeHislipMessage(HislipType::DataEnd, 0, 1, "*ESE?");
  // Byte 11 is the lowest byte of the length's upper half. A reader that took just the lower 32
  // bits would see a plausible length of 5.
  highLength[11] = 1;  // 2^32 + 5
  std::string oversize = EncodeHislipMessage(HislipType::Data, 0, 1, std::string(32753, 'x'));
  std::string asyncOversize = EncodeHislipMessage(HislipType::AsyncLock, 0, 0, std::string(2033, 'x'));
  const std::vector<Case> cases = {
      {"length bytes 8..11 non-zero", Ch::Sync, highLength, "Sync Message Corrupted"},
      {"payload past the maximum", Ch::Sync, oversize, "Sync Message Corrupted"},
      {"no prologue", Ch::Sync, std::string(16, 'Q'), "Sync Message Corrupted"},
      {"async payload past the maximum", Ch::Async, asyncOversize, "Async Message Corrupted"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto c = Client();
    ASSERT_TRUE(c->SendRaw(k.channel, k.bytes));
    // A fault on the asynchronous channel is reported on both channels, so its copy is read here
    // before ExpectFatal checks the synchronous one.
    if (k.channel == Ch::Async) {
      const auto m = c->Read(Ch::Async);
      ASSERT_TRUE(m);
      EXPECT_EQ(m->payload, k.text);
    }
    ExpectFatal(*c, HislipFatal::BadHeader, k.text);
  }
  auto good = Client();
  // Exactly the maximum is accepted. The blanks stay open as the start of the next message, where
  // they do no harm before *ESE?.
  ASSERT_TRUE(good->Send(Ch::Sync, HislipType::Data, 0, 1, std::string(32752, ' ')));
  EXPECT_EQ(good->Query("*ESE?"), "0\n");
}

TEST_F(HislipServerTest, SyncDataBeforeTheAsyncChannelIsFatal) {
  HislipClient c(Idle());
  ASSERT_TRUE(c.OpenSync(port));
  // Initialize alone leaves the session half made, as no asynchronous channel has joined it.
  ASSERT_TRUE(c.Initialize());
  ASSERT_TRUE(c.Write("*ESE?"));
  ExpectFatal(c, HislipFatal::ChannelsNotEstablished, "Attempt to use connection without both channels established");
}

TEST_F(HislipServerTest, DeviceClearCompleteOutsideADeviceClearIsFatal) {
  auto c = Client();
  ASSERT_TRUE(c->Send(Ch::Sync, HislipType::DeviceClearComplete, 0, 0));
  const auto m = c->Read(Ch::Async);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Type(), HislipType::FatalError);
  ExpectFatal(*c, HislipFatal::Unidentified, "Unexpected DeviceClearComplete");
}

}  // namespace
}  // namespace orbel::test

namespace orbel::test {
namespace {

// A message that starts while a response is being sent interrupts it: the message already
// begun goes out whole, then Interrupted, and the new message's response follows.
TEST_F(HislipServerTest, MessageDuringAResponseInterruptsItAfterTheMessageInFlight) {
  // The response has to be far larger than the socket buffers, so that part of it is still waiting
  // when the second message arrives.
  TestCommands().idnBytes = 19'000'000;
  auto c = Client();
  ASSERT_TRUE(c->Write("*IDN?"));
  // Taken before the second Write moves LastMessageId() on; both interrupt notices must name this
  // first query.
  const std::uint32_t first = c->LastMessageId() + 2;
  Pump();  // the first Data message fills the socket
  // Changed after the Pump(), when the long answer has already been produced; from here *IDN?
  // gives the short "ORBEL".
  TestCommands().idnBytes = 0;
  ASSERT_TRUE(c->Write("*IDN?", false));
  // The client must not read before this point, or it would make room for the long response to go
  // on before the server has seen the interruption.
  Pump();
  // What the socket had taken goes out as whole Data messages, then Interrupted.
  int dataMessages = 0;
  auto m = c->Read(Ch::Sync);
  for (; m && m->Type() == HislipType::Data; m = c->Read(Ch::Sync)) {
    ++dataMessages;
    EXPECT_EQ(m->payload.size(), THislipClient::kOutputMessageBytes - kHislipHeaderBytes);
  }
  EXPECT_GE(dataMessages, 1);
  EXPECT_LT(dataMessages, 18);  // the socket never holds all of it
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Type(), HislipType::Interrupted);
  EXPECT_EQ(m->Parameter(), first);
  const auto async = c->Read(Ch::Async);
  ASSERT_TRUE(async);
  EXPECT_EQ(async->Type(), HislipType::AsyncInterrupted);
  EXPECT_EQ(async->Parameter(), first);
  EXPECT_EQ(c->ReadResponse(), "ORBEL\n");
  const auto err = c->Query("SYST:ERR?");
  ASSERT_TRUE(err);
  EXPECT_EQ(err->rfind("-410,", 0), 0u) << *err;
}

}  // namespace
}  // namespace orbel::test

namespace orbel::test {
namespace {

// A status query with RMT-delivered counts as reading the response, except for clients whose
// Initialize carried the vendor flag.
TEST_F(HislipServerTest, StatusQueryClearsTheDeliveredResponseUnlessTheVendorFlagIsSet) {
  struct Case {
    const char* vendor;
    bool expect410;
  };
  for (const Case& k : {Case{"ZZ", false}, Case{"KT", true}, Case{"AG", true}}) {
    SCOPED_TRACE(k.vendor);
    auto c = Client(k.vendor);
    EXPECT_EQ(c->Query("*ESE?"), "0\n");
    // Control code 1 sets RMT-delivered. The Write that follows leaves that flag clear, so this
    // query is what can mark the response as read.
    ASSERT_TRUE(c->Send(Ch::Async, HislipType::AsyncStatusQuery, 1, 0));
    ASSERT_TRUE(c->Read(Ch::Async));
    ASSERT_TRUE(c->Write("*ESE?", false));
    EXPECT_EQ(c->ReadResponse(), "0\n");
    const auto err = c->Query("SYST:ERR?");
    ASSERT_TRUE(err);
    // Comparing with expect410 checks both outcomes: "ZZ" must give no -410, while "KT" and "AG"
    // must give one.
    EXPECT_EQ(err->rfind("-410,", 0) == 0, k.expect410) << *err;
  }
}

}  // namespace
}  // namespace orbel::test
