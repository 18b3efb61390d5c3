/*
 * Changes the window's font size, paints the whole window and checks that the diagram's line
 * height and character width match that font. The metrics are compared after a paint, because it
 * is the paint that brings the layout up to date.
 */
#include "display/diagram_fixture.h"

#include "display/channel_window_painting.h"

#include <gtest/gtest.h>

namespace orbel {
namespace diagram_font_test {

using test::DiagramFixture;

TEST(DiagramFont, TheDiagramsLineHeightAndCharWidthFollowTheWindowsFontSize) {
  DiagramFixture f;
  f.view->SetWindowSize(600, 400);
  auto paint = [&] {
    f.canvas.Clear();
    PaintChannelWindow(f.canvas, *f.view, f.settings, {0, 0, f.view->WindowWidth(), f.view->WindowHeight()});
  };
  paint();
  EXPECT_EQ(f.view->DiagramFont().name, "Lucida Console");
  const int lineHeight = f.Diagram().LineHeight(), charWidth = f.Diagram().CharWidth();
  EXPECT_EQ(FontPixelHeight(f.view->DiagramFont()), 11);
  struct Case {
    int size, pixels;
  };
  // Sizes are limited to 1..200 pixels: 0 becomes 1 and 100000 becomes 200.
  for (const Case c : {Case{16, 16}, Case{11, 11}, Case{0, 1}, Case{100000, 200}}) {
    f.view->SetDiagramFontSize(c.size);
    EXPECT_TRUE(f.Diagram().LayoutDirty() || c.size == 11) << c.size;
    paint();
    EXPECT_NEAR(FontPixelHeight(f.view->DiagramFont()), c.pixels, 1) << c.size;
    // A separate canvas measures the same font, which gives expected values independent of the
    // diagram.
    TRecordingCanvas measure;
    measure.SetFont(f.view->DiagramFont());
    EXPECT_EQ(f.Diagram().LineHeight(), measure.LineHeight()) << c.size;
    EXPECT_EQ(f.Diagram().CharWidth(), measure.TextWidth("0")) << c.size;
  }
  // Going back to the first size must restore both metrics exactly.
  f.view->SetDiagramFontSize(11);
  paint();
  EXPECT_EQ(f.Diagram().LineHeight(), lineHeight);
  EXPECT_EQ(f.Diagram().CharWidth(), charWidth);
}

}  // namespace diagram_font_test
}  // namespace orbel
