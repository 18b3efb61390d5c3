// The module type table: per-type figures, the states that show a standard at a port, the
// characterization's block indices, and the answers of a code outside the table.
#include <gtest/gtest.h>

#include "vovizor/modules/module_types.h"

namespace orbel::test {
namespace {

TEST(ModuleTypes, FiguresOfATypeAndOfACodeOutsideTheTable) {
  EXPECT_EQ(ModuleTypeName(1), "ACM9200T");
  EXPECT_EQ(ModuleTypeName(16), "ICM2316.1");
  EXPECT_EQ(ModulePortCount(5), 4);
  EXPECT_EQ(ModuleSettleTime(1), 2000);
  std::uint32_t size = 0;
  // Type 1's factory area starts behind the 128 identity bytes and ends at 400000, so its size is
  // the difference, 399872.
  EXPECT_EQ(CharacterizationArea(1, 0, size), 128u);
  EXPECT_EQ(size, 400000u - 128);
  // The user areas lie back to back from 0xE0000: number 3 skips two areas of 349524 bytes.
  EXPECT_EQ(CharacterizationArea(17, 3, size), 0xE0000u + 2 * 349524u);
  EXPECT_EQ(size, 349524u);
  // Number 4 is past the last user characterization. size still holds 349524 from the call before,
  // so the zero shows that it is overwritten.
  EXPECT_EQ(CharacterizationArea(1, 4, size), 0u);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(OnePortKindCount(1), 5);
  EXPECT_EQ(OnePortKindCount(0), 3);
  for (int code : {-1, 20, 0xFFFF}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(ModuleTypeName(code), "");
    EXPECT_EQ(ModulePortCount(code), 4);
    EXPECT_EQ(ModuleImageSize(code), 0u);
    EXPECT_EQ(CharacterizationAddress(code, 0), 0u);
    EXPECT_EQ(ModuleSettleTime(code), DefaultSettleTime());
    EXPECT_EQ(BackupBlockCount(code), 0);
    // -1 means no block, because 0 is a real index, that of the short at the first port.
    EXPECT_EQ(CheckBlock(code), -1);
    for (int state = 0; state < kSwitchStateCount; ++state) EXPECT_FALSE(IsSwitchStateValid(code, state));
  }
  EXPECT_EQ(BackupBlockCount(3), 63);
  EXPECT_EQ(BackupBlockCount(4), 60);
  EXPECT_EQ(BackupBlockCount(16), 30);
  EXPECT_EQ(BackupBlockAddress(0, 8), 0x100000u);
  EXPECT_EQ(BackupBlockAddress(16, 8), 0x80000u);
}

TEST(ModuleTypes, StatesThatShowAStandardAtAPort) {
  struct Row {
    int type, port, load, open2, load2;
  };
  // A standard's state can differ by port: type 3 has its load at state 4 on port 0 and at 5 on
  // port 1.
  const Row rows[] = {{0, 0, 2, 8, 7},   {3, 0, 4, 16, 7},  {3, 1, 5, 17, 7}, {17, 1, 5, 19, 7},
                      {18, 0, 21, 8, 24}, {18, 1, 20, 8, 25}, {12, 1, 5, 8, 7}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.type << "/" << r.port);
    EXPECT_EQ(ShortStateForPort(r.type, r.port), 0);
    EXPECT_EQ(OpenStateForPort(r.type, r.port), 1);
    EXPECT_EQ(LoadStateForPort(r.type, r.port), r.load);
    EXPECT_EQ(Open2StateForPort(r.type, r.port), r.open2);
    EXPECT_EQ(Load2StateForPort(r.type, r.port), r.load2);
    EXPECT_TRUE(IsSwitchStateValid(r.type, r.load));
  }
  EXPECT_EQ(SwitchStateWords(17).first, 4097);
  EXPECT_EQ(SwitchStateWords(99).first, 32) << "clamped to 25";
  EXPECT_EQ(ThruStateOfPairMask(16), 3);
  EXPECT_EQ(ThruStateOfPairMask(512), 15);
  // 17 joins port bit 1 with pair bit 16, so it names no single pair and gets 0.
  EXPECT_EQ(ThruStateOfPairMask(17), 0);
  EXPECT_EQ(PortOfMask(8), 3);
  EXPECT_EQ(PortOfMask(3), 0);
  // The pair bits run from 16 to 512, above the four port bits, so 256, four places above 16, is
  // index 4.
  EXPECT_EQ(PairIndexOfMask(256), 4);
}

TEST(ModuleTypes, BlockIndicesOfACharacterization) {
  struct Row {
    int type, mask, kind, block;
  };
  // Type 5's rows fit a stride of five blocks a port: port index 2 has its load at 2 * 5 + 2 = 12.
  // Kind 5 is refused for type 1, whose five kinds are 0 to 4.
  const Row rows[] = {
      {1, 1, kKindShort, 0},  {1, 2, kKindLoad, 5},   {1, 2, kKindLoad2, 15}, {1, 1, kKindOpen2, 16},
      {3, 1, kKindLoad2, 16}, {0, 1, kKindLoad2, -1}, {0, 4, kKindShort, -1}, {5, 8, kKindOpen2, 18},
      {5, 4, kKindLoad, 12},  {4, 1, kKindOpen2, -1}, {5, 1, kKindLoad2, -1}, {1, 1, 5, -1},
  };
  for (const Row& r : rows)
    EXPECT_EQ(OnePortBlock(r.type, r.mask, r.kind), r.block) << r.type << "/" << r.mask << "/" << r.kind;
  EXPECT_EQ(ThruBlock(1, 16), 6);
  EXPECT_EQ(ThruBlock(1, 32), -1);
  EXPECT_EQ(ThruBlock(5, 16), 20);
  // A pair takes four blocks from 20 on, so the pair of bit 512, index 5, starts at 20 + 5 * 4 =
  // 40.
  EXPECT_EQ(ThruBlock(5, 512), 40);
  EXPECT_EQ(ThruBlock(5, 48), -1);
  EXPECT_EQ(CheckBlock(1), 10);
  EXPECT_EQ(CheckBlock(8), 44);
  EXPECT_EQ(CheckBlock(16), -1);
}

}  // namespace
}  // namespace orbel::test
