#include "sweep/factory/instrument_memory.h"

#include "foundation/files/crc32.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <vector>

namespace orbel {
namespace {

// A module whose three memories are byte arrays; it logs every request as (request, value,
// index, length).
class TFakeChannel final : public TControlChannel {
public:
  struct TRequest {
    int Request, Value, Index, Length;
    bool operator==(const TRequest&) const = default;
  };
  TFakeChannel() : main(1 << 20), paged(0x10000), selected(0x1000000) {}

  bool Available() const override { return available; }
  int ControlIn(std::uint8_t rq, std::uint16_t v, std::uint16_t i, std::span<std::uint8_t> d) override {
    log.push_back({rq, v, i, static_cast<int>(d.size())});
    std::vector<std::uint8_t>* m = nullptr;
    std::size_t a = 0;
    if (rq == 3) m = &main, a = v | std::size_t{i} << 16;
    if (rq == 13) m = &paged, a = v;
    if (rq == 18) m = &selected, a = v | std::size_t{i & 0xFFu} << 16;
    if (!m || a + d.size() > m->size() || failReads) return 0;
    std::copy_n(m->begin() + static_cast<std::ptrdiff_t>(a), d.size(), d.begin());
    return static_cast<int>(d.size());
  }
  void ControlOut(std::uint8_t rq, std::uint16_t v, std::uint16_t i, std::span<const std::uint8_t> d) override {
    log.push_back({rq, v, i, static_cast<int>(d.size())});
    std::vector<std::uint8_t>* m = nullptr;
    std::size_t a = 0;
    if (rq == 5 && unlocked) m = &main, a = v | std::size_t{i} << 16;
    if (rq == 14) m = &paged, a = v;
    if (rq == 19) m = &selected, a = v | std::size_t{i & 0xFFu} << 16;
    unlocked = rq == 11;
    if (!m || a + d.size() > m->size() || dropWrites) return;
    std::copy(d.begin(), d.end(), m->begin() + static_cast<std::ptrdiff_t>(a));
  }

