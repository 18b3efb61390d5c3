/*
 * Stores edited table values and decides whether a stored row count can be used. Both edge setters
 * round first and then go through StoreTableValue, so the opposite edge moves only after a real
 * change.
 */
#include "trace/table_rows.h"

#include <algorithm>
#include <cmath>

#include "foundation/fast_ini.h"
#include "foundation/numeric.h"

namespace orbel {

bool StoreTableValue(double& field, double value) {
  if (!std::isfinite(value) || IsSameDouble(value, field)) return false;
  field = value;
  return true;
}

bool StoreStimulusBegin(double& begin, double& end, double value, int digits) {
  if (!StoreTableValue(begin, RoundToSignificant(digits, value))) return false;
  // With edges 1 and 5, a new begin of 7 gives 7 and 7.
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
  // With 3 rows present and 6 lines in the section, a count of 10 is refused.
  if (count > present && count > store.SectionLineCount(section)) return std::nullopt;
  return count;
}

}  // namespace orbel
