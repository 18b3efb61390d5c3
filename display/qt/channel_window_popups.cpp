/*
 * Opens the editors, lists and menus of a channel window as children of the host widget. Requests
 * for diagrams arrive in screen points and those for the footer in window points; both are turned
 * into host coordinates before a control is made. Each opener first goes through FreeOpen, which
 * ends the editor or list before it and tells that editor's opener. Menus are separate: Popup
 * replaces the last menu, and their actions hold the view rather than the trace or footer, which
 * they reach only when an item is chosen.
 */
#include "display/qt/channel_window_popups.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <string>
#include <vector>

#include "controls/qt/inplaced_edit_widget.h"
#include "display/channel_window.h"
#include "display/memory_menu.h"
#include "display/qt/step_size_menu.h"
#include "trace/trace.h"

namespace orbel {
namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// A submenu of radio items, the one at `checked` checked; each runs `act` with its index.
void AddRadioItems(QMenu& menu, const std::vector<std::string>& captions, int checked,
                   const std::function<bool(int)>& enabled, const std::function<void(int)>& act) {
  for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
    QAction* a = menu.addAction(Text(captions[static_cast<std::size_t>(i)]));
    a->setCheckable(true);
    // A checked index outside the list, such as -1, leaves every item unchecked.
    a->setChecked(i == checked);
    a->setEnabled(enabled(i));
    // The handler is copied into the connection, because the menu outlives this call and the
    // caller's function object.
    QObject::connect(a, &QAction::triggered, [act, i] { act(i); });
  }
}

// Index 0 is the most recent memory. The eight captions must keep step with the eight entries of
// memoryItemEnabled, which is read with the same index.
const std::vector<std::string>& MemoryIndexCaptions() {
  static const std::vector<std::string> captions = {"1 (Recent)", "2 \u2193", "3 \u2193", "4 \u2193",
                                                    "5 \u2193",   "6 \u2193", "7 \u2193", "8 (Oldest)"};
  return captions;
}

}  // namespace

TChannelWindowPopups::TChannelWindowPopups(QWidget& host, TView& view, std::function<QPoint()> origin)
    : host_(host), view_(view), origin_(std::move(origin)), editor_([this] { EditorGone(); }) {}

TChannelWindowPopups::~TChannelWindowPopups() {
  // The menu is a child of the host and not owned here, so it would otherwise stay open after this
  // object has gone.
  if (menu_) delete menu_.data();
  editor_.Reset();
  list_.Reset();
}

QMenu* TChannelWindowPopups::Menu() const { return menu_.data(); }

QPoint TChannelWindowPopups::FromScreen(QPoint screen) const { return host_.mapFromGlobal(screen); }

void TChannelWindowPopups::EditorGone() {
  // The callback is moved out and the member emptied before the call, so it runs once per opening.
  // A callback that opens another editor therefore does not lose the one stored for the new
  // editor.
  auto closed = std::move(editorClosed_);
  editorClosed_ = nullptr;
  if (closed) closed();
}

void TChannelWindowPopups::FreeOpen() {
  list_.Reset();
  // The opener is told only when an editor was open; a freed list has no such callback.
  if (editor_) {
    editor_.Reset();
    EditorGone();
  }
}

void TChannelWindowPopups::OpenEditor(DiagramEditRequest q, std::function<void()> closed) {
  FreeOpen();
  const QPoint at = FromScreen({q.rect.left, q.rect.top});
  // Stored only after FreeOpen, which would otherwise run the new callback for the editor being
  // replaced and leave the new one with none.
  editorClosed_ = std::move(closed);
  editor_.Hold(TInplacedEdit::NumericWithLabel(std::make_unique<TInplacedEditWidget>(&host_), at.x(), at.y(),
                                               q.rect.Width(), q.rect.Height(), q.color, std::string(), q.direction,
                                               std::move(q.binding)));
}

