#include "trace/limits/table_rows.h"

#include <algorithm>
#include <cmath>

#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "foundation/settings/fast_ini.h"

namespace orbel {

int CheckRemoteTableList(const std::vector<double>& values, int fields, int maxRows, int maxCode) {
  const auto invalid = [] { return InvalidLimitData(); };
  if (values.empty()) throw invalid();
  const double n = std::trunc(values[0]);
  // As reals: 1E43 or -1 rows can be no list's count.
  if (!(n >= 0 && n <= maxRows) || static_cast<double>(values.size()) != n * fields + 1) throw invalid();
  const int rows = static_cast<int>(n);
  for (int i = 0; i < rows; ++i) {
    const double code = std::trunc(values[static_cast<size_t>(i * fields + 1)]);
    if (!(code >= 0 && code <= maxCode)) throw invalid();
  }
  return rows;
}

bool StoreTableValue(double& field, double value) {
  if (!std::isfinite(value) || IsSameDouble(value, field)) return false;
  field = value;
  return true;
}

bool StoreStimulusBegin(double& begin, double& end, double value, int digits) {
  if (!StoreTableValue(begin, RoundToSignificant(digits, value))) return false;
  end = std::max(end, begin);
  return true;
}

bool StoreStimulusEnd(double& begin, double& end, double value, int digits) {
  if (!StoreTableValue(end, RoundToSignificant(digits, value))) return false;
  begin = std::min(begin, end);
  return true;
}

std::optional<int> StoredRowCount(const TFastIni& store, std::string_view section, std::string_view key,
                                  int present) {
  const int count = store.ReadInteger(section, key, 0);
  if (count < 0) return std::nullopt;
  if (count > present && count > store.SectionLineCount(section)) return std::nullopt;
  return count;
}

}  // namespace orbel
