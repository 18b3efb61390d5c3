#pragma once
// The plain TCP peers that the socket benchmarks run beside our servers on the same loop: a
// sender that answers every line with one prepared response, in one send or in pieces of a
// fixed size (the floor of a large reply through the loop), a free loopback port, and the
// benchmark loop that reads such replies with our line client.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/tcp_socket.h"
#include "platform/watched_socket.h"
#include "support/remote_clients/line_client.h"

namespace orbel::bench {

// Watches a connection accepted by one of the plain servers below, served by serve.
template <class Connection, class Serve>
void AddConnection(platform::EventLoop& loop, platform::UniqueFd fd, std::vector<std::unique_ptr<Connection>>& list,
                   Serve serve) {
  platform::setNoDelay(fd.get());
  auto c = std::make_unique<Connection>();
  Connection* raw = c.get();
  c->socket = std::make_unique<platform::WatchedSocket>(loop, std::move(fd), [serve, raw](platform::IoReady) { serve(*raw); });
  c->socket->setInterest(true, false);
  list.push_back(std::move(c));
}

// Answers every line it receives with one prepared response, written either in one send or
// in pieces of a fixed size: the floor of a large reply through the loop.
class BlockSender {
public:
  BlockSender(platform::EventLoop& loop, std::size_t piece)
      : loop_(loop), piece_(piece), listener_(loop, [] { return true; }, [this](platform::UniqueFd fd) { Accept(std::move(fd)); }) {
    listener_.open("127.0.0.1", 0);
  }
  std::uint16_t Port() const { return listener_.port(); }
  // Set before a client connects.
  void SetResponse(std::string response) { response_ = std::move(response); }

private:
  struct Connection {
    std::unique_ptr<platform::WatchedSocket> socket;
    std::size_t due = 0;   // responses still to begin
    std::size_t sent = 0;  // bytes of the current one
  };
  void Accept(platform::UniqueFd fd) {
    AddConnection(loop_, std::move(fd), connections_, [this](Connection& c) { Serve(c); });
  }
  void Serve(Connection& c) {
    char buffer[4096];
    const auto r = platform::receiveSome(c.socket->fd(), buffer, sizeof buffer);
    if (r.kind == platform::IoResult::Kind::Done) c.due += static_cast<std::size_t>(std::count(buffer, buffer + r.bytes, '\n'));
    else if (r.kind != platform::IoResult::Kind::WouldBlock) return c.socket->close();
    while (c.due > 0) {
      const std::size_t left = response_.size() - c.sent;
      const auto s = platform::sendSome(c.socket->fd(), response_.data() + c.sent, piece_ ? std::min(piece_, left) : left);
      if (s.kind != platform::IoResult::Kind::Done) break;
      c.sent += s.bytes;
      if (c.sent == response_.size()) {
        c.sent = 0;
        --c.due;
      }
    }
    c.socket->setInterest(true, c.due > 0);
  }

  platform::EventLoop& loop_;
  std::size_t piece_;
  platform::TcpListener listener_;
  std::string response_;
  std::vector<std::unique_ptr<Connection>> connections_;
};

inline std::uint16_t FreePort() {
  platform::UniqueFd fd = platform::listenTcp("127.0.0.1", 0);
  return platform::localPort(fd.get());
}

// Sends the query and reads the block it answers, every iteration, after the set-up line (none
// when empty); a block of another size than blockSize (header and bytes) skips with an error.
inline void ReadBlocks(benchmark::State& state, std::uint16_t port, const std::string& setup, const std::string& query,
                       std::size_t blockSize) {
  test::LineClient client;
  if (!client.Connect(port)) return state.SkipWithError("no connection");
  if (!setup.empty() && !client.Send(setup + "\n")) return state.SkipWithError("set-up failed");
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (!client.Send(query + "\n")) return state.SkipWithError("send failed");
    const std::optional<std::string> block = client.ReadBlock();
    if (!block || block->size() != blockSize) return state.SkipWithError("wrong block");
    bytes += block->size() + 1;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

}  // namespace orbel::bench
