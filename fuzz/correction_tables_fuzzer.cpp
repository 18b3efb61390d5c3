// Correction tables in calibration and state files: every section of the input read as each
// kind of table, and as the correction of a scan range. A table interpolates anywhere without
// leaving its memory, and one that loads saves back to the same text.
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/abort.h"
#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"
#include "model/stages/correction_tables.h"
#include "model/scan_range.h"
#include "model_probe.h"
#include "settings_probe.h"

namespace correction_tables_fuzzer {

using namespace orbel;

std::vector<double> Queries(const TSRange& t) {
  std::vector<double> q = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 0.0, 1e9};
  for (int i = 0; i < t.Count() && i < 16; ++i) {
    q.push_back(t.StimulusAt(i));
    if (i + 1 < t.Count()) q.push_back((t.StimulusAt(i) + t.StimulusAt(i + 1)) / 2);
  }
  return q;
}

// Loads the section into a table, interpolates it and checks that it saves back the same.
template <typename Table, typename Interpolate>
void Probe(TFastIni& store, const std::string& section, Interpolate interpolate) {
  Table table(store, section);
  for (double x : Queries(table)) {
    const double before = x;
    interpolate(table, x);
    fuzz::Check(std::isnan(before) || std::isnan(x) || table.IsUsable() || x == before,
                "a table that can't interpolate leaves the place alone");
  }
  // Round trips in memory: a table is one section and its data section.
  const auto saved = [](const Table& t) {
    TFastIni store;
    t.Save(store, "Table");
    std::vector<std::string> head, rows;
    store.ReadSectionValues("Table", head);
    store.ReadSectionValues("Table\\Data", rows);
    head.insert(head.end(), rows.begin(), rows.end());
    return std::pair{std::move(head), std::move(store)};
  };
  auto [first, store1] = saved(table);
  Table again(store1, "Table");
  fuzz::Check(saved(again).first == first, "a saved table loads to the same table");
}

ORBEL_FUZZ_TARGET(correction_tables, data, size) {
  const std::filesystem::path folder = fuzz::DataRoot() / "corrections";
  std::filesystem::remove_all(folder);
  TFastIni store(fuzz::WriteInput(folder / "input.cal", {data, size}));
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  for (const std::string& section : fuzz::SectionNames(text, 16)) {
    Probe<TCorrRange>(store, section, [](const TCorrRange& t, double& x) {
      Complex a, b, c;
      t.InterpolateAt(x, a, b, c);
    });
    Probe<TFOMCorrRange>(store, section, [](const TFOMCorrRange& t, double& x) {
      Complex a, b, c;
      double f = 0;
      t.InterpolateAt(x, a, b, c, f);
    });
    Probe<TRcvCorrRange>(store, section, [](const TRcvCorrRange& t, double& x) {
      double v = 0;
      t.InterpolateAt(x, v);
    });
    Probe<TPowerCorrRange>(store, section, [](const TPowerCorrRange& t, double& x) {
      double v = 0;
      t.InterpolateAt(x, v);
    });
  }

  if (fuzz::TooManySegmentsToFuzz(store, fuzz::kChannelSection)) return;
  TScanRange::IsCorrectionSectionValid(store, fuzz::kChannelSection);
  TScanRange range;
  try {
    range.LoadCorrections(store, fuzz::kChannelSection);
  } catch (const EAbort&) {
  }
}

}  // namespace correction_tables_fuzzer
