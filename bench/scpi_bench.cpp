// Round trips of "FORM:BORD SWAP;BORD?" over the raw socket and over HiSLIP on loopback with
// our C++ clients, beside a TCP echo of the same bytes served by the same loop in the same
// run: round trips per second (medians of five repetitions unless --benchmark_repetitions says
// otherwise) and each server's ratio to the echo (target: at least 0.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/default_repetitions.h"
#include "bench/median_collector.h"
#include "platform/poll_event_loop.h"
#include "platform/tcp_socket.h"
#include "platform/watched_socket.h"
#include "scpi/hislip_server.h"
#include "scpi/socket_server.h"
#include "support/remote_clients/hislip_client.h"
#include "support/remote_clients/line_client.h"

namespace orbel {
namespace {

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
    platform::setNoDelay(fd.get());
    auto c = std::make_unique<Connection>();
    Connection* raw = c.get();
    c->socket = std::make_unique<platform::WatchedSocket>(loop_, std::move(fd), [this, raw](platform::IoReady) { Serve(*raw); });
    c->socket->setInterest(true, false);
    connections_.push_back(std::move(c));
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

std::uint16_t FreePort() {
  platform::UniqueFd fd = platform::listenTcp("127.0.0.1", 0);
  return platform::localPort(fd.get());
}

// The servers and the echo on one steady poll loop running on its own thread.
struct Servers {
  Servers() {
    platform::installMainLoop(&loop);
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
  std::thread thread;
};

Servers& TheServers() {
  static Servers servers;
  return servers;
}

void BM_TcpEcho(benchmark::State& state) {
  test::LineClient client;
  if (!client.Connect(TheServers().echo.Port())) return state.SkipWithError("no echo");
  const std::string line = std::string(kQuery) + "\n";
  for (auto _ : state)
    if (!client.Query(kQuery)) return state.SkipWithError("echo failed");
  state.SetItemsProcessed(state.iterations());
}

void BM_RawSocket(benchmark::State& state) {
  test::LineClient client;
  if (!client.Connect(TheServers().socket.Port())) return state.SkipWithError("no raw socket");
  for (auto _ : state)
    if (client.Query(kQuery) != "SWAP") return state.SkipWithError("wrong answer");
  state.SetItemsProcessed(state.iterations());
}

void BM_Hislip(benchmark::State& state) {
  test::HislipClient client;
  if (!client.Connect(TheServers().hislip.Port())) return state.SkipWithError("no HiSLIP");
  for (auto _ : state)
    if (client.Query(kQuery) != "SWAP\n") return state.SkipWithError("wrong answer");
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_TcpEcho)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSocket)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Hislip)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  std::vector<char*> args = orbel::bench::WithDefaultRepetitions(argc, argv, "5");
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  orbel::bench::MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  const auto echo = collector.nanoseconds.find("BM_TcpEcho/real_time");
  std::printf("\n%-14s %16s %10s\n", "path", "round trips/s", "vs echo");
  for (const char* name : {"BM_TcpEcho/real_time", "BM_RawSocket/real_time", "BM_Hislip/real_time"}) {
    const auto it = collector.nanoseconds.find(name);
    if (it == collector.nanoseconds.end() || it->second <= 0) continue;
    const double perSecond = 1e9 / it->second;
    if (echo != collector.nanoseconds.end())
      std::printf("%-14s %16.0f %10.2f\n", name, perSecond, echo->second / it->second);
    else
      std::printf("%-14s %16.0f %10s\n", name, perSecond, "-");
  }
  std::printf("target: each server at least 0.50 of the echo\n");
  return 0;
}
