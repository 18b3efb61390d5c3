// The titled string grid in its Qt widget, offscreen: keys move the current cell and the bars
// follow, the wheel scrolls, only the rows in view are drawn, and an editor opens over a cell
// with the character handed to it, a list in its place.
#include "controls/qt/string_grid_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "platform/poll_event_loop.h"

#include <string>

namespace orbel {
namespace {

// The main loop the short-lived editors post their release to.
struct MainLoopScope {
  MainLoopScope() { platform::installMainLoop(&loop); }
  ~MainLoopScope() { platform::installMainLoop(nullptr); }
  platform::PollEventLoop loop;
};

struct GridWidgetFixture {
  GridWidgetFixture() {
    grid.SetColCount(3);
    grid.SetRowCount(20001);
    grid.SetDefaultColWidth(60);
    grid.SetDefaultRowHeight(18);
    widget.resize(240, 160);
    widget.show();
    QApplication::processEvents();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &press);
  }
  MainLoopScope mainLoop;
  TEmiStringGrid grid;
  TStringGridWidget widget{grid};
};

TEST(StringGridWidget, KeysMoveTheCellAndTheBarsFollow) {
  GridWidgetFixture f;
  EXPECT_EQ(f.grid.Width(), f.widget.viewport()->width()) << "the grid takes the viewport's size";
  f.Key(Qt::Key_PageDown);
  EXPECT_EQ(f.grid.Row(), 1 + f.grid.VisibleRowCount());
  EXPECT_EQ(f.widget.verticalScrollBar()->value(), f.grid.TopRow() - 1);
  f.Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(f.grid.Row(), 20000);
  EXPECT_EQ(f.widget.verticalScrollBar()->value(), f.widget.verticalScrollBar()->maximum());
  EXPECT_EQ(f.widget.verticalScrollBar()->maximum(), f.grid.MaxTopRow() - 1);
  // The bar scrolls the grid; the current cell stays where it was.
  f.widget.verticalScrollBar()->setValue(99);
  EXPECT_EQ(f.grid.TopRow(), 100);
  EXPECT_EQ(f.grid.Row(), 20000);
  QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(f.widget.viewport(), &wheel);
  EXPECT_EQ(f.grid.TopRow(), 97) << "three rows a notch";
  const QImage image = f.widget.Render();
  EXPECT_EQ(image.size(), f.widget.viewport()->size());
}

TEST(StringGridWidget, TypedCharactersReachTheOwnerWhichOpensAnEditorWithThem) {
  GridWidgetFixture f;
  f.grid.SetCell(1, 1, "7");
  double stored = 0;
  f.grid.OnKeyPress = [&](TEmiStringGrid& g, char32_t c) {
    TNumericBinding b;
    b.OnGetValue = [] { return 7.0; };
    b.OnSetValue = [&](double v) { stored = v; };
    f.widget.OpenNumeric(g.CellRect(g.Col(), g.Row()), b, c);
  };
  f.Key(Qt::Key_4, Qt::NoModifier, "4");
  ASSERT_NE(f.widget.Editor(), nullptr);
  EXPECT_EQ(f.widget.Editor()->Text(), "4");
  f.widget.Editor()->KeyPress(U'2');
  f.widget.Editor()->KeyDown(kKeyReturn);
  EXPECT_EQ(stored, 42);
  // A list over a cell takes the editor's place.
  int chosen = -1;
  TInplacedListBox& list = f.widget.OpenList(f.grid.CellRect(2, 1), {"A", "B", "C"}, 1, [&](int i) { chosen = i; });
  EXPECT_EQ(f.widget.Editor(), nullptr);
  EXPECT_EQ(f.widget.List(), &list);
  EXPECT_EQ(list.ItemIndex(), 1);
  EXPECT_EQ(chosen, -1);
}

}  // namespace
}  // namespace orbel
