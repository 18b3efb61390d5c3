#pragma once
// The plain TCP peers that the socket benchmarks run beside our servers on the same loop: a
// sender that answers every line with one prepared response, in one send or in pieces of a
// fixed size (the floor of a large reply through the loop), a free loopback port, and the
// benchmark loops that read such replies: with our line client, or with the lean readers
// below, which receive into storage kept from one reply to the next as a test program's own
// loop would (raw blocks, and HiSLIP responses beside them). Every wait of a reader ends after
// kAnswerLimit: a peer that does not answer ends its row with an error naming it.
#include <benchmark/benchmark.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_loop.h"
#include "platform/tcp_socket.h"
#include "platform/watched_socket.h"
#include "platform/visa/hislip_messages.h"
#include "support/remote_clients/hislip_client.h"
#include "support/remote_clients/line_client.h"

namespace orbel::bench {

// How long a reader of these benchmarks waits for each step of a peer's answer (a connect, a
// send taken, a reply whole): ample for a 16 MB reply on a loaded machine.
constexpr std::chrono::seconds kAnswerLimit{10};

// "<peer> did not answer <what> within 10 s" when the step timed out, else "<what> failed".
inline std::string StepFailure(bool timedOut, const std::string& peer, const std::string& what) {
  if (timedOut)
    return peer + " did not answer " + what + " within " + std::to_string(kAnswerLimit.count()) + " s";
  return what + " failed (" + peer + ")";
}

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

// Ends the row with the failure of a step of peer's answer.
inline void SkipStep(benchmark::State& state, bool timedOut, const std::string& peer, const std::string& what) {
  state.SkipWithError(StepFailure(timedOut, peer, what).c_str());
}

// A line client connected to peer's port with kAnswerLimit on each step, after the set-up
// line (none when empty); false (the row ended with the error) when either failed.
inline bool ConnectLineClient(benchmark::State& state, test::LineClient& client, std::uint16_t port,
                              const std::string& peer, const std::string& setup) {
  client.SetTimeLimit(kAnswerLimit);
  if (!client.Connect(port)) {
    SkipStep(state, client.TimedOut(), peer, "the connection");
    return false;
  }
  if (!setup.empty() && !client.Send(setup + "\n")) {
    SkipStep(state, client.TimedOut(), peer, setup);
    return false;
  }
  return true;
}

// Sends the query and reads the block it answers, every iteration, after the set-up line (none
// when empty); a block of another size than blockSize (header and bytes) skips with an error.
inline void ReadBlocks(benchmark::State& state, std::uint16_t port, const std::string& peer, const std::string& setup,
                       const std::string& query, std::size_t blockSize) {
  test::LineClient client;
  if (!ConnectLineClient(state, client, port, peer, setup)) return;
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (!client.Send(query + "\n")) return SkipStep(state, client.TimedOut(), peer, query);
    const std::optional<std::string> block = client.ReadBlock();
    if (!block) return SkipStep(state, client.TimedOut(), peer, query);
    if (block->size() != blockSize) return state.SkipWithError(("wrong block size from " + peer).c_str());
    bytes += block->size() + 1;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// Receives from one socket into storage it keeps (grown once, never cleared): the bytes of a
// whole reply gathered with one copy out of the kernel, waiting through poll when nothing has
// arrived, for kAnswerLimit at most from the reply's start.
class LeanReader {
public:
  explicit LeanReader(int fd) : fd_(fd) {}
  // Starts a new reply: what was gathered is forgotten, the storage kept.
  void Restart() {
    size_ = 0;
    timedOut_ = false;
    end_ = std::chrono::steady_clock::now() + kAnswerLimit;
  }
  // Whether the last reply ended because its time was up.
  bool TimedOut() const { return timedOut_; }
  std::string_view Gathered() const { return {storage_.data(), size_}; }
  // Exactly n further bytes onto the reply, or into `header` when given (at most 16 then).
  bool Read(std::size_t n, char* header = nullptr) {
    char* out = header;
    if (!out) {
      if (storage_.size() < size_ + n) storage_.resize(std::max(size_ + n, 2 * storage_.size()));
      out = storage_.data() + size_;
    }
    for (std::size_t got = 0; got < n;) {
      const auto r = platform::receiveSome(fd_, out + got, n - got);
      if (r.kind == platform::IoResult::Kind::Done) {
        got += r.bytes;
        continue;
      }
      if (r.kind != platform::IoResult::Kind::WouldBlock) return false;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        timedOut_ = true;
        return false;
      }
      pollfd p{fd_, POLLIN, 0};
      ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 1000)));
    }
    if (!header) size_ += n;
    return true;
  }

