/*
 * Keeps the failed flag and beeps only on the turn from passed to failed, not while failure lasts.
 */
#include "trace/test_table.h"

#include "foundation/misc_setup.h"

namespace orbel {

void TestTable::SetFailed(bool failed) {
  const bool turned = failed && !failed_;
  failed_ = failed;
  if (turned && HasMiscSetup()) MiscSetup().BeepWarning();
}

void TestTable::UpdateFailState() { SetFailed(!FailedPoints().empty()); }

}  // namespace orbel