  std::vector<std::uint8_t> main, paged, selected;
  std::vector<TRequest> log;
  bool available = true, unlocked = false, failReads = false, dropWrites = false;
};

std::vector<std::uint8_t> Bytes(std::size_t n, std::uint8_t first = 1) {
  std::vector<std::uint8_t> v(n);
  std::iota(v.begin(), v.end(), first);
  return v;
}

void PutBlock(std::vector<std::uint8_t>& m, std::size_t at, const std::vector<std::uint8_t>& data) {
  std::copy(data.begin(), data.end(), m.begin() + static_cast<std::ptrdiff_t>(at));
  const std::uint32_t crc = CalcCrc32(0, data.data(), static_cast<std::uint32_t>(data.size()));
  for (int i = 0; i < 4; ++i) m[at + data.size() + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
}

TEST(InstrumentMemory, PiecesEndAtPageBoundaries) {
  EXPECT_EQ(MemoryPieceLength(3000, 4096, 4096), 1096u);
  EXPECT_EQ(MemoryPieceLength(4096, 5000, 4096), 4096u);
  EXPECT_EQ(MemoryPieceLength(200, 254, 256), 56u);
  EXPECT_EQ(MemoryPieceLength(0xFFFFFF00u, 0x1000, 4096), 0x100u);
}

TEST(InstrumentMemory, ProtectedReadOfTheWorkedExample) {
  TFakeChannel c;
  const auto data = Bytes(5000);
  PutBlock(c.main, 3000, data);
  TInstrumentMemory m(c);
  std::vector<std::uint8_t> out(5000);
  std::uint32_t address = 3000;
  ASSERT_TRUE(m.ReadDeviceMemory(address, out));
  EXPECT_EQ(out, data);
  EXPECT_EQ(address, 8004u);
  using R = TFakeChannel::TRequest;
  EXPECT_EQ(c.log, (std::vector<R>{{3, 3000, 0, 1096}, {3, 4096, 0, 3000}, {3, 7096, 0, 904}, {3, 8000, 0, 4}}));

  // A wrong checksum gives false; so does a block of length 0, which reads nothing.
  c.main[8000] ^= 1;
  address = 3000;
  EXPECT_FALSE(m.ReadDeviceMemory(address, out));
  c.log.clear();
  EXPECT_FALSE(m.ReadDeviceMemory(address, std::span<std::uint8_t>()));
  EXPECT_TRUE(c.log.empty());
}

TEST(InstrumentMemory, WrittenBlocksReadBackAndAdvanceTheAddress) {
  TFakeChannel c;
  TInstrumentMemory m(c);
  const auto data = Bytes(6000, 7);
  std::uint32_t address = 4000;
  ASSERT_TRUE(m.WriteDeviceMemory(address, data));
  EXPECT_EQ(address, 4000u + 6000 + 4);
  // Every write piece was unlocked just before it.
  for (std::size_t k = 0; k < c.log.size(); ++k)
    if (c.log[k].Request == 5) {
      EXPECT_EQ(c.log[k - 1].Request, 11);
    }

  std::uint16_t paged = 200;
  c.log.clear();
  ASSERT_TRUE(m.WritePagedMemory(2, paged, Bytes(250)));
  EXPECT_EQ(paged, 454);
  using R = TFakeChannel::TRequest;
  EXPECT_EQ(c.log[0], (R{14, 200, 2, 56}));
  EXPECT_EQ(c.log[1], (R{14, 256, 2, 198}));

  std::uint32_t selected = 0x12FFF0;
  ASSERT_TRUE(m.WriteSelectedMemory(3, selected, Bytes(100)));
  EXPECT_EQ(selected, 0x12FFF0u + 104);
  std::vector<std::uint8_t> back(100);
  selected = 0x12FFF0;
  ASSERT_TRUE(m.ReadSelectedMemory(3, selected, back));
  EXPECT_EQ(back, Bytes(100));

  // A module that takes nothing fails the read-back, also for the selected form.
  c.dropWrites = true;
  address = 0x20000;
  EXPECT_FALSE(m.WriteDeviceMemory(address, data));
  selected = 0x200000;
  EXPECT_FALSE(m.WriteSelectedMemory(1, selected, Bytes(8)));
}

TEST(InstrumentMemory, TransfersPastTheirAddressSpaceAreRefused) {
  TFakeChannel c;
  TInstrumentMemory m(c);
  std::vector<std::uint8_t> buf(16);
  struct TCase {
    const char* Name;
    std::function<bool()> Run;
  };
  const std::vector<TCase> cases = {
      {"paged block and CRC past 65535", [&] { std::uint16_t a = 0xFFF0; return m.ReadPagedMemory(0, a, buf); }},
      {"paged write past 65535", [&] { std::uint16_t a = 0xFFF0; return m.WritePagedMemory(0, a, buf); }},
      {"selected past 2^24", [&] { std::uint32_t a = 0xFFFFF0; return m.ReadSelectedMemory(1, a, buf); }},
      {"selected write past 2^24", [&] { std::uint32_t a = 0xFFFFF0; return m.WriteSelectedMemory(1, a, buf); }},
      {"raw read past 2^24", [&] { return m.ReadMemoryRaw(1, 0xFFFFF8, buf); }},
      {"main memory past 2^32", [&] { std::uint32_t a = 0xFFFFFFF0u; return m.ReadDeviceMemory(a, buf); }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    c.log.clear();
    EXPECT_FALSE(k.Run());
    EXPECT_TRUE(c.log.empty());
  }
  m.WriteMemoryRaw(1, 0xFFFFF8, buf);
  EXPECT_TRUE(c.log.empty());
  // A block that ends exactly at the end of the paged space fits.
  std::uint16_t a = 0x10000 - 20;
  EXPECT_TRUE(m.WritePagedMemory(0, a, buf));
}

TEST(InstrumentMemory, NothingWithoutALinkAndShortReadsStop) {
  TFakeChannel c;
  TInstrumentMemory m(c);
  std::vector<std::uint8_t> buf(5000);
  c.available = false;
  std::uint32_t a = 0;
  EXPECT_FALSE(m.ReadDeviceMemory(a, buf));
  EXPECT_EQ(m.ReadMemoryBlock(0, buf), 0);
  EXPECT_TRUE(c.log.empty());
  c.available = true;
  c.failReads = true;
  EXPECT_EQ(m.ReadMemoryBlock(0, buf), 0);
  EXPECT_EQ(c.log.size(), 1u);  // stopped at the first short piece
  EXPECT_FALSE(m.ReadMemoryRaw(0, 0, buf));
}

}  // namespace
}  // namespace orbel
