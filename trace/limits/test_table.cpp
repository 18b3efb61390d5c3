#include "trace/limits/test_table.h"

#include "foundation/alerts/misc_setup.h"

#include <algorithm>

namespace orbel {

void TestTable::SetFailed(bool failed) {
  const bool turned = failed && !failed_;
  failed_ = failed;
  if (turned && HasMiscSetup()) MiscSetup().BeepWarning();
}

std::size_t TestTable::FailedPointCount() const {
  std::vector<int> points = failedPoints_;
  std::sort(points.begin(), points.end());
  return static_cast<std::size_t>(std::unique(points.begin(), points.end()) - points.begin());
}

void TestTable::UpdateFailState() { SetFailed(!FailedPoints().empty()); }

}  // namespace orbel
