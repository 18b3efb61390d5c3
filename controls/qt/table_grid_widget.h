#pragma once
// The report table grid as a Qt widget: it shows TTableGrid in its viewport, passes keys, mouse,
// wheel, focus and size on to it, and carries out what the grid asks of its window. The grid is
// painted into an off-screen image that is copied to the screen in one step; single cells are
// redrawn into that image at once.
#include "controls/qt/qpainter_canvas.h"
#include "controls/qt/qt_clipboard.h"
#include "controls/table_grid/table_grid.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <map>
#include <memory>
#include <optional>

namespace orbel {

// An event to a grid's widget after which the grid may have stored (and a form evaluated) an
// entry: a key, a click's release, the focus leaving. A form watching its grids refreshes then.
inline bool EndsGridInput(const QEvent& event) {
  return event.type() == QEvent::KeyPress || event.type() == QEvent::MouseButtonRelease ||
         event.type() == QEvent::FocusOut;
}

class TTableGridWidget : public QAbstractScrollArea, private TTableGridView {
  Q_OBJECT

public:
  explicit TTableGridWidget(QWidget* parent = nullptr);
  // Shows a grid that a form's logic owns; the grid must outlive the widget.
  explicit TTableGridWidget(TTableGrid& grid, QWidget* parent = nullptr);
  ~TTableGridWidget() override;

  TTableGrid& Grid() { return grid_; }

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override {}

private:
  TTableGridWidget(std::unique_ptr<TTableGrid> own, TTableGrid* shown, QWidget* parent);

  // TTableGridView
  int ClientWidth() const override;
  int ClientHeight() const override;
  void Invalidate(const TRect& r) override;
  void InvalidateAll() override;
  void SetScrollBar(int bar, int max, int mask, int pos) override;
  void ShowHideScrollBar(bool horz, bool vert) override;
  bool HasFocus() const override { return hasFocus(); }
  void TakeFocus() override { setFocus(Qt::MouseFocusReason); }
  void SetCursor(TGridCursor cursor) override;
  void CreateCaret(const TFont& font) override;
  void DestroyCaret() override { HideCaret(); }
  void ShowCaretAt(int x, int y) override;
  void HideCaret() override;
  int TextWidth(const TFont& font, const std::string& text) override;
  TCanvas* ImmediateCanvas() override;
  void CellDrawn(const TRect& r) override;
  TTextClipboard* Clipboard() override { return &clipboard_; }

  void ScrollBarMoved(int bar, int value);
  QRect CaretRect() const;

  std::unique_ptr<TTableGrid> ownGrid_;  // none: the grid is the logic's
  TTableGrid& grid_;
  QImage backing_;
  // The parts of the image the grid must paint again; a cell redrawn at once is up to date.
  QRegion stale_;
  std::optional<QPainter> immediatePainter_;
  std::optional<TQPainterCanvas> immediateCanvas_;
  std::map<TGridCursor, QCursor> cursors_;
  TQtClipboard clipboard_;
  int caretHeight_ = 15;
  QPoint caretPos_;
  bool caretShown_ = false;
  bool changingBars_ = false;
};

}  // namespace orbel
