#pragma once
// The main window's widget: the frame in which the channel windows and soft keys will sit.
// Its life cycle is TMain's; closing the widget asks the program to end.
#include <QWidget>
#include <functional>

namespace orbel {

class TMainForm final : public QWidget {
public:
  // `onClose` runs when the window is asked to close (the close query).
  explicit TMainForm(std::function<void()> onClose);

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  std::function<void()> onClose_;
};

}  // namespace orbel
