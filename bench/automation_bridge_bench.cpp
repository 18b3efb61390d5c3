// Out-of-process round trips of the automation bridge, beside a bare request and reply of the
// same sizes over the same kind of socket in the same run:
// - Ready of an application object (one Invoke by DISPID); target: at least 20,000 a second,
//   and at least half the bare rate;
// - SCPI with its Release (a new root object's handle, then its release: two round trips).
// The server is a child process of the benchmark: the program's automation server on a poll
// loop, and beside it a bare echo server on a socket of its own. Medians, real time. Every
// reply is awaited kReplyLimit at most: a row whose server does not answer ends with an error
// (and the program exits 1).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/automation_server.h"
#include "automation/type_library.h"
#include "bench/median_collector.h"
#include "platform/com/bridge_client.h"
#include "platform/com/class_entries.h"
#include "platform/com/type_library_lookup.h"
#include "platform/ipc/named_mutex.h"
#include "platform/poll_event_loop.h"

namespace {

using namespace orbel;

// How long a client waits for the server's start and for each reply.
constexpr std::chrono::seconds kReplyLimit{10};

// "<what> got no reply from <server> (closed, or none within 10 s)".
std::string NoReply(const char* what, const char* server) {
  return std::string(what) + " got no reply from " + server + " (closed, or none within " +
         std::to_string(kReplyLimit.count()) + " s)";
}

std::filesystem::path BareSocket() { return *platform::lockFolder() / "bare.sock"; }

// The bare peer: reads one length-prefixed frame and answers a frame of the reply's size.
void ServeBare(platform::EventLoop& loop, int listenFd, std::map<int, std::vector<std::uint8_t>>& buffers,
               std::size_t replySize) {
  loop.watchFd(listenFd, platform::IoReady::Read, [&loop, listenFd, &buffers, replySize](platform::IoReady) {
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    buffers[fd];
    loop.watchFd(fd, platform::IoReady::Read, [fd, &buffers, replySize](platform::IoReady) {
      std::vector<std::uint8_t>& in = buffers[fd];
      std::uint8_t chunk[4096];
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) return;
      in.insert(in.end(), chunk, chunk + n);
      while (in.size() >= 4) {
        std::uint32_t length = 0;
        std::memcpy(&length, in.data(), 4);
        if (in.size() < 4 + std::size_t{length}) break;
        in.erase(in.begin(), in.begin() + 4 + length);
        std::vector<std::uint8_t> reply(replySize, 0);
        const std::uint32_t replyLength = static_cast<std::uint32_t>(replySize - 4);
        std::memcpy(reply.data(), &replyLength, 4);
        [[maybe_unused]] const ssize_t sent = ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
      }
    });
  });
}

[[noreturn]] void RunServer(std::size_t bareReplySize) {
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Steady};
  platform::installMainLoop(&loop);
  com::RegisterTypeLibrary(automation::kLibidOrbelLib, 1, 0, std::string(ORBEL_SOURCE_DIR) + "/automation/TYPELIB.txt");
  automation::AutomationServer server(loop, false, [] {});
  if (!server.Publish()) ::_exit(1);
  const int bare = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, BareSocket().c_str());
  ::unlink(address.sun_path);
  if (::bind(bare, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(bare, 4) != 0) ::_exit(1);
  std::map<int, std::vector<std::uint8_t>> buffers;
  ServeBare(loop, bare, buffers, bareReplySize);
  loop.run();
  ::_exit(0);
}

struct Client {
  std::optional<com::BridgeConnection> bridge;
  com::BridgeHandle app = 0;
  platform::UniqueFd bare;
  std::vector<std::uint8_t> bareRequest;
};

Client& TheClient() {
  static Client client;
  return client;
}

com::BridgeRequestFrame ReadyRequest() {
  com::BridgeRequestFrame q;
  q.kind = com::BridgeRequest::Invoke;
  q.handle = TheClient().app;
  q.dispid = 4;  // Ready
  q.flags = com::kDispatchPropertyGet;
  return q;
}

void ReadyRoundTrip(benchmark::State& state) {
  Client& c = TheClient();
  const com::BridgeRequestFrame q = ReadyRequest();
  for (auto _ : state) {
    const auto reply = c.bridge->Call(q, kReplyLimit);
    if (!reply) {
      state.SkipWithError(NoReply("Ready", "the automation server").c_str());
      break;
    }
    if (reply->hr != com::S_OK) {
      state.SkipWithError("Ready failed");
      break;
    }
  }
}
BENCHMARK(ReadyRoundTrip)->UseRealTime();

void ScpiWithRelease(benchmark::State& state) {
  Client& c = TheClient();
  com::BridgeRequestFrame get = ReadyRequest();
  get.dispid = 1;  // SCPI
  com::BridgeRequestFrame release;
  release.kind = com::BridgeRequest::Release;
  for (auto _ : state) {
    const auto root = c.bridge->Call(get, kReplyLimit);
    if (!root) {
      state.SkipWithError(NoReply("SCPI", "the automation server").c_str());
      break;
    }
    if (root->hr != com::S_OK || root->result.Type() != com::VT_DISPATCH) {
      state.SkipWithError("SCPI failed");
      break;
    }
    release.handle = com::HandleOf(root->result);
    const auto released = c.bridge->Call(release, kReplyLimit);
    if (!released) {
      state.SkipWithError(NoReply("Release", "the automation server").c_str());
      break;
    }
    if (released->count != 0) {
      state.SkipWithError("Release failed");
      break;
    }
  }
}
BENCHMARK(ScpiWithRelease)->UseRealTime();

