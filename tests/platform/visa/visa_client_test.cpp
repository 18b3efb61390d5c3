/*
 * Runs the VISA client against a recording HiSLIP server whose replies each test scripts, so both
 * the bytes sent and the handling of replies can be checked. Most tests open a session through the
 * fixture, set the script, then send with Printf or query with Queryf. A recurring check is that a
 * query which leaves part of its response unread does not spoil the next one. Resource names are
 * parsed without a connection, and the hook test builds its link on socket pairs to watch the raw
 * wire.
 */
#include "platform/tcp_socket.h"
#include "platform/unique_fd.h"
#include "platform/visa/hislip_messages.h"
#include "platform/visa/visa_connection.h"
#include "platform/visa/visa_resource.h"
#include "platform/visa/visa_session.h"
#include "platform/visa/visa_status.h"
#include "support/platform/recording_hislip_server.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orbel::test {
namespace {

namespace visa = platform::visa;
using visa::ViStatus;

TEST(VisaResourceTest, AcceptsTheTwoFormsOnly) {
  struct Case {
    const char* text;
    bool ok;
    visa::VisaResource::Kind kind;
    std::uint16_t port;
  };
  // Case is ignored and a HiSLIP name without a port gets 4880. The host has to be a numeric
  // address, so localhost is refused. Port 70000 would become 4464 if it were cut to 16 bits
  // before the range check. Refused rows leave kind and port unused.
  const Case cases[] = {
      {"TCPIP0::127.0.0.1::hislip0::INSTR", true, visa::VisaResource::Kind::Hislip, 4880},
      {"tcpip::127.0.0.1::HiSLIP0,4881::instr", true, visa::VisaResource::Kind::Hislip, 4881},
      {"TCPIP3::10.0.0.2::5025::SOCKET", true, visa::VisaResource::Kind::Socket, 5025},
      {"TCPIP0::localhost::hislip0::INSTR", false, {}, 0},
      {"TCPIP0::127.0.0.1::hislip1::INSTR", false, {}, 0},
      {"TCPIP0::127.0.0.1::hislip0,0::INSTR", false, {}, 0},
      {"TCPIP0::127.0.0.1::hislip0,70000::INSTR", false, {}, 0},
      {"TCPIP0::127.0.0.1::inst0::INSTR", false, {}, 0},
      {"GPIB0::12::INSTR", false, {}, 0},
      {"PXI1Slot5", false, {}, 0},
      {"", false, {}, 0},
      {"TCPIP0::127.0.0.1::5025::SOCKET::x", false, {}, 0},
  };
  for (const Case& c : cases) {
    const auto r = visa::ParseVisaResource(c.text);
    EXPECT_EQ(r.has_value(), c.ok) << c.text;
    if (r && c.ok) {
      EXPECT_EQ(r->kind, c.kind) << c.text;
      EXPECT_EQ(r->port, c.port) << c.text;
    }
  }
  std::unique_ptr<visa::VisaSession> none;
  EXPECT_EQ(visa::VisaSession::Open("garbage", none), visa::VI_ERROR_INV_RSRC_NAME);
}

// The server is declared before the link, so the link is destroyed first, while its peer still
// exists.
class VisaClientTest : public testing::Test {
protected:
  // The maximum is the largest message the server accepts, header included. Calling this again
  // replaces the server first, so a link still in use has to be closed before.
  void open(std::uint64_t maximum = 1 << 20) {
    server = std::make_unique<RecordingHislipServer>(RecordingHislipServer::Script{}, maximum);
    ASSERT_EQ(visa::VisaSession::Open(server->Resource(), link), 0);
  }
  void answerWith(std::function<std::optional<HislipReply>(const std::string&)> f) { server->SetScript(std::move(f)); }
  void answerAlways(const std::string& text) {
    // The text is captured by value because the script outlives this call.
    answerWith([text](const std::string&) { return HislipReply::Text(text); });
  }
  std::unique_ptr<RecordingHislipServer> server;
  std::unique_ptr<visa::VisaSession> link;
};

TEST_F(VisaClientTest, WritesFormatsLocaleFree) {
  open();
  // A client under a comma locale still sends points.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string the pointer refers to.
  const std::string saved = old ? old : "C";
  // German writes a decimal comma, so a formatter that followed the locale would send 1,5 for 1.5.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  struct Case {
    std::function<ViStatus()> call;
    std::string sent;
  };
  // The expected texts follow the C printf rules. %hd narrows to 16 bits, so 70000 is sent as
  // 70000 - 65536 = 4464.
  const Case cases[] = {
      {[&] { return link->Printf(":SENS%d:FREQ:STAR %.16le\n", 2, 1234567891.0); }, ":SENS2:FREQ:STAR 1.2345678910000000e+09\n"},
      {[&] { return link->Printf("%le %E %+.9E,\n", 1.5e9, 1.5e9, -2.5); }, "1.500000e+09 1.500000E+09 -2.500000000E+00,\n"},
      {[&] { return link->Printf("%ld %hd %d %5d|%-4d|%03d\n", 123456789012L, 70000, -7, 42, 1, 7); },
       "123456789012 4464 -7    42|1   |007\n"},
      {[&] { return link->Printf("%s:%c%%\n", "TEXT", 'x'); }, "TEXT:x%\n"},
      {[&] { return link->Printf("%g %f %.2f\n", 0.5, 2.0, 3.14159); }, "0.5 2.000000 3.14\n"},
  };
  for (const Case& c : cases) {
    // Empties the record so that Texts()[0] below is this case's own message.
    server->ClearRecord();
    ASSERT_EQ(c.call(), 0) << c.sent;
    link->Queryf("*OPC?\n", "%*t");  // the server has taken the message once this is answered
    ASSERT_GE(server->Texts().size(), 1u);
    EXPECT_EQ(server->Texts()[0], c.sent);
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  // An unknown conversion and a null string are reported as format errors.
  EXPECT_EQ(link->Printf("%q\n"), visa::VI_ERROR_INV_FMT);
  EXPECT_EQ(link->Printf("%s\n", static_cast<const char*>(nullptr)), visa::VI_ERROR_INV_FMT);
}

TEST_F(VisaClientTest, ReadsConversionsOfEachKind) {
  open();
  struct Case {
    std::string reply;
    std::function<bool()> readAndCheck;
  };
  int i = 0;
  long l = 0;
  short h = 0;
  double d = 0;
  char text[400] = {};
  // By scanf's rule %3c stores three characters and no terminator, hence the explicit length when
  // it is compared.
  char c3[4] = {};
  // The rows share the variables above by reference, and each checks the status before the value.
  // The quoted error text needs up to 256 characters and a terminator, which text has room for.
  // The last row shows that a reply that does not match is a format error.
  const Case cases[] = {
      {"1\n", [&] { return link->Queryf("Q?\n", "%d", &i) == 0 && i == 1; }},
      {"-12345678901\n", [&] { return link->Queryf("Q?\n", "%ld", &l) == 0 && l == -12345678901L; }},
      {"+42\n", [&] { return link->Queryf("Q?\n", "%hd", &h) == 0 && h == 42; }},
      {"1.5E+09\n", [&] { return link->Queryf("Q?\n", "%le", &d) == 0 && d == 1.5e9; }},
      {"-221,\"Invalid port index\"\n",
       [&] { return link->Queryf("Q?\n", "%ld,\"%256[^\"]", &l, text) == 0 && l == -221 && std::string(text) == "Invalid port index"; }},
      {"  WORD rest\n", [&] { return link->Queryf("Q?\n", "%s", text) == 0 && std::string(text) == "WORD"; }},
      {"abcdef\n", [&] { return link->Queryf("Q?\n", "%3c", c3) == 0 && std::string(c3, 3) == "abc"; }},
      {"ident, with, commas\n",
       [&] { return link->Queryf("Q?\n", "%255[^\n]", text) == 0 && std::string(text) == "ident, with, commas"; }},
      {"9.9E+37\n", [&] { return link->Queryf("Q?\n", "%le", &d) == 0 && d == 9.9e37; }},
      {"x\n", [&] { return link->Queryf("Q?\n", "%d", &i) == visa::VI_ERROR_INV_FMT; }},
  };
  for (const Case& c : cases) {
    answerAlways(c.reply);
    EXPECT_TRUE(c.readAndCheck()) << c.reply;
  }
}

TEST_F(VisaClientTest, BoundedLineLeavesTheRestForTheNextQuery) {
  open();
  const std::string line(300, 'a');
  answerWith([&](const std::string& t) { return HislipReply::Text(t == "A?\n" ? line + "\n" : "2\n"); });
  char text[256];
  // Filled with a non-zero byte so that a missing terminator would show: 255 characters and the
  // terminator use up all 256 bytes.
  std::memset(text, 'z', sizeof text);
  ASSERT_EQ(link->Queryf("A?\n", "%255[^\n]", text), 0);
  EXPECT_EQ(std::string(text), std::string(255, 'a'));
  int two = 0;
  // 45 letters and a newline of the first reply were not stored. If they were still waiting, %d
  // would meet an 'a' and fail.
  ASSERT_EQ(link->Queryf("B?\n", "%d", &two), 0);
  EXPECT_EQ(two, 2);
}

// What a formatted read leaves of its response is no raw read's: the raw read gets the next
// response, whole, as with the formatted buffer of VISA.
TEST_F(VisaClientTest, ARawReadAfterAFormattedOneGetsTheNextResponse) {
  open();
  answerWith([](const std::string& t) { return HislipReply::Text(t == "A?\n" ? "21,22\n" : "LIN\n"); });
  int points = 0;
  // %d stops at the comma, which leaves ",22\n" of this response unread.
  ASSERT_EQ(link->Queryf("A?\n", "%d", &points), 0);
  EXPECT_EQ(points, 21);
  ASSERT_EQ(link->Printf("B?\n"), 0);
  char text[64];
  visa::ViUInt32 got = 0;
  ASSERT_EQ(link->Read(text, sizeof text, &got), 0);
  EXPECT_EQ(std::string(text, got), "LIN\n");
}

// Builds a definite-length block: '#', the number of length digits, the length padded with zeros,
// then the data. block(6, 21 bytes) starts with "#6000021". digits must be a single figure from 1
// to 9 and no smaller than the length needs, or the unsigned subtraction wraps.
std::string block(int digits, const std::string& data) {
  std::string length = std::to_string(data.size());
  length.insert(0, static_cast<std::size_t>(digits) - length.size(), '0');
  return "#" + std::to_string(digits) + length + data;
}

TEST_F(VisaClientTest, BlocksOfEveryHeaderLength) {
  open();
  server->SetReplyPiece(7);  // replies split over many Data messages
  // 21 bytes need two length digits, so the loop starts at 2. The newline inside has to be taken
  // as data, not as the end. With 9 digits the header is 11 bytes long and spans two pieces.
  const std::string data = "0123456789\nABCDEFGHIJ";
  for (int digits = 2; digits <= 9; ++digits) {
    answerAlways(block(digits, data));
    unsigned char buffer[64] = {};
    // Goes in as the room in the buffer and comes back as the number of bytes stored.
    visa::ViInt32 count = sizeof buffer;
    ASSERT_EQ(link->Queryf("D?\n", "%#b", &count, buffer), 0) << digits;
    EXPECT_EQ(count, static_cast<visa::ViInt32>(data.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), data.size()), data);
  }
  answerAlways("#15hello");
  unsigned char small[8] = {};
  visa::ViInt32 count = 8;
  ASSERT_EQ(link->Queryf("D?\n", "%#b", &count, small), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(small), 5), "hello");
  // "#0" gives no length, so the data runs to the end of the message. Of these 10 letters the
  // limit of 8 stores "indefini".
  answerAlways("#0indefinite");
  // Set again because the previous read wrote its own count here.
  count = 8;
  ASSERT_EQ(link->Queryf("D?\n", "%#b", &count, small), 0);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(small), 8), "indefini");
}

