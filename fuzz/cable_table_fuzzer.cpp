// Cable table files, as the file dialog loads them into a filled table: a file that can't be
// read changes nothing, every value that loads lies in its range, and a loaded table saves as
// a file that loads to the same table.
#include <filesystem>

#include "foundation/abort.h"
#include "fuzz_support.h"
#include "model/cable_table.h"

namespace cable_table_fuzzer {

bool InRange(const orbel::TCableTable& t) {
  for (int i = 0; i < t.Count(); ++i) {
    const orbel::CableEntry e = t.Entry(i);
    if (!(e.velocityFactor >= 0 && e.velocityFactor <= 1)) return false;
    if (!(e.loss >= 0 && e.loss <= orbel::kCableLossMax)) return false;
    if (!(e.lossFrequency >= 0 && e.lossFrequency <= orbel::kCableFrequencyMax)) return false;
  }
  return true;
}

ORBEL_FUZZ_TARGET(cable_table, data, size) {
  using namespace orbel;
  const std::filesystem::path folder = fuzz::DataRoot() / "cables";
  std::filesystem::remove_all(folder);
  const auto path = fuzz::WriteInput(folder / "input.dat", {data, size});

  TCableTable table;  // the built-in entries
  const int before = table.Count();
  try {
    table.LoadFromFile(path);
  } catch (const EAbort&) {
    fuzz::Check(table.Count() == before, "a refused file leaves the table as it was");
    return;
  }
  fuzz::Check(InRange(table), "every loaded value lies in its range");

  const auto saved = folder / "saved.dat";
  table.SaveToFile(saved);
  TCableTable again;
  again.LoadFromFile(saved);
  fuzz::Check(again.Count() == table.Count(), "a saved table loads with its entries");
  const auto resaved = folder / "resaved.dat";
  again.SaveToFile(resaved);
  fuzz::Check(fuzz::ReadWhole(saved) == fuzz::ReadWhole(resaved), "a saved cable table loads to the same table");
}

}  // namespace cable_table_fuzzer
