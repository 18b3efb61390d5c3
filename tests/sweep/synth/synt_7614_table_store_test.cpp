/*
 * Checks the three ways a model's tables are filled: from blocks in a memory image, from text
 * files and from a single constant. Each source replaces a whole table, or returns false and
 * leaves the old one in place. Block tests place one block where its table is looked for and read
 * the model back through its tables or code getters.
 */
#include "sweep/synth/synt_7614_table_store.h"

#include "support/sweep/family23_blocks.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace orbel {
namespace synt_7614_table_store_test {

constexpr std::uint32_t kMemorySize = 16384;

TSynthHardware Hardware() {
  TSynthHardware h;
  h.IfFrequency = 109.75e6;
  h.HardwareRevision = 2;
  h.ModelType = 52;
  return h;
}

using test::Family23Block;
using TRow = test::TFamily23Row;

// A block is found by its distance from the end of the memory. The rest is 0xFF, so no other table
// finds a valid block. The block must not be longer than its distance, or the copy would run past
// the end of the vector.
TMemoryImage ImageWith(T7614Table table, const std::vector<std::uint8_t>& block) {
  std::vector<std::uint8_t> memory(kMemorySize, 0xFF);
  std::copy(block.begin(), block.end(), memory.begin() + (kMemorySize - Synt7614BlockDistance(table)));
  return TMemoryImage(std::move(memory));
}

TEST(Synt7614TableStore, GoodBlocksReplaceTheTablesInEepromOrder) {
  TSynt7614 model(Hardware());
  // The arguments are the version, the row count and the rows. Frequencies in the block are in MHz
  // and become Hz in the table, so 20000 turns into 20e9.
  TMemoryImage power = ImageWith(T7614Table::RfPower, Family23Block(3, 2, {{10, 20}, {20000, 40}}));
  ASSERT_TRUE(RefillSynt7614Table(model, T7614Table::RfPower, power, kMemorySize));
  EXPECT_EQ(model.RfPowerTable(), (TFrequencyTable{{10e6, 20}, {20e9, 40}}));

  // The ALC block has version 1 instead of 3, and its rows pack two codes into one number: code A
  // in the low byte and code B in the next.
  TMemoryImage alc = ImageWith(T7614Table::RfAlc, Family23Block(1, 1, {{1000, 200 | (100 << 8)}}));
  ASSERT_TRUE(RefillSynt7614Table(model, T7614Table::RfAlc, alc, kMemorySize));
  EXPECT_EQ(model.GetRfAlcCodeA(30e9), 200);
  EXPECT_EQ(model.GetRfAlcCodeB(30e9), 100);
  // Only the ALC block is in this image: the other three keep what they hold.
  const TFrequencyTable loDac = model.LoDacTable;
  // The result is the number of tables replaced, and a missing block does not stop the others.
  EXPECT_EQ(RefillSynt7614Tables(model, alc, kMemorySize), 1);
  EXPECT_EQ(model.LoDacTable, loDac);
}

TEST(Synt7614TableStore, BadBlocksLeaveTheTableAsItWas) {
  std::vector<std::uint8_t> damagedRows = Family23Block(3, 2, {{10, 20}, {20, 30}});
  // Byte 12 lies in the rows, so the header still checks out and the damage has to be found in the
  // data behind it.
  damagedRows[12] ^= 0x01;
  std::vector<std::uint8_t> damagedHeader = Family23Block(3, 1, {{10, 20}});
  damagedHeader[2] ^= 0x02;  // the count, under the header's checksum
  // These rows match their count of 169, so the block has to fail for its size. The case with a
  // count of 168 and a single row has to fail for the rows it lacks.
  std::vector<TRow> many(169, TRow{10, 1});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> block;
  };
  for (const Case& c : {Case{"version 2", Family23Block(2, 1, {{10, 20}})},
                        Case{"169 rows", Family23Block(3, 169, many)}, Case{"no rows", Family23Block(3, 0, {})},
                        Case{"damaged rows", damagedRows}, Case{"damaged header", damagedHeader},
                        Case{"count beyond the rows", Family23Block(3, 168, {{10, 20}})}}) {
    // A new model per case, so that a table wrongly replaced by one bad block cannot hide the next
    // failure.
    TSynt7614 model(Hardware());
    const TFrequencyTable before = model.LoPowerTable();
    TMemoryImage image = ImageWith(T7614Table::LoPower, c.block);
    EXPECT_FALSE(RefillSynt7614Table(model, T7614Table::LoPower, image, kMemorySize)) << c.what;
    EXPECT_EQ(model.LoPowerTable(), before) << c.what;
  }
  // A memory smaller than the block's distance has no block.
  TSynt7614 model(Hardware());
  TMemoryImage tiny(std::vector<std::uint8_t>(16, 0));
  EXPECT_FALSE(RefillSynt7614Table(model, T7614Table::RfPower, tiny, 4096));
}

