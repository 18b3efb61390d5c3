// The ".lim" and ".rlm" files of tables whose rows take the awkward values a user may enter
// (many digits, the smallest and largest magnitudes, a type code the test does not know, a row
// at zero), as an earlier build of this program wrote them (tests/trace/fixtures/). Today's
// code must save the same tables to the same bytes and load each file back to the same bytes.
// Work that changes a file on purpose writes the new expected files with
// ORBEL_WRITE_TABLE_FIXTURES=<folder> and reviews their diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "trace/limit_tables.h"
#include "support/temp_dir.h"

namespace orbel {
namespace {

const std::string kFixtures = std::string(ORBEL_SOURCE_DIR) + "/tests/trace/fixtures/";

void FillLimit(TLimitLine& line) {
  test::FillLimitLine(line, {{kSegmentMax, 1.234567891234e9, 2.5e9, -1.25, 3},
                             {kSegmentSingle, 2e9, 2e9, 0, 0},
                             {7, 1, 2, 1e-300, -1e18},
                             {kSegmentOff, 0, 0, 0, 0},
                             {kSegmentMin, 123.456789e6, 9e10, 0.1 + 0.2, -7.000000000000001}});
}

void FillRipple(TRippleLimit& ripple) {
  test::FillRipple(ripple, {{kRippleBandOn, 1.2345678e9, 1.4e9, 0.5},
                            {kRippleBandOff, 0, 0, 0},
                            {kRippleBandOn, 3e5, 2e10, 1e-300},
                            {5, 7e9, 7e9, 123456.789}});
}

struct TableFile {
  const char* file;  // in the Limit data folder and among the fixtures
  std::function<void()> saveFilled;
  std::function<void()> loadAndSave;  // onto a table of other rows
};

const TableFile kFiles[] = {
    {"limit_table.lim",
     [] {
       TLimitLine line;
       FillLimit(line);
       line.SaveToFile("limit_table");
     },
     [] {
       TLimitLine line;
       test::FillLimitLine(line, {{kSegmentSingle, 9, 9, 9, 9}});
       line.LoadFromFile("limit_table");
       line.SaveToFile("limit_table");
     }},
    {"ripple_table.rlm",
     [] {
       TRippleLimit ripple;
       FillRipple(ripple);
       ripple.SaveToFile("ripple_table");
     },
     [] {
       TRippleLimit ripple;
       test::FillRipple(ripple, {{kRippleBandOn, 9, 9, 9}, {kRippleBandOn, 9, 9, 9}});
       ripple.LoadFromFile("ripple_table");
       ripple.SaveToFile("ripple_table");
     }},
};

TEST(TableFilesFixture, TheSameTablesSaveTheStoredBytes) {
  for (const TableFile& f : kFiles) {
    SCOPED_TRACE(f.file);
    f.saveFilled();
    const std::string saved = test::readFile(test::LimitFolderFile(f.file));
    if (const char* out = std::getenv("ORBEL_WRITE_TABLE_FIXTURES")) test::writeFile(std::string(out) + "/" + f.file, saved);
    const std::string stored = test::readFile(kFixtures + f.file);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(saved, stored);
  }
}

TEST(TableFilesFixture, LoadAndSaveBackByteForByte) {
  for (const TableFile& f : kFiles) {
    SCOPED_TRACE(f.file);
    const std::string stored = test::readFile(kFixtures + f.file);
    ASSERT_FALSE(stored.empty());
    test::writeFile(test::LimitFolderFile(f.file), stored);
    f.loadAndSave();
    EXPECT_EQ(test::readFile(test::LimitFolderFile(f.file)), stored);
  }
}

}  // namespace
}  // namespace orbel
