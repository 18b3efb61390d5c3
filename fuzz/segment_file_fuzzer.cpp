// Segment files, as remote commands, state files and the file dialog load them into the sweep
// plan of a channel in segment sweep. A file that loads saves back as a file that loads to the
// same table.
#include <filesystem>

#include "foundation/abort.h"
#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"
#include "model/scan_range.h"
#include "model_probe.h"
#include "settings_probe.h"

ORBEL_FUZZ_TARGET(segment_file, data, size) {
  using namespace orbel;
  const std::filesystem::path folder = fuzz::DataRoot() / "segments";
  std::filesystem::remove_all(folder);
  const auto path = fuzz::WriteInput(folder / "input.seg", {data, size});
  if (fuzz::TooManySegmentsToFuzz(TFastIni(path), fuzz::kSegmentSection)) return;

  TScanRange range;
  range.Plan().SetSweepType(kSweepSegm);
  try {
    range.Plan().LoadSegmentsFromFile(path);
  } catch (const EAbort&) {
    fuzz::CheckSegmentTable(range.Plan());
    return;
  }
  fuzz::CheckSegmentTable(range.Plan());
  fuzz::Check(range.Plan().Count() == range.Plan().GetSegmentPointTotal(), "a segment sweep has the points of its rows");

  const auto saved = folder / "saved.seg";
  range.Plan().SaveSegmentsToFile(saved);
  TScanRange again;
  again.Plan().SetSweepType(kSweepSegm);
  again.Plan().LoadSegmentsFromFile(saved);
  const auto resaved = folder / "resaved.seg";
  again.Plan().SaveSegmentsToFile(resaved);
  fuzz::Check(fuzz::ReadWhole(saved) == fuzz::ReadWhole(resaved), "a saved segment file loads to the same table");
}
