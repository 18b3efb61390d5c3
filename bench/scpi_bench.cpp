// Round trips of "FORM:BORD SWAP;BORD?" over the raw socket and over HiSLIP on loopback with
// our C++ clients, beside a TCP echo of the same bytes served by the same loop in the same
// run: round trips per second (medians of five repetitions unless --benchmark_repetitions says
// otherwise) and each server's ratio to the echo (target: at least 0.5).
//
// The trace data of the largest sweep (200001 points, 400002 values): in the engine, the
// ASCII reply of CALC:DATA:SDAT?, the parse of the same list sent back, and the 64-bit block
// reply beside a plain copy of its bytes, as values per second (target: 10 million both ways
// in ASCII, beside a plain from_chars / to_chars loop over the same text); over the raw socket,
// the 64-bit block read by our line client beside a plain TCP sender of the same bytes on the
// same loop, once in one send and once in 8192-byte pieces, as MB/s (target: at least half
// the one-send sender); and the block over the raw socket and over HiSLIP read by a lean
// reader (kept storage, one copy out of the kernel) beside the one-send sender read by the
// same reader (targets: 0.50 and 0.45 of it).
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/block_sender.h"
#include "bench/default_repetitions.h"
#include "bench/median_collector.h"
#include "bench/target_report.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_services.h"
#include "platform/poll_event_loop.h"
#include "platform/tcp_socket.h"
#include "platform/watched_socket.h"
#include "scpi/servers/hislip_server.h"
#include "scpi/parser/scpi_parser.h"
#include "scpi/servers/socket_server.h"
#include "trace/trace_parts.h"
#include "support/remote_clients/hislip_client.h"
#include "support/remote_clients/line_client.h"

namespace orbel {
namespace {

using bench::AddConnection;
using bench::BlockSender;
using bench::FreePort;

constexpr const char* kQuery = "FORM:BORD SWAP;BORD?";

// Sends back what it receives: the floor of one round trip through the loop.
class EchoServer {
public:
  explicit EchoServer(platform::EventLoop& loop)
      : loop_(loop), listener_(loop, [] { return true; }, [this](platform::UniqueFd fd) { Accept(std::move(fd)); }) {
    listener_.open("127.0.0.1", 0);
  }
  std::uint16_t Port() const { return listener_.port(); }

private:
  struct Connection {
    std::unique_ptr<platform::WatchedSocket> socket;
    std::string pending;
  };
  void Accept(platform::UniqueFd fd) {
    AddConnection(loop_, std::move(fd), connections_, [this](Connection& c) { Serve(c); });
  }
  void Serve(Connection& c) {
    char buffer[65536];
    const auto r = platform::receiveSome(c.socket->fd(), buffer, sizeof buffer);
    if (r.kind == platform::IoResult::Kind::Done) c.pending.append(buffer, r.bytes);
    else if (r.kind != platform::IoResult::Kind::WouldBlock) return c.socket->close();
    while (!c.pending.empty()) {
      const auto s = platform::sendSome(c.socket->fd(), c.pending.data(), c.pending.size());
      if (s.kind != platform::IoResult::Kind::Done) break;
      c.pending.erase(0, s.bytes);
    }
    c.socket->setInterest(true, !c.pending.empty());
  }

