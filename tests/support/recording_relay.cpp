/*
 * One thread polls a wake pipe, the listening socket and both ends of each link, passes on what
 * arrives and appends it to pieces_. That list is what the thread shares with callers, under
 * mutex_. The destructor ends the loop through the pipe.
 */
#include "support/recording_relay.h"

#include "platform/tcp_socket.h"
#include "support/send_all.h"

#include <poll.h>
#include <unistd.h>

namespace orbel::test {

RecordingRelay::RecordingRelay(std::uint16_t serverPort) : serverPort_(serverPort) {
  listen_ = platform::listenTcp("127.0.0.1", 0);
  port_ = platform::localPort(listen_.get());
  // The pipe and the listener must exist before the thread starts, since run() polls them at once.
  platform::makePipe(wake_, wakeSend_, true);
  thread_ = std::thread([this] { run(); });
}

RecordingRelay::~RecordingRelay() {
  [[maybe_unused]] const ssize_t n = ::write(wakeSend_.get(), "x", 1);
  // The byte in the pipe ends a poll that has no timeout; the join then keeps the members alive
  // until run() has returned.
  thread_.join();
}

std::vector<RecordingRelay::Piece> RecordingRelay::Pieces() const {
  std::lock_guard lock(mutex_);
  return pieces_;
}

void RecordingRelay::run() {
  struct Link {
    platform::UniqueFd client, server;
  };
  std::vector<Link> links;
  while (true) {
    std::vector<pollfd> polls{{wake_.get(), POLLIN, 0}, {listen_.get(), POLLIN, 0}};
    for (const Link& l : links) {
      polls.push_back({l.client.get(), POLLIN, 0});
      polls.push_back({l.server.get(), POLLIN, 0});
    }
    if (::poll(polls.data(), polls.size(), -1) < 0) continue;
    if (polls[0].revents) return;
    if (polls[1].revents) {
      platform::UniqueFd client = platform::acceptTcp(listen_.get());
      platform::UniqueFd server = platform::connectTcp("127.0.0.1", serverPort_);
      if (client && server) {
        platform::setNonBlocking(server.get());
        links.push_back({std::move(client), std::move(server)});
      }
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
      for (const bool fromClient : {true, false}) {
        // Entries 0 and 1 are the pipe and the listener, so link 1 has its client at 4 and its
        // server at 5.
        const std::size_t at = 2 + 2 * i + (fromClient ? 0 : 1);
        // A link accepted in this pass has no poll entry yet and waits for the next one.
        if (at >= polls.size() || !polls[at].revents) continue;
        Link& l = links[i];
        platform::UniqueFd& from = fromClient ? l.client : l.server;
        platform::UniqueFd& to = fromClient ? l.server : l.client;
        // The first direction may have closed this link a moment ago, while polls still holds an
        // event for the second.
        if (!from || !to) continue;
        char buffer[65536];
        const auto r = platform::receiveSome(from.get(), buffer, sizeof buffer);
        if (r.kind == platform::IoResult::Kind::WouldBlock) continue;
        if (r.kind != platform::IoResult::Kind::Done || !SendAll(to.get(), std::string_view(buffer, r.bytes))) {
          l.client.reset();
          l.server.reset();
          continue;
        }
        std::lock_guard lock(mutex_);
        pieces_.push_back({static_cast<int>(i), fromClient, std::string(buffer, r.bytes)});
      }
    }
    // Ended links stay in place (poll skips their closed descriptors), so that a connection
    // keeps its number.
  }
}

}  // namespace orbel::test
