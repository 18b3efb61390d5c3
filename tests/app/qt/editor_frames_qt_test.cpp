// The frames of the lower panel as their widgets show them, rendered off-screen: the focus
// colour of the frame, check boxes of the kit list, merged header cells of the standards
// grid, and the marker table's view.
#include "app/qt/editor_frame_widget.h"
#include "app/qt/marker_table_widget.h"

#include <gtest/gtest.h>

#include <QImage>

#include "app/editors/cal_kits_edit.h"
#include "app/editors/cal_stds_edit.h"
#include "app/editors/icm_config_edit.h"
#include "app/editors/limit_edit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "foundation/files/data_folders.h"
#include "link/device.h"
#include "trace/markers/trace_markers.h"
#include "app/editors/frames_fixture.h"
#include "support/app/recording_icm_config.h"

#include <filesystem>

namespace orbel {
namespace {
namespace editor_frames_qt_test {

// QRgb holds red in its high byte and TColor in its low one, so the channels are repacked before
// colours are compared.
TColor Pixel(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// QRect's right and bottom are the last pixels inside, hence the inclusive loops. One matching
// pixel is enough.
bool Holds(const QImage& image, const QRect& area, TColor colour) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (Pixel(image, x, y) == colour) return true;
  return false;
}

// CellRect counts from the grid's own corner; adding the grid's position gives coordinates in the
// rendered widget. TRect's right and bottom lie just outside, so width and height carry over
// unchanged.
QRect CellArea(const TEmiStringGrid& g, int col, int row) {
  const TRect r = g.CellRect(col, row);
  return QRect(g.Left() + r.left, g.Top() + r.top, r.Width(), r.Height());
}

TEST(EditorFramesQt, TheFocusedFrameTakesItsFocusColour) {
  test::FramesFixture f;
  TLimitEdit limit{*f.views};
  // Rows below the current one show the cells' colour, which is the frame's.
  for (int i = 0; i < 3; ++i) f.Trace(0, 0).Limits().GetLimitLine().InsertSegment(0);
  limit.Fill(&f.Trace(0, 0));
  TEditorFrameWidget widget(limit);
  widget.resize(700, 200);
  limit.Enter(1.0);
  const QImage focused = widget.Render();
  limit.Exit();
  // The same widget is rendered again after Exit, so the colour has to follow the frame's state at
  // the time of painting.
  const QImage unfocused = widget.Render();
  EXPECT_TRUE(Holds(focused, focused.rect(), RGB(216, 212, 200)));
  EXPECT_FALSE(Holds(unfocused, unfocused.rect(), RGB(216, 212, 200)));
  EXPECT_TRUE(Holds(unfocused, unfocused.rect(), RGB(130, 127, 120)));
}

TEST(EditorFramesQt, TheInLineConfigurationGridGreysItsFixedColumnsOutsideTheCurrentRow) {
  test::RecordingIcm icm;
  TIcmConfigEdit edit{icm};
  TEditorFrameWidget widget(edit);
  widget.resize(700, 106);
  edit.Enter(1.0);
  const QImage image = widget.Render();
  const TEmiStringGrid& g = edit.Grid();
  // The checks below take row 1 as the current row and row 2 as one outside it.
  ASSERT_EQ(g.Row(), 1);
  // Columns 2, 4 and 5 are grey in row 2 but not in the current row. Columns 1 and 3, checked
  // after the loop, are not grey even in row 2.
  for (int col : {2, 4, 5}) {
    EXPECT_TRUE(Holds(image, CellArea(g, col, 2), RGB(240, 240, 240))) << col;
    EXPECT_FALSE(Holds(image, CellArea(g, col, 1), RGB(240, 240, 240))) << col;
  }
  EXPECT_FALSE(Holds(image, CellArea(g, 1, 2), RGB(240, 240, 240)));
  EXPECT_FALSE(Holds(image, CellArea(g, 3, 2), RGB(240, 240, 240)));
}

class KitFramesQt : public ::testing::Test {
public:
  KitFramesQt() {
    // Clears the whole data folder first, so files left by an earlier test cannot affect the kit
    // library. The device is installed before the library is built.
    std::filesystem::remove_all(GetDataRoot());
    TDevice::Install(&device);
    library = std::make_unique<TCalKitsDM>();
  }
  ~KitFramesQt() override {
    // Undoes the set-up in reverse: the library goes while the device is still installed.
    library.reset();
    TDevice::Install(nullptr);
  }
  TDevice device;
  std::unique_ptr<TCalKitsDM> library;
};

TEST_F(KitFramesQt, TheKitListDrawsCheckBoxesForTheSelectColumn) {
  TCalKitsEdit kits;
  kits.Fill();
  TEditorFrameWidget widget(kits);
  widget.resize(900, 300);
  kits.Enter(1.0);
  const QImage image = widget.Render();
  const TEmiStringGrid& g = kits.Grid();
  // The boxes' states are held as cell texts. Asserting them first makes sure that the two
  // pictures compared below belong to different states.
  ASSERT_EQ(g.Cell(3, 1), "Checked");
  ASSERT_EQ(g.Cell(3, 2), "Unchecked");
  // A checked and an unchecked box differ.
  const QImage checked = image.copy(CellArea(g, 3, 1));
  const QImage unchecked = image.copy(CellArea(g, 3, 2));
  EXPECT_NE(checked, unchecked);
}

TEST_F(KitFramesQt, TheStandardsGridMergesEqualHeaderCells) {
  TCalStdsEdit stds;
  TCalKit& kit = library->GetKit(0);
  stds.Fill(&kit);
  TEditorFrameWidget widget(stds);
  widget.resize(1400, 200);
  stds.Enter(1.0);
  const QImage image = widget.Render();
  const TEmiStringGrid& g = stds.Grid();
  // The grid line between columns 1 and 2: drawn in the data rows, covered by the merged
  // "Standard" cell in header row 0, and there in header row 1 ("N" and "Type").
  const int lineX = g.Left() + g.CellRect(1, 0).right;
  // Samples at half the row's height, away from the horizontal grid lines.
  const auto lineAt = [&](int row) {
    const QRect cell = CellArea(g, 1, row);
    return Pixel(image, lineX, cell.center().y());
  };
  // Rows 2 and 1 show that the sampled column really meets the grid line; only then does its
  // absence in row 0 mean that the cells were merged.
  EXPECT_EQ(lineAt(2), RGB(192, 192, 192));
  EXPECT_EQ(lineAt(1), RGB(192, 192, 192));
  EXPECT_NE(lineAt(0), RGB(192, 192, 192));
}

TEST(EditorFramesQt, TheMarkerTableViewShowsItsLinesOnTheBackground) {
  test::FramesFixture f;
  TMarkerProperties mp;
  TDisplayProperties dp(mp);
  dp.SetBackgroundColor(RGB(0, 0, 0));
  dp.SetTraceColor(0, RGB(255, 255, 0));
  TMarkerTable table(*f.views, dp, mp);
  TMarkerTableWidget widget(table);
  widget.resize(500, 120);
  const QImage empty = widget.RenderView();
  // With no marker enabled the trace colour must be absent, so that finding it later can only come
  // from the marker's line.
  EXPECT_FALSE(Holds(empty, empty.rect(), RGB(255, 255, 0)));
  EXPECT_EQ(Pixel(empty, 10, 10), RGB(0, 0, 0));
  // The widget is not told of the change: RenderView has to read the markers when it paints. The
  // line is expected within the top 24 pixels.
  f.Trace(0, 0).Markers().Marker(0).SetEnabled(true);
  const QImage one = widget.RenderView();
  EXPECT_TRUE(Holds(one, QRect(0, 0, one.width(), 24), RGB(255, 255, 0)));
}

}  // namespace editor_frames_qt_test
}  // namespace
}  // namespace orbel