void TChannelWindowPopups::OpenFooterEditor(FooterEditRequest q) {
  const QPoint o = origin_();
  DiagramEditRequest d;
  // The footer's rectangle is relative to the window, so the origin is added and the point taken
  // to the screen, then brought back to the host below. With the origin at (100, 50), a readout at
  // (20, 5) ends at host point (120, 55).
  const QPoint screen = host_.mapToGlobal(QPoint(o.x() + q.rect.left, o.y() + q.rect.top));
  d.rect = {screen.x(), screen.y(), screen.x() + q.rect.Width(), screen.y() + q.rect.Height()};
  d.color = clWhite;
  d.direction = q.direction;
  d.binding = std::move(q.binding);
  FreeOpen();
  const QPoint at = FromScreen({d.rect.left, d.rect.top});
  editor_.Hold(TInplacedEdit::NumericWithLabel(std::make_unique<TInplacedEditWidget>(&host_), at.x(), at.y(),
                                               d.rect.Width(), d.rect.Height(), d.color, q.caption, d.direction,
                                               std::move(d.binding)));
}

void TChannelWindowPopups::OpenList(DiagramListRequest q) {
  FreeOpen();
  const QPoint at = FromScreen({q.at.x, q.at.y});
  TInplacedListBox& list = list_.Hold(std::make_unique<TInplacedListBox>(
      std::make_unique<TInplacedListBoxWidget>(&host_), at.x(), at.y(), 0, q.columns, q.color, q.fontColor,
      std::move(q.onSelect)));
  // The strings are moved out of the request, which is this function's own copy. The selection is
  // set after the items, when its index has something to refer to.
  for (std::string& item : q.items) list.AddString(std::move(item));
  list.SetItemIndex(q.selected);
}

void TChannelWindowPopups::OpenTitleEditor() {
  const TRect t = view_.TitleRect();
  const std::string& title = view_.GetTitle();
  // Without a measuring function the text is estimated at 7 pixels a byte.
  const int textWidth = view_.FooterTextWidth ? view_.FooterTextWidth(title) : 7 * static_cast<int>(title.size());
  // Over the centred label: as wide as the panel less twice the label's left.
  const int labelLeft = std::max(0, (t.Width() - textWidth) / 2);
  // The width follows the text but is at least 40 pixels and at most the panel. For a panel of
  // 400, a text of 100 gives a left of 150 and a width of 100; an empty title gives 40, and a text
  // of 500 gives the full 400.
  const int width = std::max(t.Width() - 2 * labelLeft, std::min(t.Width(), 40));
  const int left = t.left + (t.Width() - width) / 2;
  const QPoint o = origin_();
  FreeOpen();
  TView* view = &view_;
  editor_.Hold(TInplacedEdit::TextWithLabel(std::make_unique<TInplacedEditWidget>(&host_), o.x() + left,
                                            o.y() + t.top, width, std::max(t.Height(), 1), clWhite, title,
                                            std::string(), edLeft,
                                            [view](const std::string& text) {
                                              view->SetTitle(text);
                                              view->RequestRepaint();
                                            },
                                            {}, {}));
}

void TChannelWindowPopups::CloseEditor() {
  // An editor that has already closed but is still held is left alone.
  if (TInplacedEdit* e = editor_.get(); e && !e->Closed()) e->Close(false);
}

void TChannelWindowPopups::Popup(std::unique_ptr<QMenu> menu, QPoint screen) {
  // The guarded pointer becomes null when a menu deletes itself on closing, so only a menu that
  // still exists is deleted here.
  if (menu_) delete menu_.data();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // From here the menu owns itself through delete-on-close, and menu_ merely observes it.
  menu_ = menu.release();
  menu_->popup(screen);
}

