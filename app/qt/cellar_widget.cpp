/*
 * Keeps one slot per editor of the bottom panel and makes at most one widget visible, picked from
 * the panel state given to Follow. AddCellarEditorWidgets fills the slots from the main window's
 * editors, and Follow and resizeEvent then fit the widgets to the panel. The splitter does not
 * know the panel: it turns a drag into a height and hands that to its callback, resizing nothing
 * itself.
 */
#include "app/qt/cellar_widget.h"

#include "app/editors/main_window_editors.h"
#include "app/main_window.h"
#include "app/qt/cable_table_edit_widget.h"
#include "app/qt/editor_frame_widget.h"
#include "app/qt/marker_table_widget.h"
#include "app/qt/plugin_edit_widget.h"
#include "app/qt/segm_edit_widget.h"

#include <QMouseEvent>
#include <QPointer>

namespace orbel {

namespace {

std::size_t IndexOf(CellarEditor editor) { return static_cast<std::size_t>(editor); }

}  // namespace

TCellarWidget::TCellarWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("Cellar");
  hide();
}

void TCellarWidget::AddEditor(CellarEditor editor, QWidget* widget) {
  if (!KnownCellarEditor(editor) || !widget) return;
  QPointer<QWidget>& slot = editors_[IndexOf(editor)];
  // Adding the same widget twice must stop here, or the delete below would destroy the widget that
  // is about to be stored.
  if (slot == widget) return;
  delete slot.data();
  slot = widget;
  widget->setParent(this);
  widget->setGeometry(rect());
  widget->hide();
}

QWidget* TCellarWidget::Editor(CellarEditor editor) const {
  return KnownCellarEditor(editor) ? editors_[IndexOf(editor)].data() : nullptr;
}

void TCellarWidget::Follow(const TCellar& cellar) {
  const auto front = cellar.Front();
  for (std::size_t i = 0; i < editors_.size(); ++i) {
    QWidget* w = editors_[i].data();
    if (!w) continue;
    // With no front editor this is false for each slot, so the whole panel empties.
    const bool shown = front && IndexOf(*front) == i;
    if (shown) {
      w->setGeometry(rect());
      w->raise();
    }
    w->setVisible(shown);
  }
}

void TCellarWidget::resizeEvent(QResizeEvent*) {
  for (const QPointer<QWidget>& w : editors_)
    if (w) w->setGeometry(rect());
}

void AddCellarEditorWidgets(TCellarWidget& cellar, TMain& main) {
  MainWindowEditors& e = main.Controllers().Cellar().Editors();
  cellar.AddEditor(CellarEditor::SegmEdit, new TSegmEditWidget(e.SegmEdit1));
  const std::pair<CellarEditor, TEditorFrame*> frames[] = {
      {CellarEditor::LimitEdit, &e.LimitEdit1},     {CellarEditor::RippleLimitEdit, &e.RippleLimitEdit1},
      {CellarEditor::LossCompenEdit, &e.LossCompenEdit1}, {CellarEditor::StdDataEdit, &e.StdDataEdit1},
      {CellarEditor::CalKitsEdit, &e.CalKitsEdit1}, {CellarEditor::CalStdsEdit, &e.CalStdsEdit1},
      {CellarEditor::StdClassEdit, &e.StdClassEdit1}};
  for (const auto& [editor, frame] : frames) cellar.AddEditor(editor, new TEditorFrameWidget(*frame));
  cellar.AddEditor(CellarEditor::PluginEdit, NewPluginEditWidget(e.PluginEdit1));
  // The last three editors are pointers that may be null; their slots then stay empty and Editor
  // returns null for them.
  if (e.CableTableEdit1) cellar.AddEditor(CellarEditor::CableTableEdit, new TCableTableEditWidget(*e.CableTableEdit1));
  if (e.IcmConfigEdit1) cellar.AddEditor(CellarEditor::IcmConfigEdit, new TEditorFrameWidget(*e.IcmConfigEdit1));
  if (e.MarkerTable1) {
    QPointer<TMarkerTableWidget> table = new TMarkerTableWidget(*e.MarkerTable1);
    cellar.AddEditor(CellarEditor::MarkerTable, table);
    // The callback can outlast the table widget, so it captures a QPointer, which turns null when
    // the widget is deleted; a repaint is then skipped.
    main.Controllers().ChannelWindows().RepaintMarkerTable = [table] {
      if (table && table->widget()) table->widget()->update();
    };
  }
}

TCellarSplitter::TCellarSplitter(std::function<void(int)> moved, QWidget* parent)
    : QWidget(parent), moved_(std::move(moved)) {
  setObjectName("CellarSplitter");
  setCursor(Qt::SizeVerCursor);
  hide();
}

void TCellarSplitter::mousePressEvent(QMouseEvent* event) {
  // Pressing another button during a drag clears the flag and so ends the drag.
  dragging_ = event->button() == Qt::LeftButton;
  grabY_ = event->position().toPoint().y();
}

void TCellarSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !parentWidget() || !moved_) return;
  // The strip follows the pointer where it was grabbed; the panel reaches from below the strip
  // to the bottom of the parent.
  const int stripTop = mapToParent(event->position().toPoint()).y() - grabY_;
  // In a parent 800 high, a strip 6 high dragged to top 594 gives 800 - (594 + 6) = 200. The
  // result is not limited here: a pointer far below the parent gives a negative height.
  moved_(parentWidget()->height() - (stripTop + height()));
}

void TCellarSplitter::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

}  // namespace orbel
