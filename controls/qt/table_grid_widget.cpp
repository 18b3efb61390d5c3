/*
 * Connects a table grid to a Qt viewport through the view interface. The grid reports changed
 * areas, which collect in stale_; paintEvent has the grid redraw what is both stale and exposed
 * into backing_, then copies the image to the screen and adds the caret. A single cell can skip
 * that path: ImmediateCanvas hands out a canvas on the same image and CellDrawn closes it, so the
 * two must be called in pairs. Scroll bar changes made for the grid are guarded by changingBars_
 * so that they do not return as scroll messages.
 */
#include "controls/qt/table_grid_widget.h"

#include "controls/qt/input_mapping.h"
#include "controls/qt/qt_rect.h"
#include "controls/table_grid/grid_cursors.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace orbel {

TTableGridWidget::TTableGridWidget(QWidget* parent) : TTableGridWidget(std::make_unique<TTableGrid>(), nullptr, parent) {}

TTableGridWidget::TTableGridWidget(TTableGrid& grid, QWidget* parent) : TTableGridWidget(nullptr, &grid, parent) {}

// The public constructors pass either an owned grid or a shown one. ownGrid_ is declared before
// grid_, so it is already filled when the reference binds to it.
TTableGridWidget::TTableGridWidget(std::unique_ptr<TTableGrid> own, TTableGrid* shown, QWidget* parent)
    : QAbstractScrollArea(parent), ownGrid_(std::move(own)), grid_(shown ? *shown : *ownGrid_) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setMouseTracking(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (const TGridCursorImage& image : kGridCursorImages) {
    const TPicture picture = TPicture::FromResource(image.resource);
    // A cursor without a picture is left out of the map, and SetCursor then falls back to the
    // arrow.
    if (picture.Empty()) continue;
    cursors_.emplace(image.id, QCursor(QPixmap::fromImage(ToTransparentImage(picture)), image.hotX, image.hotY));
  }
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) { ScrollBarMoved(0, v); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) { ScrollBarMoved(1, v); });
  grid_.SetView(this);
  resize(200, 200);
  grid_.WindowCreated();
  SetCursor(grid_.Cursor());
}

TTableGridWidget::~TTableGridWidget() {
  // The canvas is built on the painter, so it has to go first.
  immediateCanvas_.reset();
  immediatePainter_.reset();
  grid_.SetView(nullptr);
}

int TTableGridWidget::ClientWidth() const { return viewport()->width(); }
int TTableGridWidget::ClientHeight() const { return viewport()->height(); }

void TTableGridWidget::Invalidate(const TRect& r) {
  // The area is recorded here as well as passed to Qt, because a paint may come while the grid is
  // updating and leave it undrawn.
  stale_ += ToQRect(r);
  viewport()->update(ToQRect(r));
}

void TTableGridWidget::InvalidateAll() {
  stale_ += viewport()->rect();
  viewport()->update();
}

void TTableGridWidget::SetScrollBar(int bar, int max, int mask, int pos) {
  QScrollBar* scrollBar = bar == 0 ? horizontalScrollBar() : verticalScrollBar();
  // The earlier flag is restored rather than cleared, so a nested call does not lift the guard of
  // the outer one.
  const bool wasChanging = changingBars_;
  changingBars_ = true;
  // Range and steps change only with a mask of 5; otherwise just the position is set. A default
  // row height of 20 gives steps of 20 and pages of 100, on either bar.
  if (mask == 5) {
    scrollBar->setRange(0, max);
    scrollBar->setSingleStep(grid_.DefRowHeight());
    scrollBar->setPageStep(5 * grid_.DefRowHeight());
  }
  scrollBar->setValue(pos);
  changingBars_ = wasChanging;
}

void TTableGridWidget::ShowHideScrollBar(bool horz, bool vert) {
  const Qt::ScrollBarPolicy policy = horz ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  // Without this return each call would queue another layout.
  if (horizontalScrollBarPolicy() == policy) return;
  // The viewport's size changes with the bar: lay out again once this pass has ended.
  QTimer::singleShot(0, this, [this, policy] {
    setHorizontalScrollBarPolicy(policy);
    grid_.Resized();
    viewport()->update();
  });
}

void TTableGridWidget::ScrollBarMoved(int bar, int value) {
  if (changingBars_) return;
  grid_.ScrollMessage(bar, TTableGrid::TScrollCode::ThumbPosition, value);
}

void TTableGridWidget::SetCursor(TGridCursor cursor) {
  if (cursor == TGridCursor::HorzSplit) {
    viewport()->setCursor(Qt::SplitHCursor);
    return;
  }
  const auto found = cursors_.find(cursor);
  if (found == cursors_.end()) {
    viewport()->setCursor(Qt::ArrowCursor);
  } else {
    viewport()->setCursor(found->second);
  }
}