TEST(Synt7614TableStore, TableFilesTakeTwoOrThreeNumbersPerLine) {
  test::TempDir dir;
  TSynt7614 model(Hardware());
  // The byte order mark is a literal of its own because a hex escape takes in all hex digits that
  // follow, and "1e9" would be swallowed by it. The lines then cover a comment, an empty line, a
  // decimal comma with tab and carriage return, and a frequency that is not a number.
  const auto power = test::writeFile(dir / Synt7614TableFileName(T7614Table::RfPower),
                                     "\xEF\xBB\xBF" "1e9 20\n"
                                     "! a comment 5 6\n"
                                     "\n"
                                     "  7,5e9\t31  \r\n"
                                     "8e9 1 2\n"
                                     "9e9 25 trailing words\n"
                                     "3e9 12x 7\n"  // reading stops inside "12x": two numbers
                                     "nan 4\n");
  ASSERT_TRUE(LoadSynt7614TableFile(model, T7614Table::RfPower, power));
  // A power row needs exactly two numbers, so "8e9 1 2" is dropped. The rows stay in file order,
  // with 9 GHz before 3 GHz, and are not sorted.
  EXPECT_EQ(model.RfPowerTable(), (TFrequencyTable{{1e9, 20}, {7.5e9, 31}, {9e9, 25}, {3e9, 12}}));

  const auto alc = test::writeFile(dir / Synt7614TableFileName(T7614Table::RfAlc), "1e9 200 100\n2e9 1\n");
  ASSERT_TRUE(LoadSynt7614TableFile(model, T7614Table::RfAlc, alc));
  // The ALC table needs three numbers per row, so the second row with two is left out.
  EXPECT_EQ(model.RfAlcTable, (TFrequencyTableEx{{1e9, 200, 100}}));

  // A missing file and a huge one change nothing.
  const TFrequencyTable loDac = model.LoDacTable;
  EXPECT_FALSE(LoadSynt7614TableFile(model, T7614Table::LoDac, dir / "missing.dat"));
  const auto huge = test::writeFile(dir / "huge.dat", "1e9 2\n");
  // The first row is a good one, so it has to be the size of 64 MiB that makes loading fail.
  std::filesystem::resize_file(huge, 64u * 1024 * 1024);
  EXPECT_FALSE(LoadSynt7614TableFile(model, T7614Table::LoDac, huge));
  EXPECT_EQ(model.LoDacTable, loDac);
  // A file without usable lines empties the table.
  const auto empty = test::writeFile(dir / "empty.dat", "! nothing\n1 2 3\n");
  // Having no usable rows is not an error: the call returns true and the old table is lost, unlike
  // with a missing file.
  EXPECT_TRUE(LoadSynt7614TableFile(model, T7614Table::LoDac, empty));
  EXPECT_TRUE(model.LoDacTable.empty());
}

TEST(Synt7614TableStore, ServiceCommandsSetOneConstantRow) {
  TSynt7614 model(Hardware());
  // Code A comes before code B here. The one row lies at 0 Hz, and with no neighbour to lead to it
  // holds for all frequencies.
  SetSynt7614TableConstant(model, T7614Table::RfAlc, 200, 100);
  for (double f : {0.0, 1e6, 44e9}) {
    EXPECT_EQ(model.GetRfAlcCodeA(f), 200);
    EXPECT_EQ(model.GetRfAlcCodeB(f), 100);
  }
  SetSynt7614TableConstant(model, T7614Table::LoPower, 12);
  EXPECT_EQ(model.LoPowerTable(), (TFrequencyTable{{0, 12}}));
}

}  // namespace synt_7614_table_store_test
}  // namespace orbel
