#pragma once
// The program's message boxes as Qt dialogs. Where nobody can answer (the offscreen platform
// of a machine without a display, the tests) no box opens: every question takes the answer
// that changes nothing (Cancel, else No, else the box's default button), and the question goes
// to stderr with that answer. A test may queue the answers of the next boxes.
#include <deque>
#include <string>

#include "foundation/alerts/message_boxes.h"

namespace orbel {

class QtMessageBoxPresenter final : public MessageBoxPresenter {
public:
  // Unattended on the offscreen platform; a QApplication must exist.
  QtMessageBoxPresenter();
  int Show(const std::string& text, const std::string& caption, int flags) override;

  bool Unattended() const { return unattended_; }
  // The next boxes answer these, in order, without opening; an answer that the box does not
  // offer falls back to the unattended rule. Each is logged as an unattended answer is.
  void QueueAnswer(int answer) { queued_.push_back(answer); }

private:
  int ShowDialog(const std::string& text, const std::string& caption, int flags) const;

  bool unattended_;
  std::deque<int> queued_;
};

// The caption of a result's button ("OK", "Cancel", "Yes", …), untranslated.
const char* MessageBoxButtonText(int result);

}  // namespace orbel
