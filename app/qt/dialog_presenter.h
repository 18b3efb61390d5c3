#pragma once
// The keys' file and colour dialogs as Qt dialogs. Where nobody can answer (the offscreen
// platform of a machine without a display, the tests) no dialog opens and each is cancelled,
// unless an answer was queued for it; a queued answer is taken on a display too.
#include <optional>
#include <string>

#include "app/file_dialogs.h"

class QWidget;

namespace orbel {

class QtDialogPresenter final : public QueuedDialogs {
public:
  // Unattended on the offscreen platform; a QApplication must exist. The dialogs open over
  // the parent (none: over the active window).
  explicit QtDialogPresenter(QWidget* parent = nullptr);
  std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
  std::optional<TColor> ChooseColor(TColor initial) override;
  bool Unattended() const { return unattended_; }
  void SetParent(QWidget* parent) { parent_ = parent; }

private:
  bool unattended_;
  QWidget* parent_;
};

// The filter as Qt's file dialog takes it: "Calibration files (*.cal);;All files (*.*)". A
// description that names no pattern in brackets gets its patterns added.
std::string QtFileDialogFilter(const std::string& filter);

}  // namespace orbel
