#pragma once
// The bottom panel of the main form (Cellar) and its splitter (CellarSplitter): the panel holds
// the editor widgets, each filling it, and shows the one in front; dragging the splitter tells
// the new height of the panel.
#include "app/window/main_window_layout.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

namespace orbel {

class TCellarWidget final : public QWidget {
public:
  explicit TCellarWidget(QWidget* parent = nullptr);

  // The editor's widget joins the panel (which then owns it); a second one for the same editor
  // replaces the first.
  void AddEditor(CellarEditor editor, QWidget* widget);
  QWidget* Editor(CellarEditor editor) const;
  // Shows the front editor of the panel's state, filling the panel, and hides the others.
  void Follow(const TCellar& cellar);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  // Owned as children; a widget deleted elsewhere leaves its slot empty.
  std::array<QPointer<QWidget>, kCellarEditorCount> editors_{};
};

class TMain;

// Puts a widget of each editor of the main window that has one in the panel, and has the main
// window repaint its marker table through the marker table's widget.
void AddCellarEditorWidgets(TCellarWidget& cellar, TMain& main);

class TCellarSplitter final : public QWidget {
public:
  // moved: the bottom panel's new height, from where the splitter was dropped in its parent.
  TCellarSplitter(std::function<void(int)> moved, QWidget* parent = nullptr);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  std::function<void(int)> moved_;
  bool dragging_ = false;
  int grabY_ = 0;  // where the strip was grabbed, in its own coordinates
};

}  // namespace orbel
