#pragma once
// A presenter of the factory test that runs one step per modal showing (selecting tabs, typing
// cells, pressing buttons on the form's logic, running test code between presses) and then
// closes the form unless the step gave it a result.
#include <functional>
#include <vector>

#include "verify/factorytest/factory_test.h"

namespace orbel::test {

class ScriptedFactoryTest final : public FactoryTestPresenter {
public:
  using Step = std::function<void(TFactoryTest&)>;
  void ShowModal(TFactoryTest& form) override {
    ++showings;
    if (static_cast<std::size_t>(showings) <= steps.size()) steps[static_cast<std::size_t>(showings) - 1](form);
    if (form.ModalResult() == FactoryModalResult::None) form.CloseClick();
  }
  std::vector<Step> steps;
  int showings = 0;
};

// The page's button of that name pressed; false when the page has none.
inline bool PressFactoryButton(TFactoryTestPage& page, const char* name) {
  for (const FactoryButton& b : page.Buttons())
    if (std::string_view(b.name) == name) {
      b.click();
      return true;
    }
  return false;
}

}  // namespace orbel::test
