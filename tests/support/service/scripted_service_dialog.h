#pragma once
// The service dialog as a test scripts it: each showing runs the main loop until the procedure's
// body has run, is recorded (caption, lbMessage, result so far), and a dialog the body left open
// gets the script's answer (the user's Cancel unless one is given).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "service/service_dialog.h"

namespace orbel::test {

class ScriptedServiceDialog final : public ServiceDialogPresenter {
public:
  struct Showing {
    std::string caption;
    std::string message;  // when the body had run
    std::optional<ModalResult> result;  // the body's own, before the answer
  };

  void ShowModal(TServiceDialog& dialog) override {
    RunUntilHandled(dialog);
    showings.push_back({dialog.Caption(), dialog.Message(), dialog.Result()});
    if (dialog.Closed()) return;
    if (answer) answer(dialog);
    dialog.Close(ModalResult::Cancel);
  }

  // Runs while the dialog is open after its body; may close it or run the loop further.
  std::function<void(TServiceDialog&)> answer;
  std::vector<Showing> showings;
};

}  // namespace orbel::test
