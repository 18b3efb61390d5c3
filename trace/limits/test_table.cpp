#include "trace/limits/test_table.h"

#include "foundation/alerts/misc_setup.h"

#include <algorithm>

namespace orbel {

void TestTable::SetFailed(bool failed) {
  const bool turned = failed && !failed_;
  failed_ = failed;
  if (turned && HasMiscSetup()) MiscSetup().BeepWarning();
}

std::vector<int> TestTable::DistinctFailedPoints() const {
  std::vector<int> points = failedPoints_;
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

void TestTable::UpdateFailState() { SetFailed(!FailedPoints().empty()); }

}  // namespace orbel
