// A raw-socket connection fed as a peer would, over a socket pair on the manual clock: bytes
// in any cut, the peer reading or not. Every reply ends with its line feed, the input held
// stays within its bound, and the connection ends exactly once when the peer goes.
#include <cstdint>

#include "fuzz_support.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/servers/kept_response_memory.h"
#include "scpi/servers/server_bounds.h"
#include "scpi/servers/socket_client.h"
#include "socket_peer.h"

ORBEL_FUZZ_TARGET(raw_socket_session, data, size) {
  using namespace orbel;
  fuzz::FuzzLoop fuzzLoop;
  fuzz::SocketPeer peer;
  int ends = 0;
  KeptResponseMemory kept(fuzzLoop.loop);  // as the server keeps one, outliving its connections
  CSocketClient client(fuzzLoop.loop, std::move(peer.program), CommandHandlers(), [&](CSocketClient&) { ++ends; },
                       &kept);
  // The raw socket has one channel: both step kinds write to it.
  fuzz::SocketPeer* channels[2] = {&peer, &peer};
  fuzz::RunPeerSteps(data, size, fuzzLoop, channels, [&] {
    fuzz::Check(client.HeldInputBytes() <= kMaxProgramMessageBytes + kKeptBufferBytes,
                "the input held stays within its bound");
    fuzz::Check(ends == 0 || client.Ended(), "the end is reported only for an ended connection");
  });

  // The peer reads what is left, then goes away.
  fuzz::Drain(fuzzLoop, peer, peer);
  fuzz::Check(peer.received.empty() || peer.received.back() == '\n', "every reply ends with its line feed");
  peer.peer.reset();
  for (int i = 0; i < 64 && ends == 0; ++i) fuzzLoop.Pump();
  fuzz::Check(ends == 1 && client.Ended(), "the connection ends exactly once when the peer goes");
  fuzzLoop.Pump();
  fuzz::Check(ends == 1, "the connection ends exactly once when the peer goes");
}
