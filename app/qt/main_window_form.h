#pragma once
// The main window's widget: the frame in which the channel windows and soft keys sit. Its life
// cycle is TMain's; closing the widget asks the program to end.
#include <QRegion>
#include <QWidget>
#include <functional>

class QPainter;

namespace orbel {

class TMainForm final : public QWidget {
public:
  struct Hooks {
    std::function<void()> onClose;                // the close query
    // The graph area's part in the region to paint; returns what the graph area covers.
    std::function<QRegion(QPainter&, const QRegion&)> paint;
    std::function<void(int, int)> resized;        // the new client size
  };
  explicit TMainForm(Hooks hooks);

protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  Hooks hooks_;
};

}  // namespace orbel
