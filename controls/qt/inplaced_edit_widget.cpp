#include "controls/qt/inplaced_edit_widget.h"

#include "controls/picture.h"
#include "controls/qt/qpainter_canvas.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace orbel {

int KeyCodeOfQtKey(int key) {
  switch (key) {
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_PageUp: return kKeyPageUp;
    case Qt::Key_PageDown: return kKeyPageDown;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_Delete: return kKeyDelete;
    case Qt::Key_Insert: return kKeyInsert;
    case Qt::Key_Backspace: return kKeyBack;
    case Qt::Key_Tab: return kKeyTab;
    case Qt::Key_Space: return kKeySpace;
    case Qt::Key_F1: return kKeyF1;
    default:
      if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
      return kKeyNone;
  }
}

namespace qt_detail {
namespace {

// A popup of the platform (a menu, a tool tip) takes no focus from an editor.
bool ClosesEditor(const QFocusEvent* e) { return e->reason() != Qt::PopupFocusReason; }

std::string Utf8Of(const QString& s) { return s.toStdString(); }

int PixelWidth(const QFont& font, std::string_view text) {
  return QFontMetrics(font).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace

TFocusReturn::TFocusReturn() : previous_(QApplication::focusWidget()) {}

void TFocusReturn::Restore(QWidget* own) {
  if (previous_ && previous_ != own)
    previous_->setFocus(Qt::OtherFocusReason);
  else if (own)
    own->clearFocus();
}

bool TFocusReturn::FirstLoss() {
  if (lost_) return false;
  lost_ = true;
  return true;
}

// The edit box: every key goes to the editor, which keeps the text; mouse selections are
// reported back to it.
class TEditBox final : public QLineEdit {
public:
  TEditBox(TInplacedEditWidget& view, QWidget* parent) : QLineEdit(parent), view_(view) {
    setFrame(false);
    // Edits go through the editor only: no context menu, no dropped text.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
  }

protected:
  void keyPressEvent(QKeyEvent* e) override {
    TInplacedEdit* editor = view_.editor_;
    if (!editor) return;
    if (e->matches(QKeySequence::Paste)) {
      editor->PasteKey(Utf8Of(QApplication::clipboard()->text()));
      return;
    }
    if (e->matches(QKeySequence::Copy)) {
      copy();
      return;
    }
    if (e->matches(QKeySequence::SelectAll)) {
      editor->SetSelection(0, editor->Line().Length());
      view_.Changed();
      return;
    }
    if (editor->KeyDown(KeyCodeOfQtKey(e->key()))) return;
    if (e->key() == Qt::Key_Backspace) {
      editor->KeyPress(8);
      return;
    }
    for (const char32_t c : e->text().toStdU32String()) {
      if (!view_.editor_ || view_.editor_->Closed()) break;
      view_.editor_->KeyPress(c);
    }
  }
  // Text composed by an input method arrives as typed characters.
  void inputMethodEvent(QInputMethodEvent* e) override {
    for (const char32_t c : e->commitString().toStdU32String()) {
      if (!view_.editor_ || view_.editor_->Closed()) break;
      view_.editor_->KeyPress(c);
    }
    e->accept();
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (view_.editor_ && !e->isAutoRepeat()) view_.editor_->KeyUp(KeyCodeOfQtKey(e->key()));
  }
  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    view_.ReportFocusEntered();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    if (ClosesEditor(e)) view_.ReportFocusLost();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QLineEdit::mouseReleaseEvent(e);
    ReportSelection();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QLineEdit::mouseMoveEvent(e);
    ReportSelection();
  }

private:
  void ReportSelection() {
    if (!view_.editor_) return;
    if (hasSelectedText())
      view_.editor_->SetSelection(selectionStart(), static_cast<int>(selectedText().toStdU32String().size()));
    else
      view_.editor_->SetSelection(cursorPosition(), 0);
  }
  TInplacedEditWidget& view_;
};

// The spin button's window: paints the flat button and passes the pointer's events to it.
class TSpinButtonWidget final : public QWidget, public TControlPeer {
public:
  explicit TSpinButtonWidget(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
  }
  ~TSpinButtonWidget() override {
    if (button_) button_->SetPeer(nullptr);
  }
  void Attach(TLbSpeedButton& button) {
    button_ = &button;
    button.SetPeer(this);
  }
  void Invalidate() override { update(); }

protected:
  void paintEvent(QPaintEvent*) override {
    if (!button_) return;
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    {
      QPainter painter(&image);
      TQPainterCanvas canvas(painter);
      button_->Paint(canvas);
    }
    QPainter(this).drawImage(0, 0, image);  // off-screen, then one copy
  }
  void enterEvent(QEnterEvent*) override {
    if (button_) button_->PlatformMouseEnter();
  }
  void leaveEvent(QEvent*) override {
    if (button_) button_->PlatformMouseLeave();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!button_) return;
    const QPoint p = e->position().toPoint();
    if (rect().contains(p)) button_->PlatformMouseEnter(); else button_->PlatformMouseLeave();
    button_->PlatformMouseMove(Shift(e), p.x(), p.y());
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    if (button_) button_->PlatformMouseDown(Button(e), Shift(e), p.x(), p.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    if (button_) button_->PlatformMouseUp(Button(e), Shift(e), p.x(), p.y());
  }

private:
  static TMouseButton Button(const QMouseEvent* e) {
    return e->button() == Qt::RightButton ? TMouseButton::Right
           : e->button() == Qt::MiddleButton ? TMouseButton::Middle
                                             : TMouseButton::Left;
  }
  static TShiftState Shift(const QMouseEvent* e) {
    TShiftState s;
    s.shift = e->modifiers() & Qt::ShiftModifier;
    s.ctrl = e->modifiers() & Qt::ControlModifier;
    s.alt = e->modifiers() & Qt::AltModifier;
    s.left = e->buttons() & Qt::LeftButton;
    s.right = e->buttons() & Qt::RightButton;
    s.middle = e->buttons() & Qt::MiddleButton;
    return s;
  }
  TLbSpeedButton* button_ = nullptr;
};

// A resize of the parent gives the focus back, which closes the editor.
class TParentResizeFilter final : public QObject {
public:
  TInplacedEdit* editor_ = nullptr;

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize && editor_) editor_->ParentResized();
    return false;
  }
};

