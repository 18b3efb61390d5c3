// Synthetic mouse events on an offscreen channel window widget open the footer's editors and
// menus, the trace row's lists, the memory menu and the title editor; what they commit reaches
// the channel through the same plain operations.
#include "display/qt/channel_window_popups.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/qt/inplaced_edit_widget.h"
#include "display/footer/channel_footer.h"
#include "display/channel_window.h"
#include "display/display_settings.h"
#include "display/qt/channel_window_widget.h"
#include "display/qt/diagram_mouse_router.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"
#include "support/scoped_install.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel {
namespace channel_window_popups_test {

// One view with its widget and mouse router on a manual clock. Member order matters: the loop and
// the channel parts are declared before the objects built on them, and partsSeam comes after parts
// because it is given their address.
struct PopupFixture {
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TraceChannelParts parts;
  test::ScopedInstall partsSeam{InstallChannelParts, &parts};
  std::unique_ptr<TView> view;
  std::unique_ptr<TChannelWindowWidget> widget;
  std::unique_ptr<TDiagramMouseRouter> router;
  DisplaySettings settings;

  // The main loop is installed before the view is built, and the footer is filled before the
  // paint, so a test can take click points from the label rectangles straight away.
  PopupFixture() {
    platform::installMainLoop(&loop);
    view = std::make_unique<TView>(0);
    TScanRange& range = *view->Channel().ScanRange;
    // A sweep from 1 to 3 GHz leaves room for the 2 GHz typed later as a start, which still lies
    // below the stop.
    range.Plan().SetStartFrequency(1e9, true);
    range.Plan().SetStopFrequency(3e9, true);
    Trace().RefreshAxis();
    view->AssignTraces();
    widget = std::make_unique<TChannelWindowWidget>(*view, clBlack);
    widget->SetDisplaySettings(&settings);
    widget->resize(700, 400);
    router = std::make_unique<TDiagramMouseRouter>(*widget, *view);
    router->SetDisplaySettings(settings);
    view->UpdateFooter();
    widget->grab();  // one paint lays the diagram out
  }
  // Tears down in reverse order: the router was given both widget and view, and the widget was
  // given the view. The loop is uninstalled last, while the loop member and the settings that
  // widget and router share are still alive.
  ~PopupFixture() {
    router.reset();
    widget.reset();
    view.reset();
    platform::installMainLoop(nullptr);
  }
  TScanRange& Range() const { return *view->Channel().ScanRange; }
  TTrace& Trace() const { return AsTrace(view->Channel().Trace(0)); }
  // The halves are integer divisions, so the point falls on a whole pixel: edges 10 and 15 give
  // 12.
  QPointF Centre(const TRect& r) const { return QPointF((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
  QPointF LabelPoint(FooterLabel l) const { return Centre(view->Footer().Label(l).rect); }
  void Send(QEvent::Type type, QPointF p, Qt::MouseButton button = Qt::LeftButton) {
    // Qt reports the buttons held after the event, so only a press lists its button; a release no
    // longer does.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent e(type, p, widget->mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &e);
  }
  void Click(QPointF p, Qt::MouseButton button = Qt::LeftButton) {
    // The pointer arrives without a button first, as with a real mouse, so hover handling has seen
    // this position before the press.
    Send(QEvent::MouseMove, p, Qt::NoButton);
    Send(QEvent::MouseButtonPress, p, button);
    Send(QEvent::MouseButtonRelease, p, button);
  }
  // Sends one key press per character with key code 0; the line edit inserts the event's text, so
  // the code is not needed.
  void Type(QWidget* target, const QString& text) {
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(target, &press);
    }
  }
  // The release goes to the same target as the press, so the target must survive handling the
  // press.
  void Key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
  }
  // Runs what is already due; a zero duration does not advance the manual clock.
  void Pump() { loop.processEvents(platform::Duration::zero()); }
  // Asks the router first, so the result is null when no editor is open, whatever other line edits
  // the widget may hold.
  QLineEdit* EditBox() const {
    TInplacedEdit* e = router->Popups().Editor();
    return e ? widget->findChild<QLineEdit*>() : nullptr;
  }
  // The menu's action of this caption (in a submenu too).
  static QAction* Action(QMenu* menu, const QString& caption) {
    // findChildren searches recursively, which is how submenu entries are reached. The caption
    // must match exactly, and null means there is no such entry.
    for (QAction* a : menu->findChildren<QAction*>())
      if (a->text() == caption) return a;
    return nullptr;
  }
};

TEST(ChannelWindowPopups, ClickingTheStartReadoutTypingTwoGAndEnterSetsTheStart) {
  PopupFixture f;
  f.Click(f.LabelPoint(FooterLabel::StartValue));
  ASSERT_NE(f.router->Popups().Editor(), nullptr);
  // A QPointer turns null if the box is deleted, where a plain pointer would dangle.
  QPointer<QLineEdit> box = f.EditBox();
  ASSERT_FALSE(box.isNull());
  f.Type(box, "2G");
  f.Key(box, Qt::Key_Return);
  // Work that the Return key left to the loop is done here, before the checks on the plan and the
  // editor.
  f.Pump();
  EXPECT_DOUBLE_EQ(f.Range().Plan().GetSweepStart(), 2e9);
  EXPECT_EQ(f.router->Popups().Editor(), nullptr) << "freed after the commit";
}

TEST(ChannelWindowPopups, FooterMenusForTheStepSizeSweepTypeAndIfBandwidth) {
  PopupFixture f;
  f.Click(f.LabelPoint(FooterLabel::Points), Qt::RightButton);
  ASSERT_NE(f.router->Popups().Menu(), nullptr);
  EXPECT_NE(PopupFixture::Action(f.router->Popups().Menu(), "Step Size"), nullptr);

  f.Click(f.LabelPoint(FooterLabel::SweepType));
  QMenu* types = f.router->Popups().Menu();
  ASSERT_NE(types, nullptr);
  QAction* log = PopupFixture::Action(types, "Log");
  ASSERT_NE(log, nullptr);
  // Lin being ticked shows that the sweep starts out linear, so the switch to Log below is a real
  // change.
  EXPECT_TRUE(PopupFixture::Action(types, "Lin")->isChecked());
  log->trigger();
  EXPECT_EQ(f.Range().Plan().SweepType, kSweepLog);

  // The next click takes its point from the footer's labels, so the footer is rebuilt for the new
  // sweep type first.
  f.view->UpdateFooter();
  f.Click(f.LabelPoint(FooterLabel::IFBW), Qt::RightButton);
  QMenu* ifbw = f.router->Popups().Menu();
  ASSERT_NE(ifbw, nullptr);
  // actions() counts top-level entries, including separators and submenu titles, so any entry
  // added or removed changes this number.
  EXPECT_EQ(ifbw->actions().size(), 38);
  PopupFixture::Action(ifbw, "100 Hz")->trigger();
  EXPECT_DOUBLE_EQ(f.Range().Plan().IFBW, 100);
}

TEST(ChannelWindowPopups, TheFormatListOfTheTraceRowSetsTheFormat) {
  PopupFixture f;
  const TSubView::Row& row = f.view->SubView(0).Rows()[0];
  // The row area is relative to the paint area, so both offsets are added to get widget
  // coordinates; 2 more pixels land inside the first row.
  const int y = f.view->PaintAreaRect().top + f.view->SubView(0).Areas().rows.top + 2;
  const int x = f.view->PaintAreaRect().left + (row.itemLeft[1] + row.itemRight[1]) / 2;
  // An item without width would make the midpoint above meaningless, so this is ruled out before
  // the click.
  ASSERT_LT(row.itemLeft[1], row.itemRight[1]);
  const int before = f.Trace().Settings().FormatType;
  f.Click(QPointF(x, y));
  TInplacedListBox* list = f.router->Popups().List();
  ASSERT_NE(list, nullptr);
  // This is the popup's own list, not the channel widget; the Return key below has to go to it.
  QPointer<QListWidget> widget = f.widget->findChild<QListWidget*>();
  ASSERT_FALSE(widget.isNull());
  // Picks an entry other than the current one, 1 when 0 is selected and otherwise 0, so that
  // committing must change the format.
  const int other = list->ItemIndex() == 0 ? 1 : 0;
  list->SetItemIndex(other);
  f.Key(widget, Qt::Key_Return);
  f.Pump();
  // Compared with the earlier format rather than with the chosen index, so the test does not
  // assume that list positions equal format numbers.
  EXPECT_NE(f.Trace().Settings().FormatType, before);
}

TEST(ChannelWindowPopups, TheMemoryMenuMemorizesAndTheTitleEditorSetsTheTitle) {
  PopupFixture f;
  // The menu is opened by a direct call, so this part does not depend on any click position.
  f.router->Popups().ShowMemoryMenu(QPoint(10, 10));
  QMenu* menu = f.router->Popups().Menu();
  ASSERT_NE(menu, nullptr);
  QAction* memorize = PopupFixture::Action(menu, "Data -> Mem");
  ASSERT_NE(memorize, nullptr);
  EXPECT_FALSE(PopupFixture::Action(menu, "Normalize") == nullptr);
  memorize->trigger();
  EXPECT_EQ(f.Trace().Memories().MemoryCount(), 1);

  f.view->SetShowTitle(true);
  f.view->SetTitle("Filter");
  // Painting again after the title is switched on lays it out, so TitleRect gives the place to
  // click.
  f.widget->grab();
  f.Click(f.Centre(f.view->TitleRect()));
  ASSERT_NE(f.router->Popups().Editor(), nullptr);
  QPointer<QLineEdit> box = f.EditBox();
  ASSERT_FALSE(box.isNull());
  EXPECT_EQ(box->text(), "Filter");
  f.Type(box, "Notch");  // replaces the selected title
  f.Key(box, Qt::Key_Return);
  f.Pump();
  EXPECT_EQ(f.view->GetTitle(), "Notch");
}

}  // namespace channel_window_popups_test
}  // namespace orbel
