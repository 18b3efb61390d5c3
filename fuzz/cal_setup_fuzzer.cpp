// The calibration set-up keys and the two loss tables of a channel's state section, as a state
// file recalls them into the channel's calibration data: a refused load changes nothing, and a
// loaded set-up saves back to a section that loads to the same set-up.
#include <filesystem>

#include "calkit/data/cal_data.h"
#include "foundation/abort.h"
#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"
#include "model_probe.h"
#include "settings_probe.h"

ORBEL_FUZZ_TARGET(cal_setup, data, size) {
  using namespace orbel;
  const std::filesystem::path folder = fuzz::DataRoot() / "calsetup";
  std::filesystem::remove_all(folder);
  TFastIni store(fuzz::WriteInput(folder / "input.sta", {data, size}));
  // Tables of a sweep's size load correctly but slowly under the sanitizers; the loss table's
  // own target covers their counts.
  constexpr int kPointsWithinTimeLimit = 1000;
  for (int i = 0; i < 2; ++i)
    if (store.ReadInteger(TCalData::LossCompenSection(fuzz::kChannelSection, i), "Count", 0) > kPointsWithinTimeLimit)
      return;
  const auto save = [](const TCalData& c) {
    return [&c](TFastIni& s) { c.Save(s, fuzz::kChannelSection); };
  };

  TCalData cal;
  cal.SetF1Port(1);
  cal.SetRcvPowerOffset(-3);
  cal.LossTable(1).AddPoint(0);
  const std::string before = fuzz::SavedText(folder / "before.sta", save(cal));
  try {
    cal.Load(store, fuzz::kChannelSection);
  } catch (const EAbort&) {
    fuzz::CheckSameText(before, fuzz::SavedText(folder / "after.sta", save(cal)),
                        "a refused set-up leaves the calibration data as they were");
    return;
  }
  fuzz::Check(cal.Setup().F2Pair == 0 && cal.Setup().F3Triplet == 0, "two ports hold one pair and no triplet");
  fuzz::Check(cal.Setup().AdapterEpsilon >= 1 && cal.Setup().AdapterEpsilon <= 1e6, "the permittivity stays in its range");
  fuzz::Check(cal.Setup().RcvPowerOffset >= -100 && cal.Setup().RcvPowerOffset <= 100, "the offset stays in its range");
  const std::string first = fuzz::SavedText(folder / "saved.sta", save(cal));
  TFastIni saved(folder / "saved.sta");
  TCalData second;
  second.Load(saved, fuzz::kChannelSection);
  fuzz::CheckSameText(first, fuzz::SavedText(folder / "resaved.sta", save(second)),
                      "a saved set-up loads to the same set-up");
}
