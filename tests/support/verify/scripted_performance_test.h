#pragma once
// A presenter of the performance test that runs one step per modal showing (selecting pages,
// typing cells, pressing keys on the form's logic) and then closes the form unless the step
// gave it a result.
#include <functional>
#include <vector>

#include "verify/perftest/performance_test.h"

namespace orbel::test {

class ScriptedPerformanceTest final : public PerformanceTestPresenter {
public:
  using Step = std::function<void(TPerformanceTest&)>;
  void ShowModal(TPerformanceTest& form) override {
    ++showings;
    if (static_cast<std::size_t>(showings) <= steps.size()) steps[static_cast<std::size_t>(showings) - 1](form);
    if (form.ModalResult() == PerfModalResult::None) form.CloseClick();
  }
  std::vector<Step> steps;
  int showings = 0;
};

// Types a cell as the user does: the grid's change rules and its assignment event apply.
inline void TypeCell(TTableGrid& grid, int col, int row, const std::string& text) {
  grid.SetCol(col);
  grid.SetRow(row);
  grid.InternalSetCell(col, row, text, true, true);
}

}  // namespace orbel::test
