// Frequency tables read from text files (hardware codes, factory power tables), in the plain
// and the extended form, then looked up as a sweep does: at the entries, between them, outside
// them and at non-finite frequencies.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/frequency_table.h"
#include "fuzz_support.h"

namespace frequency_table_fuzzer {

template <typename Table>
std::vector<double> Queries(const Table& table) {
  std::vector<double> q = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 0.0, 1e9};
  for (std::size_t i = 0; i < table.size() && i < 64; ++i) {
    q.push_back(table[i].Frequency);
    if (i + 1 < table.size()) q.push_back((table[i].Frequency + table[i + 1].Frequency) / 2);
  }
  if (!table.empty()) {
    q.push_back(table.front().Frequency - 1);
    q.push_back(table.back().Frequency + 1);
  }
  return q;
}

// In a sorted table of finite entries, the interpolation stays within the table's values.
template <typename Table, typename Value>
void CheckBounded(const Table& table, double x, double result, Value value) {
  if (table.size() < 2 || !std::isfinite(x)) return;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (!std::isfinite(table[i].Frequency) || !(std::fabs(value(table[i])) <= 1e100)) return;
    if (i && !(table[i - 1].Frequency < table[i].Frequency)) return;
  }
  auto [lo, hi] = std::minmax_element(table.begin(), table.end(),
                                      [&](const auto& a, const auto& b) { return value(a) < value(b); });
  const double slack = 1e-12 * std::max(std::fabs(value(*lo)), std::fabs(value(*hi)));
  orbel::fuzz::Check(result >= value(*lo) - slack && result <= value(*hi) + slack,
                     "an interpolation stays within the table's values");
}

ORBEL_FUZZ_TARGET(frequency_table, data, size) {
  using namespace orbel;
  const auto path = fuzz::WriteInput(fuzz::DataRoot() / "table.txt", {data, size});

  TFrequencyTable table;
  LoadFreqCodeTable(table, path);
  for (double x : Queries(table)) {
    const double v = InterpolateFreqTable(table, x);
    CheckBounded(table, x, v, [](const TFrequencyCode& e) { return e.Code; });
    InterpolateFreqValueTable(table, x);
    LookupFreqCode(table, x);
  }

  TFrequencyTableEx ex;
  LoadFreqCodeExTable(ex, path);
  for (double x : Queries(ex)) {
    double value2 = 0;
    const double v = InterpolateFreqTableEx(ex, value2, x);
    CheckBounded(ex, x, v, [](const TFrequencyCodeEx& e) { return e.Value1; });
    CheckBounded(ex, x, value2, [](const TFrequencyCodeEx& e) { return e.Value2; });
  }
}

}  // namespace frequency_table_fuzzer
