#pragma once
// The progress of a module's backup or recovery: caption "VoviZor Module", on top, the
// operation (bold, centred), the file name (centred) and the progress bar.
#include <QWidget>

#include "vovizor/modules/module_forms.h"

class QLabel;
class QProgressBar;

namespace orbel {

class TECalBackupForm : public QWidget {
  Q_OBJECT

public:
  explicit TECalBackupForm(QWidget* parent = nullptr);
  void Show(const ECalBackupProgress& progress);

  QLabel* Operation() const { return operation_; }
  QLabel* FileName() const { return fileName_; }
  QProgressBar* Bar() const { return bar_; }

private:
  QLabel* operation_ = nullptr;
  QLabel* fileName_ = nullptr;
  QProgressBar* bar_ = nullptr;
};

}  // namespace orbel
