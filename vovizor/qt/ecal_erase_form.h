#pragma once
// The erase progress ("Wait"): the characterization's name and the progress bar, on top for
// as long as a user area is filled with zeros.
#include <QWidget>

#include "vovizor/modules/module_forms.h"

class QLabel;
class QProgressBar;

namespace orbel {

class TECalEraseChar : public QWidget {
  Q_OBJECT

public:
  explicit TECalEraseChar(QWidget* parent = nullptr);
  void Show(const ECalEraseProgress& progress);

  QLabel* Name() const { return name_; }
  QProgressBar* Bar() const { return bar_; }

private:
  QLabel* name_ = nullptr;
  QProgressBar* bar_ = nullptr;
};

}  // namespace orbel
