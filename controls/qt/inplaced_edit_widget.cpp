/*
 * Connects the plain in-place editor and list with Qt widgets in both directions. The inner
 * widgets pass key, mouse and focus events to the bound editor or list, which holds the state, and
 * Changed copies that state back into the widgets. Until Bind has set the pointer, Changed returns
 * at once and no focus change is reported. A focus loss can be seen by Qt's event or by
 * RestoreFocus, and whichever comes first makes the single report.
 */
#include "controls/qt/inplaced_edit_widget.h"

#include "controls/qt/flat_button_widget.h"
#include "controls/qt/input_mapping.h"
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

namespace orbel {

namespace qt_detail {
namespace {

// A popup of the platform (a menu, a tool tip) takes no focus from an editor.
bool ClosesEditor(const QFocusEvent* e) { return e->reason() != Qt::PopupFocusReason; }

std::string Utf8Of(const QString& s) { return s.toStdString(); }

int PixelWidth(const QFont& font, std::string_view text) {
  return QFontMetrics(font).horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace

// Runs while the view's members are initialised, before its edit box or list is created, so it
// records the widget that was focused until then.
TFocusReturn::TFocusReturn() : previous_(QApplication::focusWidget()) {}

void TFocusReturn::Restore(QWidget* own) {
  if (previous_ && previous_ != own)
    previous_->setFocus(Qt::OtherFocusReason);
  else if (own)
    own->clearFocus();
}

// The flag is set before the caller reports, so a second loss raised from within that report is
// already refused.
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
  // QLineEdit's own handler is never called, so a key can't change the box's text behind the
  // editor. Shortcuts are tried first, then KeyDown, and only what is left is typed as characters.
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
    // With the base handler skipped, nothing in the box selects the text, so Changed is called to
    // show the new selection.
    if (e->matches(QKeySequence::SelectAll)) {
      editor->SetSelection(0, editor->Line().Length());
      view_.Changed();
      return;
    }
    // A key that KeyDown handles ends here and doesn't also type a character.
    if (editor->KeyDown(ToKeyCode(e->key()))) return;
    if (e->key() == Qt::Key_Backspace) {
      // Backspace is typed as control character 8, and the return keeps its e->text() from being
      // sent as well.
      editor->KeyPress(8);
      return;
    }
    // UTF-32 gives one KeyPress per code point, even where QString needs two UTF-16 units. The
    // editor is checked before each one, so the remaining characters are dropped once a KeyPress
    // has closed it.
    for (const char32_t c : e->text().toStdU32String()) {
      if (!view_.editor_ || view_.editor_->Closed()) break;
      view_.editor_->KeyPress(c);
    }
  }
  // Text composed by an input method arrives as typed characters.
  void inputMethodEvent(QInputMethodEvent* e) override {
    // Only committed text is passed on; text still being composed stays out of the box because the
    // base handler isn't called.
    for (const char32_t c : e->commitString().toStdU32String()) {
      if (!view_.editor_ || view_.editor_->Closed()) break;
      view_.editor_->KeyPress(c);
    }
    e->accept();
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    // A held key sends repeated releases too; they are skipped, so KeyUp comes only when the key
    // is really let go.
    if (view_.editor_ && !e->isAutoRepeat()) view_.editor_->KeyUp(ToKeyCode(e->key()));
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
    // The base class goes first because it updates the selection that ReportSelection reads.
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

// A resize of the parent gives the focus back, which closes the editor.
class TParentResizeFilter final : public QObject {
public:
  TInplacedEdit* editor_ = nullptr;

protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize && editor_) editor_->ParentResized();
    // The filter only watches: false lets the parent handle its resize as usual.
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
    if (list && list->KeyDown(ToKeyCode(e->key()))) return;
    // For a key the list didn't take, Qt moves its own current row, and the new row is then copied
    // to the list if it differs.
    QListWidget::keyPressEvent(e);
    if (view_.list_ && currentRow() != view_.list_->ItemIndex()) view_.list_->SetItemIndex(currentRow());
  }
  // The base handler isn't called, so a click doesn't move Qt's current row; that row follows when
  // Changed sets it from ItemIndex.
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
  resizeFilter_ = std::make_unique<qt_detail::TParentResizeFilter>();
  if (parent) parent->installEventFilter(resizeFilter_.get());
}

// A parent that went first has already destroyed its child widgets; the guarded pointers are then
// null and each delete does nothing.
TInplacedEditWidget::~TInplacedEditWidget() {
  if (parent_) parent_->removeEventFilter(resizeFilter_.get());
  delete box_.data();
  delete label_.data();
  delete spin_.data();
}

// The view and the resize filter both keep a plain pointer, so the editor must live for as long as
// events can reach them.
void TInplacedEditWidget::Bind(TInplacedEdit& editor) {
  editor_ = &editor;
  resizeFilter_->editor_ = &editor;
}

QLineEdit* TInplacedEditWidget::EditBox() const { return box_; }
QWidget* TInplacedEditWidget::SpinButton() const { return spin_; }
QLabel* TInplacedEditWidget::Label() const { return label_; }

void TInplacedEditWidget::TakeFocus() {
  if (!box_) return;
  // Qt gives the focus only to a visible widget, so the box is shown first.
  box_->show();
  box_->setFocus(Qt::OtherFocusReason);
  // Without an active window the platform reports no focus change; the editor has it anyway.
  ReportFocusEntered();
}

// setFocus may already have come through here by way of focusInEvent; the flag, set before the
// call, turns TakeFocus's own report into a no-op.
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

// editor_ is tested first, so a loss before Bind doesn't use up the one report that FirstLoss
// allows.
void TInplacedEditWidget::ReportFocusLost() {
  if (editor_ && focusReturn_.FirstLoss()) editor_->FocusLost();
}

int TInplacedEditWidget::TextWidth(std::string_view text) {
  return qt_detail::PixelWidth(label_ ? label_->font() : QFont(), text);
}

int TInplacedEditWidget::ParentWidth() { return parent_ ? parent_->width() : 0; }

void TInplacedEditWidget::Changed() {
  if (!editor_ || !box_ || syncing_) return;
  // A call that comes back here while the widgets are being set returns at once and isn't made up
  // for later.
  syncing_ = true;
  const QString text = QString::fromStdString(editor_->Text());
  // setText moves the cursor and drops the selection, so it is called only for a real difference,
  // and before the selection is set.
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
    // The caption ends where the editor begins: with Left at 100 and a text 40 pixels wide, the
    // label covers 60 to 100. An empty caption has width 0 and is hidden.
    label_->setGeometry(editor_->Left() - width, editor_->Top(), width, editor_->Height());
    label_->setVisible(width > 0);
  }
  if (editor_->HasSpinButton()) {
    // The spin button's widget is created when first needed and kept for later calls; without a
    // parent there is none.
    if (!spin_ && parent_) spin_ = new TLbSpeedButtonWidget(editor_->ScrollButton(), clBtnFace, parent_);
    if (spin_) {
      const TRect r = editor_->SpinButtonBounds();
      spin_->setGeometry(r.left, r.top, r.Width(), r.Height());
      spin_->setVisible(!r.Empty());
      spin_->update();
    }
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

// Unlike the editor, the list isn't told that it gained the focus, only that it lost it.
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
  // Rows already there stay as they are: with 2 rows shown and 5 items, items 2, 3 and 4 are
  // added.
  for (std::size_t i = static_cast<std::size_t>(widget_->count()); i < items.size(); ++i)
    widget_->addItem(QString::fromStdString(items[i]));
  widget_->setGeometry(list_->Left(), list_->Top(), list_->Width(), list_->Height());
  if (list_->Columns() > 1) {
    // Items run down one column and wrap into the next.
    widget_->setFlow(QListView::TopToBottom);
    widget_->setWrapping(true);
  }
  QPalette palette = widget_->palette();
  palette.setColor(QPalette::Base, ToQColor(list_->Color()));
  palette.setColor(QPalette::Text, ToQColor(list_->FontColor()));
  widget_->setPalette(palette);
  // A row can become current only once it exists, so this follows the adding of items; -1 leaves
  // no row current.
  widget_->setCurrentRow(list_->ItemIndex());
}

}  // namespace orbel