void BareRoundTrip(benchmark::State& state) {
  Client& c = TheClient();
  std::uint8_t reply[256];
  const std::size_t replySize = com::EncodeReply([] {
                                  com::BridgeReplyFrame r;
                                  r.kind = com::BridgeRequest::Invoke;
                                  r.result = com::Variant::Bool(1);
                                  return r;
                                }())
                                    .size();
  for (auto _ : state) {
    if (::send(c.bare.get(), c.bareRequest.data(), c.bareRequest.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(c.bareRequest.size())) {
      state.SkipWithError("bare send failed");
      break;
    }
    std::size_t got = 0;
    const auto end = std::chrono::steady_clock::now() + kReplyLimit;
    while (got < replySize && std::chrono::steady_clock::now() < end) {
      pollfd p{c.bare.get(), POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      const ssize_t n = ::recv(c.bare.get(), reply + got, replySize - got, 0);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got != replySize) {
      state.SkipWithError(NoReply("the bare request", "the bare server").c_str());
      break;
    }
  }
}
BENCHMARK(BareRoundTrip)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/orbel-bridge-bench-XXXXXX";
  if (!::mkdtemp(folder)) return 1;
  setenv("XDG_RUNTIME_DIR", folder, 1);
  // A registry of its own, where the class is not registered: activation then only ever finds
  // the bench's server, and never starts the analyzer a user registered.
  setenv("XDG_CONFIG_HOME", folder, 1);
  com::BridgeReplyFrame readyReply;
  readyReply.kind = com::BridgeRequest::Invoke;
  readyReply.result = com::Variant::Bool(1);
  const std::size_t replySize = com::EncodeReply(readyReply).size();
  const pid_t server = ::fork();
  if (server == 0) RunServer(replySize);

  Client& c = TheClient();
  c.bareRequest = com::EncodeRequest([] {
    com::BridgeRequestFrame q;
    q.kind = com::BridgeRequest::Invoke;
    q.handle = 1;
    q.dispid = 4;
    q.flags = com::kDispatchPropertyGet;
    return q;
  }());
  com::ActivationSettings settings;
  settings.timeout = kReplyLimit;
  // The server publishes its class entry once it has started: tried again until kReplyLimit.
  const auto published = std::chrono::steady_clock::now() + kReplyLimit;
  while (!c.bridge && std::chrono::steady_clock::now() < published) {
    com::Activation a = com::ConnectToClass(automation::IOrbel::kClsid, settings);
    if (a.connection) c.bridge = std::move(a.connection);
    else ::poll(nullptr, 0, 20);
  }
  int status = 1;
  if (c.bridge) {
    com::BridgeRequestFrame create;
    create.kind = com::BridgeRequest::CreateInstance;
    create.clsid = automation::IOrbel::kClsid;
    create.iid = com::kIidDispatch;
    const auto created = c.bridge->Call(create, kReplyLimit);
    c.app = created ? created->handle : 0;
    c.bare = platform::UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, BareSocket().c_str());
    const bool bare = ::connect(c.bare.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (c.app != 0 && bare) {
      const orbel::bench::RowTimes ns = orbel::bench::RunForMedians(argc, argv, "9");
      const auto at = [&](const char* name) {
        const auto it = ns.find(std::string(name) + "/real_time");
        return it == ns.end() ? 0.0 : it->second;
      };
      const double ready = at("ReadyRoundTrip"), scpi = at("ScpiWithRelease"), floor = at("BareRoundTrip");
      std::printf("\n%-30s %12s %14s %12s\n", "round trip", "median", "per second", "bare");
      if (ready > 0 && floor > 0) {
        std::printf("%-30s %9.1f us %14.0f %9.1f us   %s 20000/s, %.2f of the bare rate (target >= 0.50): %s\n",
                    "Ready", ready / 1e3, 1e9 / ready, floor / 1e3, 1e9 / ready >= 20000 ? ">=" : "<", floor / ready,
                    1e9 / ready >= 20000 && floor / ready >= 0.5 ? "met" : "missed");
        std::printf("%-30s %9.1f us %14.0f %9.1f us   (two round trips)\n", "SCPI and its Release", scpi / 1e3,
                    1e9 / scpi, 2 * floor / 1e3);
      }
      status = orbel::bench::ExitStatus(ns);
    } else {
      std::fprintf(stderr, "the bench's server did not answer\n");
    }
  } else {
    std::fprintf(stderr, "the bench's server published no class entry\n");
  }
  c.bridge.reset();
  c.bare.reset();
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  std::filesystem::remove_all(folder);
  return status;
}
