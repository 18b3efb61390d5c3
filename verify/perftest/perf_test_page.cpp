#include "verify/perftest/perf_test_page.h"

#include "verify/perftest/performance_test.h"

namespace orbel {

void TPerfTestPage::PostItem(int item, bool complete, std::string_view result, bool pass) {
  if (complete) {
    form_.SetResultText(item, result);
    form_.SetConclusion(item, pass);
  } else {
    form_.SetResultText(item, "");
    form_.ClearConclusion(item);
  }
}

}  // namespace orbel