class TListWidget final : public QListWidget {
public:
  TListWidget(TInplacedListBoxWidget& view, QWidget* parent) : QListWidget(parent), view_(view) {
    setFrameShape(QFrame::Box);
    setContextMenuPolicy(Qt::NoContextMenu);
  }

protected:
  void keyPressEvent(QKeyEvent* e) override {
    TInplacedListBox* list = view_.list_;
    if (list && list->KeyDown(KeyCodeOfQtKey(e->key()))) return;
    QListWidget::keyPressEvent(e);
    if (view_.list_ && currentRow() != view_.list_->ItemIndex()) view_.list_->SetItemIndex(currentRow());
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (view_.list_) view_.list_->MouseDown(e->position().toPoint().x(), e->position().toPoint().y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (view_.list_) view_.list_->MouseUp(e->button() == Qt::LeftButton);
  }
  void focusOutEvent(QFocusEvent* e) override {
    QListWidget::focusOutEvent(e);
    if (ClosesEditor(e)) view_.ReportFocusLost();
  }

private:
  TInplacedListBoxWidget& view_;
};

}  // namespace qt_detail

// ---- editor ---------------------------------------------------------------------------

TInplacedEditWidget::TInplacedEditWidget(QWidget* parent) : parent_(parent) {
  box_ = new qt_detail::TEditBox(*this, parent);
  label_ = new QLabel(parent);
  label_->setAutoFillBackground(true);  // opaque
  spin_ = new qt_detail::TSpinButtonWidget(parent);
  resizeFilter_ = std::make_unique<qt_detail::TParentResizeFilter>();
  if (parent) parent->installEventFilter(resizeFilter_.get());
}

TInplacedEditWidget::~TInplacedEditWidget() {
  if (parent_) parent_->removeEventFilter(resizeFilter_.get());
  delete box_.data();
  delete label_.data();
  delete spin_.data();
}

void TInplacedEditWidget::Bind(TInplacedEdit& editor) {
  editor_ = &editor;
  if (spin_) spin_->Attach(editor.ScrollButton());
  resizeFilter_->editor_ = &editor;
}

QLineEdit* TInplacedEditWidget::EditBox() const { return box_; }
QWidget* TInplacedEditWidget::SpinButton() const { return spin_; }
QLabel* TInplacedEditWidget::Label() const { return label_; }

void TInplacedEditWidget::TakeFocus() {
  if (!box_) return;
  box_->show();
  box_->setFocus(Qt::OtherFocusReason);
  // Without an active window the platform reports no focus change; the editor has it anyway.
  ReportFocusEntered();
}

