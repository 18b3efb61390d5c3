// The segment and cable table editors through their widgets, offscreen: a typed digit opens
// the cell's editor with that digit, a second click on a cell opens it while a click on
// another cell only selects, the focus colours the frame, and the footer shows the points.
#include "app/qt/cable_table_edit_widget.h"
#include "app/qt/segm_edit_widget.h"

#include <gtest/gtest.h>

#include "platform/poll_event_loop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <filesystem>

#include "model/cable_table.h"
#include "model/channel/channel.h"
#include "model/channel/plain_trace.h"
#include "model/scan_range.h"
#include "support/quiet_window.h"
#include "support/scoped_install.h"

namespace orbel {
namespace {
namespace table_edit_widgets_test {

void Click(TStringGridWidget& w, const TRect& cell) {
  const QPointF at(cell.left + cell.Width() / 2, cell.top + cell.Height() / 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, w.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w.viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w.viewport(), &release);
}

void Type(TStringGridWidget& w, Qt::Key key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(&w, &press);
}

// The main loop the short-lived editors post their release to.
struct MainLoopScope {
  MainLoopScope() { platform::installMainLoop(&loop); }
  ~MainLoopScope() { platform::installMainLoop(nullptr); }
  platform::PollEventLoop loop;
};

// Three segments of 11 points, shown in a segment editor and its widget.
struct SegmWidgetFixture {
  SegmWidgetFixture() {
    range.Plan().BeginUpdate();
    range.Plan().SetSweepType(kSweepSegm);
    range.Plan().SetSegmentPoints(0, 11);
    range.Plan().InsertSegment(0);
    range.Plan().InsertSegment(1);
    range.Plan().EndUpdate();
    edit.Fill(range.Plan());
    widget.resize(700, 200);
    widget.show();
    QApplication::processEvents();
  }
  MainLoopScope mainLoop;
  TScanRange range;
  TSegmEdit edit;
  TSegmEditWidget widget{edit};
  TStringGridWidget& grid = widget.GridWidget();
};

TEST(TableEditWidgets, TypingADigitOpensThePointsEditorWithIt) {
  SegmWidgetFixture f;
  f.edit.sgSegm.MoveTo(3, 2);
  Type(f.grid, Qt::Key_X, "x");
  EXPECT_EQ(f.grid.Editor(), nullptr) << "a letter opens nothing";
  Type(f.grid, Qt::Key_5, "5");
  ASSERT_NE(f.grid.Editor(), nullptr);
  EXPECT_TRUE(f.grid.Editor()->IsNumeric());
  EXPECT_EQ(f.grid.Editor()->Text(), "5");
  const TRect cell = f.edit.sgSegm.CellRect(3, 2);
  EXPECT_EQ(f.grid.Editor()->Left(), cell.left);
  // Enter in the editor commits the typed count to the segment of that row.
  f.grid.Editor()->KeyDown(kKeyReturn);
  QApplication::processEvents();
  EXPECT_EQ(f.range.Plan().GetSegmentPoints(1), 5);
}

TEST(TableEditWidgets, ASecondClickOpensAndAClickOnAnotherCellOnlySelects) {
  SegmWidgetFixture f;
  Click(f.grid, f.edit.sgSegm.CellRect(2, 3));
  EXPECT_EQ(f.grid.Editor(), nullptr);
  EXPECT_EQ(f.edit.sgSegm.Col(), 2);
  EXPECT_EQ(f.edit.sgSegm.Row(), 3);
  Click(f.grid, f.edit.sgSegm.CellRect(3, 3));
  EXPECT_EQ(f.grid.Editor(), nullptr) << "another cell is only selected";
  EXPECT_EQ(f.edit.GetCurrentCol(), 2);
  Click(f.grid, f.edit.sgSegm.CellRect(3, 3));
  ASSERT_NE(f.grid.Editor(), nullptr) << "the second click on the same cell edits";
  EXPECT_EQ(f.grid.Editor()->Text(), "11");
}

TEST(TableEditWidgets, TheFocusColoursTheFrameAndTheFooterShowsThePoints) {
  SegmWidgetFixture f;
  const auto holds = [](const QImage& image, QColor colour) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (QColor(image.pixel(x, y)) == colour) return true;
    return false;
  };
  f.edit.sgSegm.DoFocusChanged(true);
  const QImage focused = f.widget.Render();
  EXPECT_TRUE(holds(focused, QColor(216, 212, 200)));
  f.edit.sgSegm.DoFocusChanged(false);
  const QImage unfocused = f.widget.Render();
  EXPECT_FALSE(holds(unfocused, QColor(216, 212, 200)));
  EXPECT_TRUE(holds(unfocused, QColor(130, 127, 120)));
  EXPECT_EQ(f.edit.lbPointsTotalName + f.edit.lbPointsTotal, "Total Points: 33 ");
  EXPECT_GT(f.edit.FooterHeight, 0);
  EXPECT_LT(f.grid.geometry().bottom(), f.widget.height() - f.edit.FooterHeight) << "the footer lies below the grid";
}

TEST(TableEditWidgets, TheCableTablesLastRowAppendsOnASecondClick) {
  std::filesystem::remove(TCableTable::UserFilePath());
  MainLoopScope mainLoop;
  PlainChannelParts parts;
  test::ScopedInstall partsSeam{InstallChannelParts, &parts};
  TCableTable table;
  test::QuietChannelWindow window;
  {
    FObjectPtr<TChannel> channel = CreateFObject<TChannel>(nullptr, &window, ChannelSupply{.cables = &table});
    TCableTableEdit edit(table);
    edit.Fill(*channel);
    TCableTableEditWidget widget(edit);
    widget.resize(700, 150);
    widget.show();
    QApplication::processEvents();
    TStringGridWidget& grid = widget.GridWidget();
    // The grid scrolls to its empty last row; clicking it twice appends an entry and edits it.
    Type(grid, Qt::Key_End);
    QKeyEvent last(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(&grid, &last);
    EXPECT_EQ(edit.GetCurrentRow(), 13);
    EXPECT_GT(grid.verticalScrollBar()->value(), 0) << "the bar follows the grid";
    Click(grid, edit.sgCableTable.CellRect(4, 14));
    Click(grid, edit.sgCableTable.CellRect(4, 14));
    EXPECT_EQ(table.Count(), 14);
    ASSERT_NE(grid.Editor(), nullptr);
  }
}

}  // namespace table_edit_widgets_test
}  // namespace
}  // namespace orbel
