// Loss compensation tables (".lct") into a table that already holds points: a refused file
// changes nothing, a read table has at most the points a sweep can have, and it saves and
// loads back to itself.
#include <filesystem>
#include <vector>

#include "calkit/data/loss_compen.h"
#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"
#include "settings_probe.h"

ORBEL_FUZZ_TARGET(loss_table, data, size) {
  using namespace orbel;
  std::filesystem::create_directories(fuzz::DataRoot() / "probe");
  fuzz::WriteInput(GetDataFilePath(DataFolder::LossCompensation, "input", ".lct", true), {data, size});

  TLossCompen table;
  table.Frequencies = {1e9, 2e9};
  table.Losses = {0.5, 1.25};
  try {
    table.LoadFromFile("input");
  } catch (const EAbort&) {
    fuzz::Check(table.Frequencies == std::vector<double>{1e9, 2e9} && table.Losses == std::vector<double>{0.5, 1.25},
                "a refused loss table changes nothing");
    return;
  }
  fuzz::Check(table.Frequencies.size() == table.Losses.size(), "every point has its frequency and loss");
  fuzz::Check(table.Count() <= kMaxLossCompenPoints, "a table has at most the points of a sweep");

  const auto probe = fuzz::DataRoot() / "probe" / "table.lct";
  const std::string saved = fuzz::SavedText(probe, [&](TFastIni& s) { table.Save(s, "Table"); });
  TLossCompen again;
  again.Load(TFastIni(probe), "Table");
  fuzz::CheckSameText(saved, fuzz::SavedText(probe, [&](TFastIni& s) { again.Save(s, "Table"); }),
                      "a read table saves and loads back to itself");
  for (double f : {0.0, 1e9, 1.5e9, 1e12}) table.GetLossAt(f);
}
