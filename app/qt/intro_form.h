#pragma once
// The start-up splash's window: the logo picture with the model and version lines below it,
// borderless and on top, centred where the main window will be. Its timing is TIntro's.
#include <QWidget>

#include "app/startup/intro.h"

class QLabel;

namespace orbel {

class TIntroForm final : public QWidget {
public:
  // Loads the picture from logoFile; without a readable picture Loaded() is false and the
  // splash is not to be shown.
  TIntroForm(const QString& logoFile, const IntroTexts& texts);

  bool Loaded() const { return loaded_; }
  // Places the splash so that its centre lies at (x, y); its size stays.
  void CentreAt(int x, int y);

  QLabel& lbModel() { return *model_; }
  QLabel& lbVersion() { return *version_; }
  QLabel& Logo() { return *logo_; }

private:
  QLabel* logo_ = nullptr;
  QLabel* model_ = nullptr;
  QLabel* version_ = nullptr;
  bool loaded_ = false;
};

}  // namespace orbel