private:
  int fd_;
  std::vector<char> storage_;
  std::size_t size_ = 0;
  std::chrono::steady_clock::time_point end_ = std::chrono::steady_clock::now() + kAnswerLimit;
  bool timedOut_ = false;
};

// A definite-length block and its line feed, the whole of it gathered.
inline bool ReadRawBlock(LeanReader& reader) {
  reader.Restart();
  if (!reader.Read(2)) return false;
  const std::string_view start = reader.Gathered();
  if (start[0] != '#' || start[1] < '1' || start[1] > '9') return false;
  const std::size_t digits = static_cast<std::size_t>(start[1] - '0');
  if (!reader.Read(digits)) return false;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < digits; ++i) bytes = bytes * 10 + static_cast<std::size_t>(reader.Gathered()[2 + i] - '0');
  return reader.Read(bytes + 1) && reader.Gathered().back() == '\n';
}

// A HiSLIP response: the payloads of its Data messages up to the DataEnd, joined; false on
// any other message.
inline bool ReadHislipResponse(LeanReader& reader) {
  reader.Restart();
  while (true) {
    char header[kHislipHeaderBytes];
    if (!reader.Read(kHislipHeaderBytes, header)) return false;
    const auto h = DecodeHislipHeader(header);
    if (!h) return false;
    const auto type = static_cast<HislipType>(h->type);
    if (type != HislipType::Data && type != HislipType::DataEnd) return false;
    if (!reader.Read(h->payloadLength)) return false;
    if (type == HislipType::DataEnd) return true;
  }
}

// The plain reply read by the lean reader, every iteration, after the set-up line.
inline void ReadRawBlocksLean(benchmark::State& state, std::uint16_t port, const std::string& peer,
                              const std::string& setup, const std::string& query, std::size_t blockSize) {
  test::LineClient client;
  if (!ConnectLineClient(state, client, port, peer, setup)) return;
  LeanReader reader(client.Fd());
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (!client.Send(query + "\n")) return SkipStep(state, client.TimedOut(), peer, query);
    if (!ReadRawBlock(reader)) return SkipStep(state, reader.TimedOut(), peer, query);
    if (reader.Gathered().size() != blockSize + 1) return state.SkipWithError(("wrong block size from " + peer).c_str());
    bytes += reader.Gathered().size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// The same over a HiSLIP session: each query a DataEnd, the response (a block ends it without
// a line feed) read by the lean reader.
inline void ReadHislipBlocks(benchmark::State& state, std::uint16_t port, const std::string& peer,
                             const std::string& setup, const std::string& query, std::size_t blockSize) {
  test::HislipClient client;
  client.SetTimeLimit(kAnswerLimit);
  if (!client.Connect(port)) return SkipStep(state, client.TimedOut(), peer, "the HiSLIP session's opening");
  if (!client.Write(setup)) return SkipStep(state, client.TimedOut(), peer, setup);
  LeanReader reader(client.Fd(test::HislipClient::Channel::Sync));
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (!client.Write(query, true)) return SkipStep(state, client.TimedOut(), peer, query);
    if (!ReadHislipResponse(reader)) return SkipStep(state, reader.TimedOut(), peer, query);
    if (reader.Gathered().size() != blockSize) return state.SkipWithError(("wrong block size from " + peer).c_str());
    bytes += reader.Gathered().size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

}  // namespace orbel::bench
