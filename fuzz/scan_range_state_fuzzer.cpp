// The state section of a scan range in a state file (sweep plan, correction switches and
// tables, port extension, fixture simulator, point data), loaded with everything it may hold.
// A refused section changes nothing; one that loads saves back to a section that loads to the
// same state.
#include <filesystem>

#include "foundation/abort.h"
#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "model_probe.h"
#include "settings_probe.h"

ORBEL_FUZZ_TARGET(scan_range_state, data, size) {
  using namespace orbel;
  const std::filesystem::path folder = fuzz::DataRoot() / "scan_range";
  std::filesystem::remove_all(folder);
  TFastIni store(fuzz::WriteInput(folder / "input.sta", {data, size}));
  if (fuzz::TooManySegmentsToFuzz(store, fuzz::kChannelSection)) return;

  const auto save = [](const TScanRange& r) {
    return [&r](TFastIni& s) { r.Save(s, fuzz::kChannelSection, kSaveCalDataState); };
  };
  TScanRange range;
  const std::string before = fuzz::SavedText(folder / "before.sta", save(range));
  try {
    range.Load(store, fuzz::kChannelSection, kSaveCalDataState);
  } catch (const EAbort&) {
    fuzz::CheckSameText(before, fuzz::SavedText(folder / "after.sta", save(range)),
                        "a refused scan range state leaves the range as it was");
    return;
  }
  fuzz::CheckSegmentTable(range.Plan());
  const std::string first = fuzz::SavedText(folder / "saved.sta", save(range));
  TFastIni saved(folder / "saved.sta");
  TScanRange second;
  second.Load(saved, fuzz::kChannelSection, kSaveCalDataState);
  fuzz::CheckSameText(first, fuzz::SavedText(folder / "resaved.sta", save(second)),
                      "a saved scan range loads to the same state");
}