TEST_F(VisaClientTest, LongBlockStoresItsLimitAndTheNextQueryReadsItsOwnAnswer) {
  open();
  const std::string data(100000, 'q');
  answerWith([&](const std::string& t) { return HislipReply::Text(t == "BIG?\n" ? block(6, data) : "7\n"); });
  // The buffer is twice the limit, so a write past the 8 bytes lands on a 0xEE and can be seen.
  std::vector<unsigned char> buffer(16, 0xEE);
  visa::ViInt32 count = 8;
  ASSERT_EQ(link->Queryf("BIG?\n", "%#b", &count, buffer.data()), 0);
  EXPECT_EQ(count, 8);
  EXPECT_EQ(buffer[7], 'q');
  EXPECT_EQ(buffer[8], 0xEE);  // nothing beyond the limit
  int seven = 0;
  // The 99992 bytes that were not stored have to be read away first for this answer to be 7.
  ASSERT_EQ(link->Queryf("N?\n", "%d", &seven), 0);
  EXPECT_EQ(seven, 7);
  // A list likewise.
  answerAlways("1,2,3,4,5\n");
  double values[3] = {};
  visa::ViInt32 n = 3;
  // The '#' takes the limit from n, which comes back as the number of values stored: 3 of the 5
  // sent.
  ASSERT_EQ(link->Queryf("L?\n", "%,#lf", &n, values), 0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(values[2], 3.0);
}

// A block read into a sink: the length before any byte, then the bytes it asked for in the
// pieces the transport delivered, the rest read away so that the next query reads its own
// answer; "#0" announces no length.
TEST_F(VisaClientTest, BlockIntoASinkGetsItsLengthFirstAndThenItsPieces) {
  struct Sink final : visa::BlockSink {
    std::size_t room = 0;
    std::vector<std::optional<std::uint64_t>> lengths;
    std::string bytes;
    std::size_t pieces = 0;
    // The return value is how many bytes the sink wants; QueryBlock hands over no more than that.
    std::size_t Begin(std::optional<std::uint64_t> length) override {
      EXPECT_TRUE(bytes.empty());
      lengths.push_back(length);
      return room;
    }
    void Piece(const char* data, std::size_t count) override {
      bytes.append(data, count);
      ++pieces;
    }
  };
  open();
  server->SetReplyPiece(7);  // replies split over many Data messages
  const std::string data(1000, 'z');
  answerWith([&](const std::string& t) {
    return HislipReply::Text(t == "B?" ? block(4, data) : t == "Z?" ? "#0to the end" : "7\n");
  });
  struct Case {
    const char* query;
    std::size_t room;
    std::optional<std::uint64_t> length;
    std::string bytes;
  };
  // The rooms cover more than the block, part of it and none of it, and then 6 bytes of a block
  // without a length.
  for (const Case& c : {Case{"B?", 5000, 1000, data}, Case{"B?", 300, 1000, data.substr(0, 300)},
                        Case{"B?", 0, 1000, ""}, Case{"Z?", 6, std::nullopt, "to the"}}) {
    Sink sink;
    sink.room = c.room;
    std::size_t taken = 0;
    ASSERT_EQ(link->QueryBlock(c.query, sink, taken), 0) << c.room;
    // Comparing with a one-element list also proves that Begin was called exactly once.
    EXPECT_EQ(sink.lengths, std::vector<std::optional<std::uint64_t>>{c.length}) << c.room;
    EXPECT_EQ(sink.bytes, c.bytes) << c.room;
    // taken counts the bytes given to the sink, not the length announced: 300 in the second case,
    // where 1000 were announced.
    EXPECT_EQ(taken, c.bytes.size()) << c.room;
    // Tiny results are left out: with no bytes there are no pieces, and 0 < 0 would fail.
    if (c.bytes.size() > 7) EXPECT_LT(sink.pieces, c.bytes.size()) << "pieces, not bytes";
    int seven = 0;
    ASSERT_EQ(link->Queryf("N?\n", "%d", &seven), 0) << c.room;
    EXPECT_EQ(seven, 7) << c.room;
  }
}

TEST_F(VisaClientTest, WritesSplitToTheServersMaximum) {
  // The maximum includes the header, which leaves 5 payload bytes a message: 12 characters go out
  // as 5, 5 and 2.
  open(kHislipHeaderBytes + 5);
  ASSERT_EQ(link->Printf("%s", "ABCDEFGHIJKL"), 0);
  link->Queryf("*OPC?\n", "%*t");
  std::vector<std::string> payloads;
  // Types 6 and 7 are HiSLIP's Data and DataEnd. The query sent after the text is recorded as
  // well, so there may be more than three payloads.
  for (const auto& m : server->Messages())
    if (!m.async && (m.header.type == 6 || m.header.type == 7)) payloads.push_back(m.payload);
  ASSERT_GE(payloads.size(), 3u);
  EXPECT_EQ(payloads[0], "ABCDE");
  EXPECT_EQ(payloads[1], "FGHIJ");
  EXPECT_EQ(payloads[2], "KL");
}

TEST_F(VisaClientTest, HostileServersGiveAnErrorWithinTheTimeOut) {
  struct Case {
    const char* name;
    HislipReply reply;
    ViStatus status;
  };
  // A header that claims 2^63 payload bytes, followed by two. That length is negative as a signed
  // 64-bit number and far too large to reserve memory for.
  const std::string hugeHeader = [] {
    HislipHeader h;
    h.type = 7;
    h.payloadLength = 1ull << 63;
    const auto b = EncodeHislipHeader(h);
    return std::string(b.begin(), b.end()) + "#9";
  }();
  // The status tells how the reply fell short. Missing bytes on an open connection are a time-out,
  // a message that ends too early is a format error, and a closed connection is a lost one. The
  // last row announces 100 bytes, sends 2 and hangs up.
  const Case cases[] = {
      {"no reply", HislipReply::Silence(), visa::VI_ERROR_TMO},
      {"announced 10^9 bytes", {std::nullopt, EncodeHislipMessage(HislipType::Data, 0, 0xFFFFFF00, "#9100000000123"), false},
       visa::VI_ERROR_TMO},
      {"block shorter than announced", HislipReply::Text("#9100000000000123"), visa::VI_ERROR_INV_FMT},
      {"payload of 2^63 bytes", {std::nullopt, hugeHeader, false}, visa::VI_ERROR_TMO},
      {"fatal error", {std::nullopt, EncodeHislipMessage(HislipType::FatalError, 1, 0, "bad"), false}, visa::VI_ERROR_IO},
      {"dropped mid-block", {std::nullopt, EncodeHislipMessage(HislipType::Data, 0, 0xFFFFFF00, "#9000000100ab"), true},
       visa::VI_ERROR_CONN_LOST},
  };
  for (const Case& c : cases) {
    // A fresh server and link for each case, since the one before may have been left in the middle
    // of a message or disconnected.
    open();
    answerWith([&](const std::string& t) -> std::optional<HislipReply> {
      if (t.find("D?") == std::string::npos) return std::nullopt;
      return c.reply;
    });
    // In milliseconds. It is set after the link is open and keeps the rows that wait for a
    // time-out short.
    ASSERT_EQ(link->SetAttribute(visa::VI_ATTR_TMO_VALUE, 300), 0);
    std::vector<unsigned char> buffer(64, 0xEE);
    visa::ViInt32 count = 64;
    EXPECT_EQ(link->Queryf("D?\n", "%#b", &count, buffer.data()), c.status) << c.name;
    // A failed read leaves the count as the caller set it.
    EXPECT_EQ(count, 64) << c.name;
    // Closed here because the next open() destroys the server this link talks to.
    link->Close();
  }
}

TEST_F(VisaClientTest, DeviceClearAndReadStopAtTheEnd) {
  open();
  answerAlways("0123456789\n");
  ASSERT_EQ(link->Printf("R?\n"), 0);
  char bytes[5];
  visa::ViUInt32 got = 0;
  // The buffer was full before the response ended, which is a success with its own code. The
  // remaining 6 bytes stay for the next Read, unlike the remainder of a formatted read.
  EXPECT_EQ(link->Read(bytes, 5, &got), visa::VI_SUCCESS_MAX_CNT);
  EXPECT_EQ(got, 5u);
  char rest[64];
  EXPECT_EQ(link->Read(rest, 64, &got), 0);
  EXPECT_EQ(std::string(rest, got), "56789\n");
  EXPECT_EQ(link->Clear(), 0);
  EXPECT_EQ(server->DeviceClears(), 1);
  int one = 0;
  answerAlways("1\n");
  // The link has to stay usable after a device clear.
  EXPECT_EQ(link->Queryf("Q?\n", "%d", &one), 0);
  EXPECT_EQ(one, 1);
}

// Channels paired elsewhere, with hooks: every byte that goes out or comes in is told by
// channel, and a wait the hook refuses ends the read as a time-out at once.
TEST(VisaConnectionHooksTest, TheTapSeesTheWireAndTheWaitHookDecides) {
  // Index 0 is the synchronous channel and index 1 the asynchronous one. The test keeps the far
  // ends and plays the server.
  platform::UniqueFd ours[2], theirs[2];
  for (int i = 0; i < 2; ++i) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    ours[i] = platform::UniqueFd(fds[0]);
    theirs[i] = platform::UniqueFd(fds[1]);
    // With non-blocking sockets a read that finds nothing goes to the wait hook instead of hanging
    // in the system call.
    platform::setNonBlocking(fds[0]);
  }
  // Noted now because ours[0] gives up its descriptor when it is moved into the connection.
  const int syncFd = ours[0].get();
  std::string sent, received;
  std::vector<std::pair<int, bool>> waits;
  visa::WireHooks hooks;
  hooks.tap = [&](bool async, bool out, std::string_view bytes) {
    EXPECT_FALSE(async);
    (out ? sent : received).append(bytes);
  };
  hooks.wait = [&](int fd, bool forWrite, const visa::Deadline&) {
    waits.emplace_back(fd, forWrite);
    return false;
  };
  auto link = visa::HislipConnectionOn(std::move(ours[0]), std::move(ours[1]), 1 << 20, std::move(hooks));
  EXPECT_EQ(link->ChannelFd(false), syncFd);
  ASSERT_EQ(link->WriteMessage("*IDN?", std::nullopt), 0);
  // The whole message fits the maximum, so it goes out as a single DataEnd carrying HiSLIP's
  // initial message id, 0xFFFFFF00.
  EXPECT_EQ(sent, EncodeHislipMessage(HislipType::DataEnd, 0, 0xFFFFFF00u, "*IDN?"));
  std::string text;
  bool ended = false;
  EXPECT_EQ(link->ReadResponse(text, 1024, ended, std::nullopt), visa::VI_ERROR_TMO);  // nothing yet
  // Exactly one wait, for reading on the synchronous channel. The write asked for none, since the
  // socket had room.
  EXPECT_EQ(waits, (std::vector<std::pair<int, bool>>{{syncFd, false}}));
  const std::string reply = EncodeHislipMessage(HislipType::DataEnd, 0, 0xFFFFFF00u, "ORBEL\n");
  // The whole reply is in the socket before reading starts, so the reads below can succeed
  // although the hook refuses every wait.
  ASSERT_EQ(::send(theirs[0].get(), reply.data(), reply.size(), 0), static_cast<ssize_t>(reply.size()));
  while (!ended) ASSERT_EQ(link->ReadResponse(text, 1024, ended, std::nullopt), 0);
  EXPECT_EQ(text, "ORBEL\n");
  // The tap gets the raw bytes with the header, while text holds just the payload.
  EXPECT_EQ(received, reply);
}

}  // namespace
}  // namespace orbel::test
