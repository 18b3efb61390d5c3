#pragma once
// The calibration module forms shown by the program (program/main.cpp hands it to the
// collection): the serial editor modal, the progress form for as long as a copy runs. On the
// offscreen platform nobody answers: the editor goes to the next queued action (a test's),
// else it answers Close and the log names it.
#include <deque>
#include <functional>
#include <memory>

#include "vovizor/modules/module_forms.h"

namespace orbel {

class TECalBackupForm;
class TECalSerialForm;

class QtECalFormPresenter final : public ECalFormPresenter {
public:
  // Works the form (clicks, edits); the answer is whether it was accepted.
  using Action = std::function<void(TECalSerialForm& form)>;
  QtECalFormPresenter();
  ~QtECalFormPresenter() override;

  void QueueAction(Action action) { actions_.push_back(std::move(action)); }
  bool RunSerialEditor(ECalSerialEditor& editor) override;
  void ShowBackupProgress(const ECalBackupProgress& progress) override;
  void HideBackupProgress() override;
  // The progress form while it is shown, else null.
  TECalBackupForm* BackupForm() const { return backup_.get(); }

private:
  std::deque<Action> actions_;
  std::unique_ptr<TECalBackupForm> backup_;
};

}  // namespace orbel
