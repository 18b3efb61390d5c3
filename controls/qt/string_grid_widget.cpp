/*
 * Shows a grid in a scroll area and keeps the two in step both ways. Qt events become grid calls,
 * and the grid's Invalidate marks the bars stale and schedules a paint, which first syncs the bars
 * and then draws the whole grid. Scroll bar moves go back to the grid as a new top row or left
 * column, with changingBars_ blocking the echo when the widget sets the bars itself. The cell
 * editor and the list live in two holders, and opening one empties the other.
 */
#include "controls/qt/string_grid_widget.h"

#include "controls/qt/inplaced_edit_widget.h"
#include "controls/qt/input_mapping.h"
#include "controls/qt/offscreen_paint.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace orbel {

TStringGridWidget::TStringGridWidget(TEmiStringGrid& grid, QWidget* parent)
    : QAbstractScrollArea(parent), grid_(grid) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  // Each paint covers the viewport with a finished image, so Qt need not erase it first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    // Bar value 0 stands for the first row below the fixed ones: with 2 fixed rows, value 3 makes
    // row 5 the top row.
    if (!changingBars_) grid_.SetTopRow(v + grid_.FixedRows());
  });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (!changingBars_) grid_.SetLeftCol(v + grid_.FixedCols());
  });
  grid_.SetPeer(this);
}

TStringGridWidget::~TStringGridWidget() {
  // Editor and list go first, while the viewport that parents their widgets still exists and the
  // grid still has its peer.
  editor_.Reset();
  list_.Reset();
  grid_.SetPeer(nullptr);
}

void TStringGridWidget::Invalidate() {
  // The bars are only marked here, so several changes before the next paint cost one sync.
  barsStale_ = true;
  viewport()->update();
}

void TStringGridWidget::SyncBars() {
  barsStale_ = false;
  // setRange may clamp the old value and emit valueChanged; without the flag that half-updated
  // position would scroll the grid.
  changingBars_ = true;
  QScrollBar* v = verticalScrollBar();
  // With 1 fixed row and a largest top row of 7 the range is 0 to 6. The clamp to 0 covers a grid
  // with nothing to scroll.
  v->setRange(0, std::max(0, grid_.MaxTopRow() - grid_.FixedRows()));
  v->setPageStep(grid_.VisibleRowCount());
  v->setValue(grid_.TopRow() - grid_.FixedRows());
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, std::max(0, grid_.MaxLeftCol() - grid_.FixedCols()));
  h->setPageStep(grid_.VisibleColCount());
  h->setValue(grid_.LeftCol() - grid_.FixedCols());
  changingBars_ = false;
}

QImage TStringGridWidget::Render() const {
  return PaintOffscreen(viewport()->width(), viewport()->height(), grid_.Color(),
                        [this](TCanvas& canvas) { grid_.Paint(canvas); });
}

void TStringGridWidget::paintEvent(QPaintEvent*) {
  if (barsStale_) SyncBars();
  QPainter painter(viewport());
  painter.drawImage(0, 0, Render());
}

void TStringGridWidget::resizeEvent(QResizeEvent*) {
  grid_.SetBounds(grid_.Left(), grid_.Top(), viewport()->width(), viewport()->height());
  SyncBars();
}

void TStringGridWidget::keyPressEvent(QKeyEvent* event) {
  const int code = ToKeyCode(event->key());
  const TShiftState shift = ToShiftState(event->modifiers(), {});
  // A key the grid reports as handled stops here, so its text is not sent to KeyPress as well.
  if (code != kKeyNone && grid_.KeyDown(code, shift)) {
    SyncBars();
    return;
  }
  // Enter and typed characters go to the owner's key press (which may open an editor).
  if (code == kKeyReturn) {
    grid_.KeyPress(U'\r');
    return;
  }
  const QList<uint> text = event->text().toUcs4();
  // Only the first code point is passed on, and control characters and DEL are dropped. UCS-4
  // keeps a character outside the 16-bit range whole.
  if (!text.isEmpty() && text.front() >= 0x20 && text.front() != 0x7F) grid_.KeyPress(static_cast<char32_t>(text.front()));
}

void TStringGridWidget::mousePressEvent(QMouseEvent* event) {
  const std::optional<TMouseButton> button = ToMouseButton(event->button());
  if (!button) return;
  const QPoint p = event->position().toPoint();
  grid_.PlatformMouseDown(*button, ToShiftState(event->modifiers(), event->buttons()), p.x(), p.y());
  SyncBars();
}

void TStringGridWidget::mouseReleaseEvent(QMouseEvent* event) {
  const std::optional<TMouseButton> button = ToMouseButton(event->button());
  if (!button) return;
  const QPoint p = event->position().toPoint();
  grid_.PlatformMouseUp(*button, ToShiftState(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TStringGridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) grid_.DblClick();
}

void TStringGridWidget::wheelEvent(QWheelEvent* event) {
  // Three rows a notch, as the platform's grids scroll.
  const int notches = event->angleDelta().y() / 120;
  // The division drops anything short of a full notch: a delta of 60 gives 0 and does nothing,
  // while 240 gives 2 and moves the top row up by six.
  if (notches == 0) return;
  grid_.SetTopRow(grid_.TopRow() - 3 * notches);
  SyncBars();
}

void TStringGridWidget::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  grid_.DoFocusChanged(true);
}

void TStringGridWidget::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  grid_.DoFocusChanged(false);
}

TInplacedEdit& TStringGridWidget::OpenNumeric(const TRect& cell, TNumericBinding binding,
                                              std::optional<char32_t> firstChar) {
  list_.Reset();
  TInplacedEdit& editor = editor_.Hold(
      TInplacedEdit::NumericInRect(std::make_unique<TInplacedEditWidget>(viewport()), cell, std::move(binding)));
  // Handed over directly: the typed character replaces the value the editor shows.
  if (firstChar) editor.KeyPress(*firstChar);
  return editor;
}

TInplacedEdit& TStringGridWidget::OpenText(const TRect& cell, std::string text, TOnSetText onSetText) {
  list_.Reset();
  return editor_.Hold(TInplacedEdit::TextInRect(std::make_unique<TInplacedEditWidget>(viewport()), cell,
                                                std::move(text), std::move(onSetText)));
}

TInplacedListBox& TStringGridWidget::OpenList(const TRect& cell, const std::vector<std::string>& items, int selected,
                                              TOnSelect onSelect) {
  editor_.Reset();
  TInplacedListBox& list = list_.Hold(std::make_unique<TInplacedListBox>(
      std::make_unique<TInplacedListBoxWidget>(viewport()), cell.left, cell.top, cell.Width(), 1,
      grid_.CellsColor(), clBlack, std::move(onSelect)));
  for (const std::string& item : items) list.AddString(item);
  // Selected after the items are in, so that the index has an item to refer to.
  list.SetItemIndex(selected);
  return list;
}

void TStringGridWidget::PopupMenu(const std::vector<std::string>& items, TPoint at,
                                  std::function<void(int index)> onChoose) {
  editor_.Reset();
  list_.Reset();
  auto* menu = new QMenu(this);  // Qt parent ownership; deleted when it closes
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    QAction* action = menu->addAction(QString::fromStdString(items[static_cast<std::size_t>(i)]));
    // popup() returns at once, so the callback and the index are captured by value to last until
    // an item is chosen.
    connect(action, &QAction::triggered, this, [onChoose, i] {
      if (onChoose) onChoose(i);
    });
  }
  menu->popup(viewport()->mapToGlobal(QPoint(at.x, at.y)));
}

}  // namespace orbel
