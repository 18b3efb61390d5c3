#pragma once
// The Qt side of an editor frame of the lower panel: the frame's borders and grid painted
// off-screen in one copy, mouse clicks, double clicks, typed characters and focus passed to the
// frame, and the frame's editors, lists and pop-up menus opened in this widget. The frame
// must outlive the widget.
#include "app/editors/editor_frame.h"

#include <QWidget>

#include <functional>

namespace orbel {

class TEditorFrameWidget final : public QWidget, private TFrameEditorHost {
public:
  TEditorFrameWidget(TEditorFrame& frame, QWidget* parent = nullptr);
  ~TEditorFrameWidget() override;

  // The frame with its borders and grid as this widget shows it.
  QImage Render() const;
  // The grid's font scale the frame applies when it gains the focus (GetFontScale of the
  // grid's font, installed by the main window).
  std::function<double(const TFont&)> FontScale;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  std::unique_ptr<TInplacedEditView> NewEditView() override;
  std::unique_ptr<TInplacedListBoxView> NewListView() override;
  void ShowMenu(TEditorFrame& frame) override;
  // The grid's origin inside the two borders.
  QPoint GridOrigin() const;

  TEditorFrame& frame_;
};

// Paints a frame's borders and grid at its widget's size.
void PaintEditorFrame(TEditorFrame& frame, TCanvas& canvas, int width, int height);

}  // namespace orbel
