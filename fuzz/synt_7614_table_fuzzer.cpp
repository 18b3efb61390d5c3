// The family 23 synthesizer's power and correction table files, as the service form loads
// them: the first byte chooses the table, the rest is the file. The loaded table then drives
// the synthesizer's words at its own frequencies and around them, as a sweep would.
#include <limits>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "sweep/synth/synt_7614.h"
#include "sweep/synth/synt_7614_table_store.h"

namespace synt_7614_table_fuzzer {

using namespace orbel;

TSynthHardware Family23Hardware() {
  TSynthHardware h;
  h.IfFrequency = 109.75e6;
  h.HardwareRevision = 2;
  h.ModelType = 52;
  return h;
}

// The rows of every table the file may replace, to see that a load touches only its own.
std::vector<double> AllRows(TSynt7614& model) {
  std::vector<double> rows;
  for (const auto* t : {&model.RfPowerTable(), &model.LoPowerTable(), &model.LoDacTable})
    for (const TFrequencyCode& r : *t) rows.insert(rows.end(), {r.Frequency, r.Code});
  for (const TFrequencyCodeEx& r : model.RfAlcTable) rows.insert(rows.end(), {r.Frequency, r.Value1, r.Value2});
  return rows;
}

std::size_t TableSize(TSynt7614& model, T7614Table table) {
  switch (table) {
    case T7614Table::RfPower: return model.RfPowerTable().size();
    case T7614Table::LoPower: return model.LoPowerTable().size();
    case T7614Table::RfAlc: return model.RfAlcTable.size();
    case T7614Table::LoDac: return model.LoDacTable.size();
  }
  return 0;
}

ORBEL_FUZZ_TARGET(synt_7614_table, data, size) {
  if (size < 1) return;
  const auto table = static_cast<T7614Table>(data[0] % 4);
  const auto path = fuzz::WriteInput(fuzz::DataRoot() / "family23" / Synt7614TableFileName(table), {data + 1, size - 1});
  TSynt7614 model(Family23Hardware());
  TSynt7614 untouched(Family23Hardware());
  if (!LoadSynt7614TableFile(model, table, path)) {
    fuzz::Check(AllRows(model) == AllRows(untouched), "a refused table file changes no table");
    return;
  }
  std::size_t lines = 1;
  for (std::size_t i = 1; i < size; ++i) lines += data[i] == '\n';
  fuzz::Check(TableSize(model, table) <= lines, "a table holds at most a row per line");

  std::vector<double> at = {0, 1e6, 300e3, 2e9, 9e9, 26.5e9, -1, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
  const std::vector<double> rows = AllRows(model);
  for (std::size_t i = 0; i < rows.size() && at.size() < 40; i += 2) at.push_back(rows[i]);
  for (double f : at) {
    TSynthWord word{};
    model.ComputeRfWord(word, f);
    model.ComputeLoWord(word, f, f);
    model.LoDacCode(f);
    model.GetRfAlcCodeA(f);
    model.GetRfAlcCodeB(f);
  }
}

}  // namespace synt_7614_table_fuzzer