  platform::EventLoop& loop_;
  platform::TcpListener listener_;
  std::vector<std::unique_ptr<Connection>> connections_;
};

// The servers and the echo on one steady poll loop running on its own thread; the servers'
// connections run their commands on the session given (the largest sweep's).
struct Servers {
  explicit Servers(const AnalyzerContext& session) {
    platform::installMainLoop(&loop);
    socket.SetContext(&session);
    hislip.SetContext(&session);
    socket.SetPort(FreePort());
    socket.SetEnabled(true);
    hislip.SetPort(FreePort());
    hislip.Start();
    thread = std::thread([this] { loop.run(); });
  }
  ~Servers() {
    loop.post([this] {
      socket.Close();
      hislip.Close();
      loop.quit();
    });
    thread.join();
    platform::installMainLoop(nullptr);
  }
  platform::PollEventLoop loop;
  TSocketSvr socket{loop};
  THislipSvr hislip{loop, {}};
  EchoServer echo{loop};
  BlockSender oneSend{loop, 0};
  BlockSender pieces{loop, 8192};
  std::thread thread;
};

// A channel of the largest sweep, its trace on S11 filled with values, in use as the only
// channel window; made before the servers' thread starts, and touched by one thread at a time.
constexpr int kLargestSweep = 200001;
constexpr std::size_t kValues = 2 * kLargestSweep;

struct LargestSweep {
  LargestSweep() {
    InstallChannelParts(&parts);
    channel = CreateFObject<TChannel>(nullptr, nullptr);
    TScanRange& r = *channel->ScanRange;
    r.Plan().SetStartFrequency(1e9, true);
    r.Plan().SetStopFrequency(9e9, true);
    r.Plan().SetPoints(kLargestSweep);
    std::vector<double> values(kValues);
    for (std::size_t i = 0; i < kValues; ++i) values[i] = 0.7 * std::sin(1e-3 * static_cast<double>(i)) + 1e-9 * static_cast<double>(i);
    r.SetMeasuredData(0, 0, values);
    channel->Trace(0).RecalculateAll();
    views = std::make_unique<ChannelsInUse>(std::vector<TChannel*>{channel.get()}, 1);
    context.channels = views.get();
    parser.SetContext(&context);
    parser.SetOutputCallback([this](std::string_view reply) { bytes = reply.size(); });
    parser.ProcessMessage("CALC:DATA:SDAT?");
    parser.SetOutputCallback([this](std::string_view reply) {
      list.assign(reply);
      list.pop_back();  // the line feed
    });
    parser.ProcessMessage("CALC:DATA:SDAT?");
    parser.SetOutputCallback([this](std::string_view reply) { bytes = reply.size(); });
  }
  TraceChannelParts parts;
  FObjectPtr<TChannel> channel;
  std::unique_ptr<ChannelsInUse> views;
  AnalyzerContext context;
  CScpiParser parser;
  std::string list;  // the ASCII list of every value
  std::size_t bytes = 0;
};

LargestSweep& TheSweep() {
  static LargestSweep sweep;
  return sweep;
}

Servers& TheServers() {
  static Servers servers(TheSweep().context);
  return servers;
}

constexpr const char* kEcho = "the TCP echo";
constexpr const char* kRawSocket = "the raw-socket server";
constexpr const char* kHislip = "the HiSLIP server";
constexpr const char* kOneSend = "the one-send sender";
constexpr const char* kPieces = "the 8192-byte sender";

// Round trips of the query; an answer other than expected ends the row.
void LineRoundTrips(benchmark::State& state, std::uint16_t port, const char* peer, const char* expected) {
  test::LineClient client;
  if (!bench::ConnectLineClient(state, client, port, peer, "")) return;
  for (auto _ : state) {
    const std::optional<std::string> answer = client.Query(kQuery);
    if (!answer) return bench::SkipStep(state, client.TimedOut(), peer, kQuery);
    if (*answer != expected) return state.SkipWithError(("wrong answer from " + std::string(peer)).c_str());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_TcpEcho(benchmark::State& state) { LineRoundTrips(state, TheServers().echo.Port(), kEcho, kQuery); }
void BM_RawSocket(benchmark::State& state) { LineRoundTrips(state, TheServers().socket.Port(), kRawSocket, "SWAP"); }

void BM_Hislip(benchmark::State& state) {
  test::HislipClient client;
  client.SetTimeLimit(bench::kAnswerLimit);
  if (!client.Connect(TheServers().hislip.Port()))
    return bench::SkipStep(state, client.TimedOut(), kHislip, "the HiSLIP session's opening");
  for (auto _ : state) {
    const std::optional<std::string> answer = client.Query(kQuery);
    if (!answer) return bench::SkipStep(state, client.TimedOut(), kHislip, kQuery);
    if (*answer != "SWAP\n") return state.SkipWithError("wrong answer from the HiSLIP server");
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SdataAsciiReply(benchmark::State& state) {
  LargestSweep& s = TheSweep();
  s.parser.Response().SetFormat(DataFormat::Ascii);
  for (auto _ : state) s.parser.ProcessMessage("CALC:DATA:SDAT?");
  if (s.bytes < kValues * 17) state.SkipWithError("short reply");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
}

void BM_SdataAsciiParse(benchmark::State& state) {
  LargestSweep& s = TheSweep();
  const std::string message = "CALC:DATA:SDAT " + s.list;
  for (auto _ : state) s.parser.ProcessMessage(message);
  if (!s.parser.Status().Errors().Empty()) state.SkipWithError("the list was refused");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
}

void BM_SdataRealReply(benchmark::State& state) {
  LargestSweep& s = TheSweep();
  s.parser.Response().SetFormat(DataFormat::Real);
  for (auto _ : state) s.parser.ProcessMessage("CALC:DATA:SDAT?");
  s.parser.Response().SetFormat(DataFormat::Ascii);
  if (s.bytes != 10 + 8 * kValues) state.SkipWithError("wrong block");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
}

// The floors of the ASCII list: the same text read by a plain from_chars loop into storage
// that exists, and the same values written by a plain to_chars loop ("%+.10E" form, commas).
void BM_FromCharsFloor(benchmark::State& state) {
  const std::string& text = TheSweep().list;
  std::vector<double> values(kValues);
  for (auto _ : state) {
    const char* p = text.data();
    const char* const end = p + text.size();
    std::size_t n = 0;
    while (p < end && n < values.size()) {
      if (*p == '+') ++p;
      p = std::from_chars(p, end, values[n++]).ptr + 1;  // past the comma
    }
    benchmark::DoNotOptimize(values.data());
    if (n != kValues) return state.SkipWithError("short list");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
}

void BM_ToCharsFloor(benchmark::State& state) {
  std::vector<double> values(kValues);
  const std::string& text = TheSweep().list;
  const char* p = text.data();
  for (double& v : values) {
    if (*p == '+') ++p;
    p = std::from_chars(p, text.data() + text.size(), v).ptr + 1;
  }
  std::string out(kValues * 24, ' ');
  for (auto _ : state) {
    char* q = out.data();
    for (const double v : values) {
      if (!std::signbit(v)) *q++ = '+';
      q = std::to_chars(q, out.data() + out.size(), v, std::chars_format::scientific, 10).ptr;
      *q++ = ',';
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
}

// The floor of the block: its bytes copied once into a buffer that exists.
void BM_BlockCopy(benchmark::State& state) {
  const std::string from(10 + 8 * kValues, 'x');
  std::string to(from.size(), ' ');
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
}

// The block over the raw socket, and the same number of bytes from the plain senders.
void ReadBlocks(benchmark::State& state, std::uint16_t port, const char* peer, const std::string& setup,
                const std::string& query) {
  bench::ReadBlocks(state, port, peer, setup, query, 10 + 8 * kValues);
}

std::string PlainBlock() {
  char header[16];
  std::snprintf(header, sizeof header, "#8%08zu", 8 * kValues);
  return header + std::string(8 * kValues, 'x') + "\n";
}

void BM_SocketSdataBlock(benchmark::State& state) {
  ReadBlocks(state, TheServers().socket.Port(), kRawSocket, "FORM:DATA REAL", "CALC:DATA:SDAT?");
}
void BM_TcpBlockOneSend(benchmark::State& state) {
  Servers& s = TheServers();
  s.oneSend.SetResponse(PlainBlock());
  ReadBlocks(state, s.oneSend.Port(), kOneSend, "", "next");
}
void BM_TcpBlockPieces(benchmark::State& state) {
  Servers& s = TheServers();
  s.pieces.SetResponse(PlainBlock());
  ReadBlocks(state, s.pieces.Port(), kPieces, "", "next");
}

void BM_SocketSdataBlockLean(benchmark::State& state) {
  bench::ReadRawBlocksLean(state, TheServers().socket.Port(), kRawSocket, "FORM:DATA REAL", "CALC:DATA:SDAT?",
                           10 + 8 * kValues);
}
void BM_HislipSdataBlock(benchmark::State& state) {
  bench::ReadHislipBlocks(state, TheServers().hislip.Port(), kHislip, "FORM:DATA REAL", "CALC:DATA:SDAT?",
                          10 + 8 * kValues);
}
void BM_TcpBlockOneSendLean(benchmark::State& state) {
  Servers& s = TheServers();
  s.oneSend.SetResponse(PlainBlock());
  bench::ReadRawBlocksLean(state, s.oneSend.Port(), kOneSend, "", "next", 10 + 8 * kValues);
}

BENCHMARK(BM_SdataAsciiReply)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdataAsciiParse)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromCharsFloor)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToCharsFloor)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdataRealReply)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockCopy)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SocketSdataBlock)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TcpBlockOneSend)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TcpBlockPieces)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SocketSdataBlockLean)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HislipSdataBlock)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TcpBlockOneSendLean)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TcpEcho)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSocket)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Hislip)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  const orbel::bench::RowTimes medians = orbel::bench::RunForMedians(argc, argv, "5");

  const auto echo = medians.find("BM_TcpEcho/real_time");
  std::printf("\n%-14s %16s %10s\n", "path", "round trips/s", "vs echo");
  for (const char* name : {"BM_TcpEcho/real_time", "BM_RawSocket/real_time", "BM_Hislip/real_time"}) {
    const auto it = medians.find(name);
    if (it == medians.end() || it->second <= 0) continue;
    const double perSecond = 1e9 / it->second;
    if (echo != medians.end())
      std::printf("%-14s %16.0f %10.2f\n", name, perSecond, echo->second / it->second);
    else
      std::printf("%-14s %16.0f %10s\n", name, perSecond, "-");
  }
  std::printf("target: each server at least 0.50 of the echo\n");

  const auto median = [&](const char* name) {
    const auto it = medians.find(std::string(name) + "/real_time");
    return it == medians.end() ? 0.0 : it->second;
  };
  std::printf("\n%-22s %16s %12s\n", "trace data (200001 points)", "values/s", "ms");
  for (const char* name : {"BM_SdataAsciiReply", "BM_ToCharsFloor", "BM_SdataAsciiParse", "BM_FromCharsFloor",
                           "BM_SdataRealReply", "BM_BlockCopy"}) {
    const double ns = median(name);
    if (ns > 0) std::printf("%-22s %16.0f %12.2f\n", name, orbel::kValues * 1e9 / ns, ns / 1e6);
  }
  if (median("BM_BlockCopy") > 0 && median("BM_SdataRealReply") > 0)
    std::printf("REAL reply vs copy: %.1f x the copy's time\n", median("BM_SdataRealReply") / median("BM_BlockCopy"));
  std::printf("target: ASCII reply and parse at least 10000000 values/s each (under 40 ms for the largest sweep)\n");
  const auto rate = [&](const char* what, const char* name, const char* floor) {
    const double ns = median(name), floorNs = median(floor);
    if (ns <= 0 || floorNs <= 0) {
      std::printf("target: %s: not measured (load %.1f)\n", what, orbel::bench::LoadAverage());
      return;
    }
    const double perSecond = orbel::kValues * 1e9 / ns;
    std::printf("target: %s: %.3g values/s, plain loop %.3g values/s, %.2fx its time, target >= 1e7 values/s (load %.1f): %s\n",
                what, perSecond, orbel::kValues * 1e9 / floorNs, ns / floorNs, orbel::bench::LoadAverage(),
                orbel::bench::Verdict(perSecond >= 1e7));
  };
  rate("ASCII reply of 400002 values", "BM_SdataAsciiReply", "BM_ToCharsFloor");
  rate("ASCII parse of 400002 values", "BM_SdataAsciiParse", "BM_FromCharsFloor");

  const double blockBytes = 10 + 8.0 * orbel::kValues + 1;
  const double oneSend = median("BM_TcpBlockOneSend");
  std::printf("\n%-22s %12s %14s\n", "64-bit block", "MB/s", "vs one send");
  for (const char* name : {"BM_SocketSdataBlock", "BM_TcpBlockOneSend", "BM_TcpBlockPieces"}) {
    const double ns = median(name);
    if (ns <= 0) continue;
    if (oneSend > 0)
      std::printf("%-22s %12.0f %14.2f\n", name, blockBytes * 1e3 / ns, oneSend / ns);
    else
      std::printf("%-22s %12.0f %14s\n", name, blockBytes * 1e3 / ns, "-");
  }
  std::printf("target: the raw socket at least 0.50 of the one-send sender\n");
  const auto share = [&](const char* what, const char* name, const char* peer, double floor) {
    const double ns = median(name), peerNs = median(peer);
    if (ns <= 0 || peerNs <= 0) {
      std::printf("target: %s: not measured (load %.1f)\n", what, orbel::bench::LoadAverage());
      return;
    }
    std::printf("target: %s: %.0f MB/s, one send %.0f MB/s, %.2f of it, target >= %.2f (load %.1f): %s\n", what,
                blockBytes * 1e3 / ns, blockBytes * 1e3 / peerNs, peerNs / ns, floor, orbel::bench::LoadAverage(),
                orbel::bench::Verdict(peerNs / ns >= floor));
  };
  std::printf("\n");
  share("REAL block over the raw socket (line client)", "BM_SocketSdataBlock", "BM_TcpBlockOneSend", 0.50);
  share("REAL block over the raw socket (lean reader)", "BM_SocketSdataBlockLean", "BM_TcpBlockOneSendLean", 0.50);
  share("REAL block over HiSLIP (lean reader)", "BM_HislipSdataBlock", "BM_TcpBlockOneSendLean", 0.45);
  return orbel::bench::ExitStatus(medians);
}
