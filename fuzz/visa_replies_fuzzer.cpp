// What an instrument answers, as the driver library's VISA client reads it: the input's first
// byte picks the transport (even: HiSLIP, odd: SOCKET), the rest is what the instrument sends
// on the synchronous channel (or the socket) before it stops sending. The client asks a row of
// queries, each read with another of the formats the driver uses (or a block into a sink),
// into buffers of exactly their size; every read stays within its count, whatever the headers announce, and ends
// within its time-out.
#include <sys/socket.h>

#include <memory>
#include <optional>

#include "fuzz_support.h"
#include "platform/tcp_socket.h"
#include "platform/visa/visa_connection.h"
#include "platform/visa/visa_session.h"

namespace visa_replies_fuzzer {

using namespace orbel;

struct Pair {
  platform::UniqueFd ours, theirs;
  Pair() {
    int fds[2];
    fuzz::Check(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0, "a socket pair can be made");
    ours = platform::UniqueFd(fds[0]);
    theirs = platform::UniqueFd(fds[1]);
    platform::setNonBlocking(fds[0]);
    platform::setNonBlocking(fds[1]);
  }
};

// A block's sink that asks for at most `room` bytes and counts what it is handed.
struct CountingSink final : platform::visa::BlockSink {
  std::size_t room = 40;
  std::size_t handed = 0;
  std::size_t Begin(std::optional<std::uint64_t>) override { return room; }
  void Piece(const char*, std::size_t count) override { handed += count; }
};

}  // namespace visa_replies_fuzzer

ORBEL_FUZZ_TARGET(visa_replies, data, size) {
  using namespace orbel;
  using visa_replies_fuzzer::Pair;
  namespace visa = platform::visa;
  if (size == 0) return;
  const bool socket = data[0] & 1;
  Pair sync, async;
  // What does not fit the socket's buffer is dropped; then the instrument stops sending.
  platform::sendSome(sync.theirs.get(), data + 1, size - 1);
  ::shutdown(sync.theirs.get(), SHUT_WR);
  auto connection = socket ? visa::SocketConnectionOn(std::move(sync.ours))
                           : visa::HislipConnectionOn(std::move(sync.ours), std::move(async.ours), 1 << 20);
  visa::VisaSession session(std::move(connection));
  session.SetAttribute(visa::VI_ATTR_TMO_VALUE, 200);

  long number = 0;
  const auto text = std::make_unique<char[]>(257);
  session.Queryf(":SYST:ERR?\n", "%ld,\"%256[^\"]", &number, text.get());

  visa::ViInt32 bytes = 64;
  const auto block = std::make_unique<unsigned char[]>(64);
  if (session.Queryf("B?\n", "%#b", &bytes, block.get()) == visa::VI_SUCCESS)
    fuzz::Check(bytes >= 0 && bytes <= 64, "a block read stores at most its count");

  visa_replies_fuzzer::CountingSink sink;
  std::size_t taken = 0;
  const bool whole = session.QueryBlock("F?\n", sink, taken) == visa::VI_SUCCESS;
  fuzz::Check(sink.handed <= sink.room, "a block read into a sink gets at most what it asked for");
  fuzz::Check(!whole || sink.handed == taken, "a block read tells what its sink got");

  visa::ViInt32 count = 8;
  const auto reals = std::make_unique<double[]>(8);
  if (session.Queryf("L?\n", "%,#lf", &count, reals.get()) == visa::VI_SUCCESS)
    fuzz::Check(count >= 0 && count <= 8, "a list read stores at most its count");

  const auto line = std::make_unique<char[]>(256);
  session.Queryf("*IDN?\n", "%255[^\n]", line.get());
  int ready = 0;
  session.Queryf(":SYSTem:READy?\n", "%d%*t", &ready);
  short result = 0;
  session.Queryf("*TST?\n", "%hd", &result);
  double real = 0;
  session.Scanf("%le", &real);

  const auto raw = std::make_unique<char[]>(16);
  visa::ViUInt32 got = 0;
  session.Read(raw.get(), 16, &got);
  fuzz::Check(got <= 16, "a read stores at most its count");
  session.Close();
}