void TTableGridWidget::CreateCaret(const TFont& font) {
  caretHeight_ = QFontMetrics(ToQFont(font)).height() + 2;
}

QRect TTableGridWidget::CaretRect() const { return QRect(caretPos_.x(), caretPos_.y(), 1, caretHeight_); }

void TTableGridWidget::ShowCaretAt(int x, int y) {
  // Refreshes the old place before caretPos_ changes, so the caret is wiped there; the second
  // update draws it at the new one.
  viewport()->update(CaretRect());
  caretPos_ = QPoint(x, y);
  caretShown_ = true;
  viewport()->update(CaretRect());
}

void TTableGridWidget::HideCaret() {
  if (!caretShown_) return;
  caretShown_ = false;
  viewport()->update(CaretRect());
}

int TTableGridWidget::TextWidth(const TFont& font, const std::string& text) {
  return QFontMetrics(ToQFont(font)).horizontalAdvance(QString::fromStdString(text));
}

TCanvas* TTableGridWidget::ImmediateCanvas() {
  // Null until a paint has made an image of the current size, and also while an earlier canvas is
  // still open, since an image takes one painter at a time.
  if (backing_.isNull() || backing_.size() != viewport()->size() || immediatePainter_) return nullptr;
  immediatePainter_.emplace(&backing_);
  immediateCanvas_.emplace(*immediatePainter_);
  return &*immediateCanvas_;
}

void TTableGridWidget::CellDrawn(const TRect& r) {
  immediateCanvas_.reset();
  immediatePainter_.reset();
  // The image already holds the new cell, so it is only copied to the screen and stale_ stays as
  // it is.
  viewport()->update(ToQRect(r));
}

bool TTableGridWidget::event(QEvent* event) {
  // Typed characters and the navigation keys reach the grid before any shortcut of the form.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Accepting the override makes Qt deliver the key as an ordinary key press instead of
    // triggering a shortcut.
    if (ToKeyCode(key->key()) != kKeyNone || !key->text().isEmpty()) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void TTableGridWidget::paintEvent(QPaintEvent* event) {
  // A new size discards the old image, so the whole viewport becomes stale.
  if (backing_.size() != viewport()->size()) {
    backing_ = QImage(viewport()->size(), QImage::Format_RGB32);
    backing_.fill(Qt::white);
    stale_ = viewport()->rect();
  }
  // The bounding rectangle may take in clean areas between stale ones: squares 10 wide at x 0 and
  // x 50 give one strip 60 wide.
  const QRect dirty = (stale_ & event->region()).boundingRect();
  // While the grid is updating, the old image is shown and stale_ is kept for a later paint.
  if (!dirty.isEmpty() && !grid_.Updating()) {
    QPainter painter(&backing_);
    TQPainterCanvas canvas(painter);
    // QRect's right() is the last pixel inside, while the clip ends one past it: left 10 and width
    // 5 give right 14, so the clip ends at 15.
    canvas.SetClipRect({dirty.left(), dirty.top(), dirty.right() + 1, dirty.bottom() + 1});
    grid_.Paint(canvas);
    stale_ -= dirty;
  }
  QPainter screen(viewport());
  screen.drawImage(event->rect(), backing_, event->rect());
  // Drawn on the screen and not into backing_, so hiding the caret takes only a fresh copy of the
  // image.
  if (caretShown_) screen.fillRect(CaretRect(), Qt::black);
}

void TTableGridWidget::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  grid_.Resized();
}

void TTableGridWidget::keyPressEvent(QKeyEvent* event) {
  grid_.KeyDown(ToKeyCode(event->key()), ToShiftState(event->modifiers(), Qt::NoButton));
  // With Ctrl held the key goes to KeyDown alone, since its text may be a control character.
  if (!event->modifiers().testFlag(Qt::ControlModifier)) {
    for (char32_t ch : event->text().toUcs4()) grid_.KeyPress(ch);
  }
  event->accept();
}

void TTableGridWidget::mousePressEvent(QMouseEvent* event) {
  const std::optional<TMouseButton> button = ToMouseButton(event->button());
  if (!button) return;
  const QPoint p = event->position().toPoint();
  grid_.MouseDown(*button, ToShiftState(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TTableGridWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  grid_.MouseMove(ToShiftState(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TTableGridWidget::mouseReleaseEvent(QMouseEvent* event) {
  const std::optional<TMouseButton> button = ToMouseButton(event->button());
  if (!button) return;
  const QPoint p = event->position().toPoint();
  grid_.MouseUp(*button, ToShiftState(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TTableGridWidget::wheelEvent(QWheelEvent* event) {
  grid_.MouseWheel(event->angleDelta().y());
  event->accept();
}

void TTableGridWidget::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  grid_.FocusGained();
}

void TTableGridWidget::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  grid_.FocusLost();
}

}  // namespace orbel
