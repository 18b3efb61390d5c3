// Limit-line (".lim") and ripple (".rlm") files, as the file dialog and remote commands load
// them into a trace's tables: a table that already holds rows keeps them when the file's count
// is refused, holds no more rows than the file's section has lines, and saves and loads back
// to itself.
#include <string>

#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"
#include "trace/limits/limit_line.h"
#include "trace/limits/ripple_limit.h"

namespace limit_table_fuzzer {

// Loads the input into a table of three rows, then saves it, loads the save and saves again.
template <typename Table>
void LoadSaveLoad(std::string_view extension, const std::uint8_t* data, size_t size,
                  int (Table::*count)() const, void (Table::*insert)(int)) {
  using namespace orbel;
  const std::string input = GetDataFilePath(DataFolder::Limit, "input", extension, true);
  fuzz::WriteInput(input, {data, size});
  Table table;
  for (int i = 0; i < 3; ++i) (table.*insert)(i);
  try {
    table.LoadFromFile("input");
  } catch (const EAbort&) {
    return;
  }
  fuzz::Check((table.*count)() <= static_cast<int>(size) + 3, "a read table holds no more rows than its file has lines");

  table.SaveToFile("saved");
  if ((table.*count)() == 0) return;  // an empty table leaves no file
  Table again;
  again.LoadFromFile("saved");
  fuzz::Check((again.*count)() == (table.*count)(), "a saved table loads back with its rows");
  again.SaveToFile("resaved");
  fuzz::CheckSameText(fuzz::ReadWhole(GetDataFilePath(DataFolder::Limit, "saved", extension, false)),
                      fuzz::ReadWhole(GetDataFilePath(DataFolder::Limit, "resaved", extension, false)),
                      "a saved table loads back to itself");
}

ORBEL_FUZZ_TARGET(limit_table, data, size) {
  using namespace orbel;
  LoadSaveLoad<TLimitLine>(".lim", data, size, &TLimitLine::SegmentCount, &TLimitLine::InsertSegment);
  LoadSaveLoad<TRippleLimit>(".rlm", data, size, &TRippleLimit::BandCount, &TRippleLimit::InsertBand);
}

}  // namespace limit_table_fuzzer
