#include "scpi/servers/hislip_data_out.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/unique_fd.h"

namespace orbel {
namespace {

// A connected pair of non-blocking stream sockets whose sending side takes little at a time.
struct SocketPair {
  SocketPair() {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds), 0);
    out.reset(fds[0]);
    in.reset(fds[1]);
    const int small = 4096;
    ::setsockopt(out.get(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  }
  std::string Drain() {
    std::string got;
    char buffer[65536];
    for (ssize_t n; (n = ::read(in.get(), buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
    return got;
  }
  platform::UniqueFd out, in;
};

// Sends until the socket takes no more; the bytes it took.
std::size_t SendWhileTaken(HislipDataOut& data, int fd) {
  std::size_t taken = 0;
  while (data.Pending()) {
    const platform::IoResult r = data.Send(fd);
    if (r.kind != platform::IoResult::Kind::Done) break;
    taken += r.bytes;
  }
  return taken;
}

TEST(HislipDataOut, HeaderAndPayloadLeaveAsOneMessage) {
  SocketPair pair;
  const std::string response = "1.5,2.5\n";
  HislipDataOut data;
  EXPECT_FALSE(data.Pending());
  data.Begin(HislipType::DataEnd, 0x01020304, response);
  EXPECT_EQ(data.Unsent(), kHislipHeaderBytes + response.size());
  EXPECT_FALSE(data.Started());
  EXPECT_EQ(SendWhileTaken(data, pair.out.get()), kHislipHeaderBytes + response.size());
  EXPECT_FALSE(data.Pending());
  EXPECT_EQ(data.Type(), HislipType::DataEnd);
  EXPECT_EQ(pair.Drain(), EncodeHislipMessage(HislipType::DataEnd, 0, 0x01020304, response));
}

// A message part way out when its response is rewritten keeps the bytes it began with once
// detached; one not yet begun is dropped whole.
TEST(HislipDataOut, ADetachedMessageKeepsItsBytesAndAnUnstartedOneIsDropped) {
  SocketPair pair;
  std::string response(300'000, 'x');
  HislipDataOut data;
  data.Begin(HislipType::Data, 7, response);
  const std::size_t first = SendWhileTaken(data, pair.out.get());
  ASSERT_TRUE(data.Started());
  ASSERT_GT(first, 0u);
  data.DropUnstarted();  // begun: it stays
  ASSERT_TRUE(data.Pending());
  const std::size_t unsent = data.Unsent();
  data.Detach();
  EXPECT_EQ(data.Unsent(), unsent);
  response.assign(response.size(), 'y');  // the next response rewrites the buffer
  std::string received = pair.Drain();
  while (data.Pending()) {
    SendWhileTaken(data, pair.out.get());
    received += pair.Drain();
  }
  EXPECT_EQ(received, EncodeHislipMessage(HislipType::Data, 0, 7, std::string(300'000, 'x')));

  data.Begin(HislipType::DataEnd, 8, response);
  data.DropUnstarted();
  EXPECT_FALSE(data.Pending());
  EXPECT_EQ(data.Unsent(), 0u);
  EXPECT_EQ(SendWhileTaken(data, pair.out.get()), 0u);
  EXPECT_EQ(pair.Drain(), "");
}

}  // namespace
}  // namespace orbel
