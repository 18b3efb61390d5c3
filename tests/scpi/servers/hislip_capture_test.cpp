// Our HiSLIP client's recorded streams, made a capture with text2pcap, decode in tshark's
// HiSLIP dissector without malformed packets into the message types the client logged.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/visa/visa_session.h"
#include "scpi/servers/hislip_server.h"
#include "support/scpi/server_fixture.h"
#include "support/child_process.h"
#include "support/oracle.h"
#include "support/recording_relay.h"
#include "support/remote_clients/hislip_client.h"
#include "support/temp_dir.h"
#include "scpi/test_commands.h"

namespace orbel::test {
namespace {

using Ch = HislipClient::Channel;

constexpr const char* kText2Pcap = "/usr/bin/text2pcap";
constexpr const char* kTshark = "/usr/bin/tshark";
constexpr int kClientPort = 40000;

// One channel's streams as text2pcap reads them: each send or receive a packet, "O" for what
// the client sent and "I" for what it received.
std::string HexDump(const std::vector<HislipClient::StreamBytes>& streams, Ch channel) {
  std::ostringstream out;
  char line[32];  // room for a newline and a size_t's every hex digit
  for (const auto& s : streams) {
    if (s.channel != channel) continue;
    out << (s.sent ? "O" : "I") << "\n";
    for (std::size_t i = 0; i < s.bytes.size(); ++i) {
      if (i % 16 == 0) {
        std::snprintf(line, sizeof line, "%s%06zx", i == 0 ? "" : "\n", i);
        out << line;
      }
      std::snprintf(line, sizeof line, " %02x", static_cast<unsigned char>(s.bytes[i]));
      out << line;
    }
    out << "\n";
  }
  return out.str();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HislipCaptureTest : public ServerFixture {
protected:
  HislipCaptureTest() {
    TestCommands() = {};
    server.SetPort(port);
    server.Start();
  }

  // The types tshark decodes from the client's (sent) or the server's packets, in order.
  std::vector<int> Decoded(const std::string& capture, bool sent) {
    const std::string out = Path("fields.txt");
    EXPECT_EQ(RunTo({kTshark, "-r", capture, "-d", "tcp.port==" + std::to_string(port) + ",hislip", "-T", "fields",
                     "-e", "tcp.srcport", "-e", "hislip.messagetype"},
                    out),
              0);
    std::vector<int> types;
    std::istringstream lines(ReadAll(out));
    for (std::string l; std::getline(lines, l);) {
      const auto tab = l.find('\t');
      if (tab == std::string::npos || (std::stoi(l.substr(0, tab)) == kClientPort) != sent) continue;
      std::istringstream items(l.substr(tab + 1));
      for (std::string t; std::getline(items, t, ',');)
        if (!t.empty()) types.push_back(std::stoi(t, nullptr, 0));
    }
    return types;
  }
  std::vector<int> Logged(const HislipClient& client, Ch channel, bool sent) {
    std::vector<int> types;
    for (const auto& e : client.Log())
      if (e.channel == channel && e.sent == sent) types.push_back(static_cast<int>(e.type));
    return types;
  }

  std::string Path(const char* name) const { return (dir.path() / name).string(); }

  // One channel's streams as a capture, which tshark's dissector decodes without malformed
  // packets; its path.
  std::string CaptureWithoutFaults(const std::vector<HislipClient::StreamBytes>& streams, Ch channel) {
    const std::string text = Path("streams.txt");
    const std::string capture = Path("streams.pcapng");
    std::ofstream(text) << HexDump(streams, channel);
    // Outbound packets go from the second port to the first.
    EXPECT_EQ(RunTo({kText2Pcap, "-q", "-D", "-T", std::to_string(port) + "," + std::to_string(kClientPort), text,
                     capture},
                    Path("text2pcap.txt")),
              0);
    const std::string bad = Path("bad.txt");
    EXPECT_EQ(RunTo({kTshark, "-r", capture, "-d", "tcp.port==" + std::to_string(port) + ",hislip", "-Y",
                     "_ws.malformed || hislip.wrongprologue || _ws.expert.severity >= error"},
                    bad),
              0);
    EXPECT_EQ(ReadAll(bad), "");
    return capture;
  }

  std::uint16_t port = FreeLoopbackPort();
  THislipSvr server{loop, {}, TestHandlers()};
  TempDir dir{"orbel-capture"};
};

TEST_F(HislipCaptureTest, RecordedStreamsDecodeIntoTheLoggedMessageTypes) {
  ORBEL_REQUIRE_ORACLE(access(kText2Pcap, X_OK) == 0 && access(kTshark, X_OK) == 0, "text2pcap or tshark missing");
  HislipClient c(Idle());
  ASSERT_TRUE(c.Connect(port));
  std::string size(8, '\0');
  size[7] = 64;  // responses in parts of 64 bytes
  ASSERT_TRUE(c.Send(Ch::Async, HislipType::AsyncMaximumMessageSize, 0, 0, size));
  ASSERT_TRUE(c.Read(Ch::Async));
  TestCommands().idnBytes = 300;
  const auto idn = c.Query("*IDN?");
  ASSERT_TRUE(idn);
  EXPECT_EQ(idn->size(), 301u);
  EXPECT_GT(c.LastResponseParts().size(), 2u);
  ASSERT_TRUE(c.Send(Ch::Async, HislipType::AsyncStatusQuery, 1, c.LastMessageId()));
  ASSERT_TRUE(c.Read(Ch::Async));
  ASSERT_TRUE(c.Send(Ch::Async, HislipType::AsyncLockInfo, 0, 0));
  ASSERT_TRUE(c.Read(Ch::Async));
  ASSERT_TRUE(c.Send(Ch::Async, HislipType::AsyncDeviceClear, 0, 0));
  ASSERT_TRUE(c.Read(Ch::Async));
  ASSERT_TRUE(c.Send(Ch::Sync, HislipType::DeviceClearComplete, 0, 0));
  ASSERT_TRUE(c.Read(Ch::Sync));
  EXPECT_EQ(c.Query("*ESE 3;*ESE?"), "3\n");

  for (Ch channel : {Ch::Sync, Ch::Async}) {
    SCOPED_TRACE(channel == Ch::Sync ? "synchronous channel" : "asynchronous channel");
    const std::string capture = CaptureWithoutFaults(c.Streams(), channel);
    for (bool sent : {true, false}) {
      const auto logged = Logged(c, channel, sent);
      EXPECT_FALSE(logged.empty());
      EXPECT_EQ(Decoded(capture, sent), logged) << (sent ? "client to server" : "server to client");
    }
  }
}

// The message types in one direction of a channel's recorded streams, as our framing reads them.
std::vector<int> Framed(const std::vector<HislipClient::StreamBytes>& streams, Ch channel, bool sent) {
  std::string bytes;
  for (const auto& s : streams)
    if (s.channel == channel && s.sent == sent) bytes += s.bytes;
  std::vector<int> types;
  for (std::size_t at = 0; bytes.size() - at >= kHislipHeaderBytes;) {
    const auto h = DecodeHislipHeader(bytes.data() + at);
    if (!h) break;
    types.push_back(h->type);
    at += kHislipHeaderBytes + static_cast<std::size_t>(h->payloadLength);
  }
  return types;
}

// The driver library's VISA client, through a relay that records its streams, while this
// thread runs the server's loop: the streams decode in the dissector without malformed packets
// into the messages our framing reads.
TEST_F(HislipCaptureTest, TheVisaClientsStreamsDecodeToo) {
  ORBEL_REQUIRE_ORACLE(access(kText2Pcap, X_OK) == 0 && access(kTshark, X_OK) == 0, "text2pcap or tshark missing");
  RecordingRelay relay(port);
  std::string identification;
  int ese = 0;
  RunBesideLoop([&] {
    std::unique_ptr<platform::visa::VisaSession> s;
    if (platform::visa::VisaSession::Open("TCPIP0::127.0.0.1::hislip0," + std::to_string(relay.Port()) + "::INSTR",
                                          s) == 0) {
      char text[256] = {};
      s->Queryf("*IDN?\n", "%255[^\n]", text);
      identification = text;
      s->Printf("*ESE 3\n");
      s->Queryf("*ESE?\n", "%d", &ese);
      s->Clear();
      s->Close();
    }
  });
  EXPECT_FALSE(identification.empty());
  EXPECT_EQ(ese, 3);
  std::vector<HislipClient::StreamBytes> streams;
  for (const auto& piece : relay.Pieces())
    streams.push_back({piece.connection == 0 ? Ch::Sync : Ch::Async, piece.fromClient, piece.bytes});
  for (Ch channel : {Ch::Sync, Ch::Async}) {
    SCOPED_TRACE(channel == Ch::Sync ? "synchronous channel" : "asynchronous channel");
    const std::string capture = CaptureWithoutFaults(streams, channel);
    for (bool sent : {true, false}) {
      const auto framed = Framed(streams, channel, sent);
      EXPECT_FALSE(framed.empty());
      EXPECT_EQ(Decoded(capture, sent), framed) << (sent ? "client to server" : "server to client");
    }
  }
}

}  // namespace
}  // namespace orbel::test
