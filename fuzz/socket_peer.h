#pragma once
// What the network targets share: a peer on one end of a socket pair, the program's end going
// to a server, and the input read as the peer's steps. Each step is one byte, then for a write
// a length byte and that many bytes:
//   low two bits 0 or 1: write to channel 0 or 1;  2: the peer stops or resumes reading;
//   3: the clock moves on by (byte >> 2) seconds.
// The loop runs a few passes after every step, as the program's loop would between reads.
#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/poll_event_loop.h"
#include "platform/tcp_socket.h"
#include "platform/unique_fd.h"

namespace orbel::fuzz {

// One connection seen from the peer: its end of the pair and everything the program sent.
struct SocketPeer {
  platform::UniqueFd peer;
  platform::UniqueFd program;  // handed to the server, which owns it from then on
  std::string received;
  bool closedByProgram = false;

  SocketPeer() {
    int fds[2];
    Check(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0, "a socket pair can be made");
    peer = platform::UniqueFd(fds[0]);
    program = platform::UniqueFd(fds[1]);
    platform::setNonBlocking(fds[0]);
    platform::setNonBlocking(fds[1]);
  }
  void Write(std::string_view bytes) {
    if (peer) platform::sendSome(peer.get(), bytes.data(), bytes.size());  // a full socket drops the rest
  }
  void Read() {
    char buffer[65536];
    while (peer && !closedByProgram) {
      const platform::IoResult r = platform::receiveSome(peer.get(), buffer, sizeof buffer);
      if (r.kind == platform::IoResult::Kind::Done) received.append(buffer, r.bytes);
      else if (r.kind == platform::IoResult::Kind::WouldBlock) return;
      else closedByProgram = true;
    }
  }
};

// A manual-clock loop installed as the program's for one input.
struct FuzzLoop {
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  FuzzLoop() { platform::installMainLoop(&loop); }
  ~FuzzLoop() { platform::installMainLoop(nullptr); }
  void Pump(int passes = 8) {
    for (int i = 0; i < passes; ++i) loop.processEvents(std::chrono::nanoseconds(0));
  }
};

// The peers read until the program has sent everything it had (no more bytes for a few passes).
inline void Drain(FuzzLoop& fuzzLoop, SocketPeer& a, SocketPeer& b) {
  for (int quiet = 0; quiet < 3;) {
    const std::size_t before = a.received.size() + b.received.size();
    fuzzLoop.Pump();
    a.Read();
    b.Read();
    quiet = a.received.size() + b.received.size() == before ? quiet + 1 : 0;
  }
}

// Runs the input's steps against two channels; afterStep runs after each step's passes.
template <class AfterStep>
void RunPeerSteps(const std::uint8_t* data, std::size_t size, FuzzLoop& fuzzLoop, SocketPeer* channels[2],
                  AfterStep afterStep) {
  bool reading = true;
  std::size_t pos = 0;
  while (pos < size) {
    const std::uint8_t op = data[pos++];
    switch (op & 3) {
      case 0:
      case 1: {
        std::size_t length = 0;
        if (pos < size) {
          const std::uint8_t wanted = data[pos++];
          length = std::min<std::size_t>(wanted, size - pos);
        }
        channels[op & 1]->Write(std::string_view(reinterpret_cast<const char*>(data + pos), length));
        pos += length;
        break;
      }
      case 2:
        reading = !reading;
        break;
      default:
        fuzzLoop.loop.advanceClock(std::chrono::seconds(op >> 2));
    }
    fuzzLoop.Pump();
    if (reading)
      for (int c = 0; c < 2; ++c) channels[c]->Read();
    afterStep();
  }
}

// The peer's steps as a seed: a write of text to a channel.
inline std::string WriteStep(int channel, std::string_view bytes) {
  std::string out;
  while (true) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), 255);
    out += static_cast<char>(channel & 1);
    out += static_cast<char>(n);
    out.append(bytes.substr(0, n));
    bytes.remove_prefix(n);
    if (bytes.empty()) return out;
  }
}

}  // namespace orbel::fuzz
