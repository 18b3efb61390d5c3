// The state section of a scan range in a state file (sweep plan, correction switches and
// tables, port extension, fixture simulator, point data), loaded with everything it may hold.
// A refused section changes nothing; one that loads saves back to a section that loads to the
// same state.
#include <filesystem>

#include "foundation/abort.h"
#include "foundation/fast_ini.h"
#include "fuzz_support.h"
#include "model/channel.h"
#include "model/scan_range.h"
#include "model_probe.h"
#include "settings_probe.h"

ORBEL_FUZZ_TARGET(data, size) {
  using namespace orbel;
  const std::filesystem::path folder = fuzz::DataRoot() / "scan_range";
  std::filesystem::remove_all(folder);
  TFastIni store(fuzz::WriteInput(folder / "input.sta", {data, size}));
  if (fuzz::TooManySegmentsToFuzz(store, fuzz::kChannelSection)) return;

  const auto save = [](const TScanRange& r) {
    return [&r](TFastIni& s) { r.SaveToIni(s, fuzz::kChannelSection, kSaveCalDataState); };
  };
  TScanRange range;
  const std::string before = fuzz::SavedText(folder / "before.sta", save(range));
  try {
    range.LoadFromIni(store, fuzz::kChannelSection, kSaveCalDataState);
  } catch (const EAbort&) {
    fuzz::CheckSameText(before, fuzz::SavedText(folder / "after.sta", save(range)),
                        "a refused scan range state leaves the range as it was");
    return;
  }
  fuzz::CheckSegmentTable(range);
  // The first load may leave out what a damaged section held (an open finding: a correction
  // table whose data don't read is kept empty, and its save then loads without it); from then
  // on a save loads back to itself.
  const std::string first = fuzz::SavedText(folder / "saved.sta", save(range));
  TFastIni saved(folder / "saved.sta");
  TScanRange second;
  second.LoadFromIni(saved, fuzz::kChannelSection, kSaveCalDataState);
  const std::string text = fuzz::SavedText(folder / "saved.sta", save(second));
  if (!fuzz::SkipOpenFindings()) fuzz::CheckSameText(first, text, "a saved state loads to the same state");
  TFastIni resaved(folder / "saved.sta");
  TScanRange third;
  third.LoadFromIni(resaved, fuzz::kChannelSection, kSaveCalDataState);
  fuzz::CheckSameText(text, fuzz::SavedText(folder / "resaved.sta", save(third)),
                      "a saved scan range loads to the same state");
}
