// The state section of a channel with its trace sub-sections, as a state file recalls it. A
// load that fails leaves the channel's state; one that succeeds saves back to a section that
// loads to the same state.
#include <filesystem>

#include "foundation/abort.h"
#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"
#include "model/channel/channel.h"
#include "model_probe.h"
#include "settings_probe.h"

ORBEL_FUZZ_TARGET(channel_state, data, size) {
  using namespace orbel;
  const std::filesystem::path folder = fuzz::DataRoot() / "channel";
  std::filesystem::remove_all(folder);
  TFastIni store(fuzz::WriteInput(folder / "input.sta", {data, size}));
  if (fuzz::TooManySegmentsToFuzz(store, fuzz::kChannelSection)) return;

  const auto save = [](const TChannel& c) {
    return [&c](TFastIni& s) { c.Save(s, fuzz::kChannelSection, kSaveCalDataState); };
  };
  FObjectPtr<TChannel> channel = CreateFObject<TChannel>(nullptr, nullptr);
  const std::string before = fuzz::SavedText(folder / "before.sta", save(*channel));
  try {
    channel->Load(store, fuzz::kChannelSection, kSaveCalDataState);
  } catch (const EAbort&) {
    fuzz::CheckSameText(before, fuzz::SavedText(folder / "after.sta", save(*channel)),
                        "a refused channel state leaves the channel as it was");
    return;
  }
  fuzz::CheckSegmentTable(channel->ScanRange->Plan());
  const std::string first = fuzz::SavedText(folder / "saved.sta", save(*channel));
  TFastIni saved(folder / "saved.sta");
  FObjectPtr<TChannel> second = CreateFObject<TChannel>(nullptr, nullptr);
  second->Load(saved, fuzz::kChannelSection, kSaveCalDataState);
  fuzz::CheckSameText(first, fuzz::SavedText(folder / "resaved.sta", save(*second)),
                      "a saved channel loads to the same state");
}
