// Our remote clients report a connection only once it is established: a refused connect is a
// failure, not a socket still "in progress".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/tcp_socket.h"
#include "platform/unique_fd.h"
#include "support/remote_clients/hislip_client.h"
#include "support/remote_clients/line_client.h"

namespace orbel::test {
namespace {

// A loopback port that is bound but not listening: nothing else can take it meanwhile, and a
// connect to it is refused.
struct ClosedPort {
  platform::UniqueFd fd{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  std::uint16_t port = 0;
  ClosedPort() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd && ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) port = platform::localPort(fd.get());
  }
};

TEST(RemoteClients, ConnectFailsOnARefusedPortAndSucceedsOnAListeningOne) {
  const struct {
    const char* client;
    std::function<bool(std::uint16_t)> connect;
  } cases[] = {
      {"line", [](std::uint16_t p) { return LineClient().Connect(p); }},
      {"hislip sync", [](std::uint16_t p) { return HislipClient().OpenSync(p); }},
      {"hislip async", [](std::uint16_t p) { return HislipClient().OpenAsync(p); }},
  };
  for (const auto& c : cases) {
    ClosedPort closed;
    ASSERT_NE(closed.port, 0);
    EXPECT_FALSE(c.connect(closed.port)) << c.client;

    platform::UniqueFd listener = platform::listenTcp("127.0.0.1", 0);
    ASSERT_TRUE(listener);
    EXPECT_TRUE(c.connect(platform::localPort(listener.get()))) << c.client;
    EXPECT_TRUE(platform::acceptTcp(listener.get())) << c.client << ": the connection waits to be accepted";
  }
}

TEST(RemoteClients, ALineClientAfterARefusedConnectIsNotConnected) {
  ClosedPort closed;
  ASSERT_NE(closed.port, 0);
  LineClient line;
  EXPECT_FALSE(line.Connect(closed.port));
  EXPECT_FALSE(line.Connected());
  EXPECT_FALSE(line.Send("*IDN?\n"));
}

}  // namespace
}  // namespace orbel::test
