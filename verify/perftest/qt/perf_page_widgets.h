#pragma once
// The test pages' widgets, one maker per page: the page's grid and keys over its logic. A page
// whose logic has no widget here shows its "Main Page" key alone.
#include <QWidget>

#include "verify/perftest/perf_pages.h"

namespace orbel {

class TPerformanceTestForm;
class TPerfTestPage;

QWidget* MakePerfPageWidget(TPerformanceTestForm& form, PerfPage page, TPerfTestPage* logic);

}  // namespace orbel