void TInplacedEditWidget::ReportFocusEntered() {
  if (focusEntered_ || !editor_) return;
  focusEntered_ = true;
  editor_->FocusEntered();
}

void TInplacedEditWidget::RestoreFocus() {
  focusReturn_.Restore(box_);
  // Without an active window the platform reports no focus change; the editor closes anyway.
  ReportFocusLost();
}

void TInplacedEditWidget::ReportFocusLost() {
  if (editor_ && focusReturn_.FirstLoss()) editor_->FocusLost();
}

int TInplacedEditWidget::TextWidth(std::string_view text) {
  return qt_detail::PixelWidth(label_ ? label_->font() : QFont(), text);
}

int TInplacedEditWidget::ParentWidth() { return parent_ ? parent_->width() : 0; }

void TInplacedEditWidget::Changed() {
  if (!editor_ || !box_ || syncing_) return;
  syncing_ = true;
  const QString text = QString::fromStdString(editor_->Text());
  if (box_->text() != text) box_->setText(text);
  const TLineText& line = editor_->Line();
  if (line.SelLength() > 0)
    box_->setSelection(line.SelStart(), line.SelLength());
  else
    box_->setCursorPosition(line.SelStart());
  box_->setGeometry(editor_->Left(), editor_->Top(), editor_->Width(), editor_->Height());
  QPalette palette = box_->palette();
  palette.setColor(QPalette::Base, ToQColor(editor_->Color()));
  palette.setColor(QPalette::Text, ToQColor(editor_->FontColor()));
  box_->setPalette(palette);
  if (label_) {
    const QString caption = QString::fromStdString(editor_->LabelText());
    label_->setText(caption);
    const int width = caption.isEmpty() ? 0 : TextWidth(editor_->LabelText());
    label_->setGeometry(editor_->Left() - width, editor_->Top(), width, editor_->Height());
    label_->setVisible(width > 0);
  }
  if (spin_) {
    const TRect r = editor_->SpinButtonBounds();
    spin_->setGeometry(r.left, r.top, r.Width(), r.Height());
    spin_->setVisible(editor_->HasSpinButton() && !r.Empty());
    spin_->update();
  }
  syncing_ = false;
}

// ---- list -----------------------------------------------------------------------------

TInplacedListBoxWidget::TInplacedListBoxWidget(QWidget* parent) {
  widget_ = new qt_detail::TListWidget(*this, parent);
}

TInplacedListBoxWidget::~TInplacedListBoxWidget() { delete widget_.data(); }

void TInplacedListBoxWidget::Bind(TInplacedListBox& list) { list_ = &list; }

QListWidget* TInplacedListBoxWidget::List() const { return widget_; }

void TInplacedListBoxWidget::TakeFocus() {
  if (!widget_) return;
  widget_->show();
  widget_->setFocus(Qt::OtherFocusReason);
}

void TInplacedListBoxWidget::RestoreFocus() {
  focusReturn_.Restore(widget_);
  ReportFocusLost();
}

void TInplacedListBoxWidget::ReportFocusLost() {
  if (list_ && focusReturn_.FirstLoss()) list_->FocusLost();
}

int TInplacedListBoxWidget::TextWidth(std::string_view text) {
  return qt_detail::PixelWidth(widget_ ? widget_->font() : QFont(), text);
}

int TInplacedListBoxWidget::ItemHeight() {
  const QFont font = widget_ ? widget_->font() : QFont();
  return QFontMetrics(font).height();
}

void TInplacedListBoxWidget::Changed() {
  if (!list_ || !widget_) return;
  const auto& items = list_->Items();
  while (widget_->count() > static_cast<int>(items.size())) delete widget_->takeItem(widget_->count() - 1);
  for (std::size_t i = static_cast<std::size_t>(widget_->count()); i < items.size(); ++i)
    widget_->addItem(QString::fromStdString(items[i]));
  widget_->setGeometry(list_->Left(), list_->Top(), list_->Width(), list_->Height());
  if (list_->Columns() > 1) {
    widget_->setFlow(QListView::TopToBottom);
    widget_->setWrapping(true);
  }
  QPalette palette = widget_->palette();
  palette.setColor(QPalette::Base, ToQColor(list_->Color()));
  palette.setColor(QPalette::Text, ToQColor(list_->FontColor()));
  widget_->setPalette(palette);
  widget_->setCurrentRow(list_->ItemIndex());
}

}  // namespace orbel
