// The kept memory of a large response: taken by the next large response (what it wrote before
// stays), left alone by small ones, one kept at a time, and freed once unused for a while.
#include "scpi/servers/kept_response_memory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/poll_event_loop.h"
#include "scpi/parser/response_buffer.h"
#include "scpi/servers/server_bounds.h"

namespace orbel {
namespace {

constexpr std::size_t kLarge = 2 * kKeptBufferBytes;

struct Response {
  explicit Response(KeptResponseMemory& kept) { buffer.KeepMemoryIn(&kept); }
  std::vector<int> errors;
  ScpiResponseBuffer buffer{[this](int e) { errors.push_back(e); }};
};

ResponseBytes MemoryOf(std::size_t bytes) {
  ResponseBytes memory;
  memory.Reserve(bytes);
  return memory;
}

class KeptResponseMemoryTest : public ::testing::Test {
protected:
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  KeptResponseMemory kept{loop};
};

TEST_F(KeptResponseMemoryTest, TheNextLargeResponseTakesItAndKeepsWhatItHadWritten) {
  {
    Response first(kept);
    first.buffer.WriteText(std::string(kLarge, 'a'));
  }
  const std::size_t keptBytes = kept.KeptBytes();
  ASSERT_GE(keptBytes, kLarge);

  // Small answers grow memory of their own.
  {
    Response small(kept);
    small.buffer.WriteInt(1);
    EXPECT_EQ(kept.KeptBytes(), keptBytes);
  }

  Response second(kept);
  second.buffer.WriteInt(7);
  second.buffer.WriteText(std::string(kLarge - 10, 'b'));
  second.buffer.AppendLineFeed();
  EXPECT_EQ(second.buffer.MemoryBytes(), keptBytes);
  EXPECT_EQ(kept.KeptBytes(), 0u);
  EXPECT_EQ(second.buffer.Text(), "7;" + std::string(kLarge - 10, 'b') + "\n");
  EXPECT_TRUE(second.errors.empty());

  // A response larger than what is kept grows its own and leaves the kept memory alone.
  kept.Give(MemoryOf(kLarge));
  Response larger(kept);
  larger.buffer.WriteText(std::string(kLarge + 1, 'c'));
  EXPECT_EQ(larger.buffer.Text().size(), kLarge + 1);
  EXPECT_EQ(kept.KeptBytes(), kLarge);
}

TEST_F(KeptResponseMemoryTest, OnlyTheLargestLargeMemoryIsKept) {
  const struct {
    const char* name;
    std::vector<std::size_t> given;
    std::size_t kept;
  } cases[] = {
      {"small memory is freed", {kKeptBufferBytes}, 0},
      {"the larger replaces", {kLarge, kLarge + 4096}, kLarge + 4096},
      {"a smaller one is freed", {kLarge + 4096, kLarge}, kLarge + 4096},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeptResponseMemory memory(loop);
    for (std::size_t bytes : c.given) memory.Give(MemoryOf(bytes));
    EXPECT_EQ(memory.KeptBytes(), c.kept);
  }
}

TEST_F(KeptResponseMemoryTest, UnusedForAWhileItIsFreed) {
  const auto pass = [&](platform::Duration d) {
    loop.advanceClock(d);
    loop.processEvents(platform::Duration::zero());
  };
  kept.Give(MemoryOf(kLarge));
  pass(kKeepResponseMemoryFor / 2);
  // Each large response that ends starts the time again.
  kept.Give(MemoryOf(kLarge));
  pass(kKeepResponseMemoryFor / 2 + std::chrono::seconds(1));
  EXPECT_EQ(kept.KeptBytes(), kLarge);
  pass(kKeepResponseMemoryFor / 2);
  EXPECT_EQ(kept.KeptBytes(), 0u);

  // Taken, then given back: the time runs from the return.
  kept.Give(MemoryOf(kLarge));
  pass(kKeepResponseMemoryFor - std::chrono::seconds(1));
  std::optional<ResponseBytes> taken = kept.Take(kLarge);
  ASSERT_TRUE(taken);
  pass(std::chrono::seconds(2));
  kept.Give(std::move(*taken));
  pass(kKeepResponseMemoryFor - std::chrono::seconds(1));
  EXPECT_EQ(kept.KeptBytes(), kLarge);
}

}  // namespace
}  // namespace orbel