void TChannelWindowPopups::ShowMemoryMenu(QPoint screen) {
  // The trace serves only to build the menu and is not kept by any action; without one no menu
  // opens.
  const TTrace* trace = MemoryMenuTrace(view_);
  if (!trace) return;
  const MemoryMenuState s = MemoryMenuOf(*trace);
  TView* view = &view_;
  // Each item finds the trace again: it may have gone while the menu was open.
  auto apply = [view](MemoryMenuItem item, int index) {
    // The choice acts on the trace that is active at that moment, and does nothing if there is
    // none.
    if (TTrace* t = MemoryMenuTrace(*view)) ApplyMemoryMenuItem(*t, item, index);
  };
  auto menu = std::make_unique<QMenu>(&host_);
  QMenu* memory = menu->addMenu("Memory");
  QObject::connect(memory->addAction("Data -> Mem"), &QAction::triggered, [apply] { apply(MemoryMenuItem::Memorize, 0); });
  QMenu* math = memory->addMenu("Data Math");
  math->setEnabled(s.dataMathEnabled);
  // The position of a caption is the value given to SetDataMath and compared with the current
  // setting, so the order of this list must not change by itself.
  AddRadioItems(*math, {"Data / Mem", "Data * Mem", "Data - Mem", "Data + Mem", "OFF"}, s.dataMath,
                [](int) { return true; }, [apply](int i) { apply(MemoryMenuItem::DataMath, i); });
  QObject::connect(memory->addAction("Normalize"), &QAction::triggered, [apply] { apply(MemoryMenuItem::Normalize, 0); });
  memory->addSeparator();
  QAction* fifo = memory->addAction("Memory FIFO");
  fifo->setCheckable(true);
  fifo->setChecked(s.memoryFifo);
  // The operation inverts the trace's setting as it stands when chosen, not the check mark drawn
  // when the menu was built.
  QObject::connect(fifo, &QAction::triggered, [apply] { apply(MemoryMenuItem::MemoryFifo, 0); });
  QMenu* active = memory->addMenu("Active Memory");
  active->setEnabled(s.activeMemoryEnabled);
  const auto memoryEnabled = [s](int i) { return s.memoryItemEnabled[static_cast<std::size_t>(i)]; };
  AddRadioItems(*active, MemoryIndexCaptions(), s.activeMemory, memoryEnabled,
                [apply](int i) { apply(MemoryMenuItem::ActiveMemory, i); });
  QMenu* erase = memory->addMenu("Erase Memory");
  // A submenu's entry in its parent is its menu action, so that is what has to be hidden.
  erase->menuAction()->setVisible(s.eraseSubmenuVisible);
  AddRadioItems(*erase, MemoryIndexCaptions(), -1, memoryEnabled, [apply](int i) { apply(MemoryMenuItem::EraseMemory, i); });
  erase->addSeparator();
  QAction* all = erase->addAction("All");
  all->setEnabled(s.eraseAllEnabled);
  QObject::connect(all, &QAction::triggered, [apply] { apply(MemoryMenuItem::EraseAll, 0); });
  QAction* single = memory->addAction("Erase Memory");
  single->setVisible(s.eraseSingleVisible);
  single->setEnabled(s.eraseSingleEnabled);
  // The single item shows with fewer than two memories and is enabled with exactly one, so erasing
  // all erases just that one.
  QObject::connect(single, &QAction::triggered, [apply] { apply(MemoryMenuItem::EraseAll, 0); });
  QMenu* display = menu->addMenu("Trace Display");
  // The doubled ampersand shows as one; Qt would take a single one as a shortcut mark.
  AddRadioItems(*display, {"Data", "Memory", "Data && Mem", "OFF"}, s.traceDisplay,
                [s](int i) { return s.traceDisplayEnabled[static_cast<std::size_t>(i)]; },
                [apply](int i) { apply(MemoryMenuItem::TraceDisplay, i); });
  Popup(std::move(menu), screen);
}

void TChannelWindowPopups::ShowStepSizeMenu(QPoint screen, std::function<void()> chosen) {
  Popup(MakeStepSizeMenu(host_, std::move(chosen)), screen);
}

namespace {
void AddFooterItems(QMenu& menu, const std::vector<FooterMenuItem>& items, const std::function<void(int)>& select) {
  for (const FooterMenuItem& item : items) {
    QAction* a = menu.addAction(Text(item.caption));
    a->setCheckable(true);
    a->setChecked(item.checked);
    a->setEnabled(item.enabled);
    // The tag is passed on, not the position, so the footer can order or leave out items freely.
    QObject::connect(a, &QAction::triggered, [select, tag = item.tag] { select(tag); });
  }
}
}  // namespace

void TChannelWindowPopups::ShowSweepTypeMenu(QPoint screen) {
  auto menu = std::make_unique<QMenu>(&host_);
  TView* view = &view_;
  AddFooterItems(*menu, view_.Footer().SweepTypeMenu(), [view](int tag) { view->Footer().SweepTypeSelect(tag); });
  Popup(std::move(menu), screen);
}

void TChannelWindowPopups::ShowIfbwMenu(QPoint screen) {
  auto menu = std::make_unique<QMenu>(&host_);
  TView* view = &view_;
  AddFooterItems(*menu, view_.Footer().IfbwMenu(), [view](int tag) { view->Footer().IfbwSelect(tag); });
  Popup(std::move(menu), screen);
}

}  // namespace orbel
