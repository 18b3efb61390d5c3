// The HiSLIP server fed as peers would, over two socket pairs on the manual clock: the
// initialisation messages, a session's synchronous and asynchronous channels, junk, pauses
// in reading and time passing. Everything the server sends is a sequence of whole messages
// with good headers, the sessions' queues stay within their bound, and once the peers go
// every session and connection has ended.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "scpi/commands/command_handlers.h"
#include "platform/visa/hislip_messages.h"
#include "scpi/servers/hislip_server.h"
#include "scpi/servers/server_bounds.h"
#include "socket_peer.h"

namespace hislip_session_fuzzer {

using namespace orbel;

// Whole messages with good headers; a peer that stopped early may see a cut last one only
// when the server ended the connection.
void CheckMessages(std::string_view stream, bool ended) {
  while (stream.size() >= kHislipHeaderBytes) {
    const auto header = DecodeHislipHeader(stream.data());
    fuzz::Check(header.has_value(), "every message the server sends starts with a good header");
    fuzz::Check(header->type <= kLastHislipType, "the server sends only message types it knows");
    const std::size_t rest = stream.size() - kHislipHeaderBytes;
    if (header->payloadLength > rest) {
      fuzz::Check(ended, "a message is cut only when its connection ended");
      return;
    }
    stream.remove_prefix(kHislipHeaderBytes + static_cast<std::size_t>(header->payloadLength));
  }
  fuzz::Check(stream.empty() || ended, "a message is cut only when its connection ended");
}

ORBEL_FUZZ_TARGET(hislip_session, data, size) {
  fuzz::FuzzLoop fuzzLoop;
  THislipSvr server(fuzzLoop.loop, {}, CommandHandlers());
  fuzz::SocketPeer first, second;
  server.AdoptConnection(std::move(first.program));
  server.AdoptConnection(std::move(second.program));
  fuzz::SocketPeer* channels[2] = {&first, &second};
  fuzz::RunPeerSteps(data, size, fuzzLoop, channels, [&] {
    fuzz::Check(server.QueuedInputBytes() <= kMaxProgramMessageBytes + THislipClient::kSyncMaxPayload + 1024,
                "the sessions' queues stay within their bound");
  });

  fuzz::Drain(fuzzLoop, first, second);
  CheckMessages(first.received, first.closedByProgram);
  CheckMessages(second.received, second.closedByProgram);
  first.peer.reset();
  second.peer.reset();
  for (int i = 0; i < 64 && server.ConnectionCount() > 0; ++i) fuzzLoop.Pump();
  fuzz::Check(server.SessionCount() == 0 && server.ConnectionCount() == 0,
              "every session and connection ends once its peer has gone");
}

}  // namespace hislip_session_fuzzer
