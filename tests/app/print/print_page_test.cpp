// The printed page's arithmetic on fixed printer metrics: the preview's page panel per zoom in
// a wide and a narrow box, where the image lies on the previewed and the printed page, and the
// page set-up's margin rule.
#include "app/print/print_page.h"

#include <gtest/gtest.h>

#include <optional>

namespace orbel::test {
namespace {

// A page of 4800 x 6800 printer pixels at 600 dpi (203 x 288 mm), 100 pixels unprintable.
constexpr PrinterMetrics kPrinter{4800, 6800, 600, 600, 203, 288, 100, 100};

TEST(PrintPreviewPage, EachZoomSizesAndPlacesThePagePanel) {
  const PrintPreviewBox wide{820, 800, 600, 17, 96};
  const PrintPreviewBox narrow{320, 300, 600, 17, 96};
  struct Case {
    const char* what;
    int zoom;
    PrintPreviewBox box;
    PrintPreviewPage page;
  } cases[] = {
      // Percentages: p x 96 x 4800 / 600 / 100 wide, the height by 288 / 203; ranges + 16.
      {"200%", 0, wide, {{8, 8, 8 + 1536, 8 + 2179}, 1552, 2195}},
      {"150%", 1, wide, {{8, 8, 8 + 1152, 8 + 1634}, 1168, 1650}},
      {"100%", 2, wide, {{16, 8, 16 + 768, 8 + 1089}, 784, 1105}},
      {"75%", 3, wide, {{112, 8, 112 + 576, 8 + 817}, 592, 833}},
      {"50%", 4, wide, {{208, 28, 208 + 384, 28 + 544}, 400, 560}},
      // The box's width less the scroll bar and 20; only vertical scrolling.
      {"Page Width", 5, wide, {{8, 8, 8 + 783, 8 + 1110}, 0, 1126}},
      // The client height less 16 decides, the page centred; in a narrow box the width does.
      {"Full Page wide", 6, wide, {{194, 8, 194 + 411, 8 + 584}, 0, 0}},
      {"Full Page narrow", 6, narrow, {{8, 99, 8 + 284, 99 + 402}, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LayOutPrintPreview(c.zoom, kPrinter, c.box), c.page);
  }
  EXPECT_EQ(kPrintPreviewZooms[kPrintPreviewFirstZoom], "100%");
}

TEST(PrintPreviewPage, MetricsWithoutAPageOrAZoomOutOfTheListGiveAnEmptyPanel) {
  const PrintPreviewBox box{820, 800, 600, 17, 96};
  PrinterMetrics noDpi = kPrinter;
  noDpi.dpiX = 0;
  PrinterMetrics noMm = kPrinter;
  noMm.pageWidthMm = 0;
  for (const PrinterMetrics& m : {noDpi, noMm, PrinterMetrics{}})
    for (int zoom : {0, 5, 6}) EXPECT_TRUE(LayOutPrintPreview(zoom, m, box).panel.Empty());
  for (int zoom : {-1, 7, 1000}) EXPECT_TRUE(LayOutPrintPreview(zoom, kPrinter, box).panel.Empty());
  // A box too small for the page's frame keeps the panel at its least edge, never negative.
  const PrintPreviewPage tiny = LayOutPrintPreview(6, kPrinter, {10, 10, 10, 17, 96});
  EXPECT_GE(tiny.panel.Width(), 0);
  EXPECT_GE(tiny.panel.Height(), 0);
  EXPECT_EQ(tiny.panel.left, 8);
}

TEST(PrintPreviewPage, TheKeysScrollByTheStepAPageOrToTheEnds) {
  // At (100, 200) of at most (500, 900) in a client of 300 x 400, the step 20.
  using K = PrintPreviewKey;
  struct Case {
    K key;
    bool ctrl;
    PrintPreviewScroll to;
  } cases[] = {
      {K::PageUp, false, {100, 0}},  // 200 - (400 + 20), held to 0
      {K::PageUp, true, {100, 0}},
      {K::PageDown, false, {100, 580}},  // 200 + (400 - 20)
      {K::PageDown, true, {100, 900}},
      {K::Home, false, {0, 200}},
      {K::Home, true, {0, 0}},
      {K::End, false, {500, 200}},
      {K::End, true, {500, 900}},
      {K::Left, false, {80, 200}},
      {K::Left, true, {0, 200}},  // 100 - (300 + 20), held to 0
      {K::Right, false, {120, 200}},
      {K::Right, true, {380, 200}},  // 100 + (300 - 20)
      {K::Up, false, {100, 180}},
      {K::Up, true, {100, 180}},
      {K::Down, false, {100, 220}},
      {K::Down, true, {100, 220}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key) * 2 + c.ctrl);
    EXPECT_EQ(ScrollPrintPreview(c.key, c.ctrl, {100, 200}, {500, 900}, 300, 400, 20), c.to);
  }
  // Without scrolling nothing moves.
  EXPECT_EQ(ScrollPrintPreview(K::End, true, {0, 0}, {0, 0}, 300, 400, 20), (PrintPreviewScroll{0, 0}));
}

TEST(PrintPreviewPage, TheImageLiesAtTheMarginsWithItsAspectKept) {
  struct Case {
    const char* what;
    PrintMargins margins;
    int imageWidth, imageHeight;
    TRect previewed, printed;
  } cases[] = {
      // 20 mm are 472 printer pixels; the wide image fills the width between the margins.
      {"wide", {}, 800, 600, {75, 75, 689, 536}, {472, 472, 4328, 3364}},
      // A tall image is held by the height between the margins; its width follows.
      {"tall", {}, 300, 900, {75, 75, 75 + 312, 75 + 935}, {472, 472, 2424, 6328}},
      {"margins apart", {10, 30, 40, 0}, 300, 900, {38, 151, 349, 1085}, {236, 945, 236 + 1952, 945 + 5855}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PreviewImageRect(764, 1085, 96, 96, kPrinter, c.margins, c.imageWidth, c.imageHeight), c.previewed);
    EXPECT_EQ(PrintedImageRect(kPrinter, c.margins, c.imageWidth, c.imageHeight), c.printed);
  }
  // An empty image or a page without metrics places nothing.
  EXPECT_TRUE(PrintedImageRect(kPrinter, {}, 0, 600).Empty());
  EXPECT_TRUE(PrintedImageRect(PrinterMetrics{}, {}, 800, 600).Empty());
  EXPECT_TRUE(PreviewImageRect(764, 1085, 96, 96, kPrinter, {}, 800, 0).Empty());
  // Margins wider than the page leave no room.
  EXPECT_TRUE(PreviewImageRect(100, 100, 96, 96, kPrinter, {500, 500, 20, 20}, 800, 600).Empty());
}

TEST(PrintPageSetup, AMarginIsAWholeNumberHeldToTheUnprintableEdge) {
  // 100 printer pixels at 600 dpi are 4.23 mm: the least margin is 4.
  EXPECT_EQ(LeastPrintMarginMm(100, 600), 4);
  EXPECT_EQ(LeastPrintMarginMm(130, 600), 6);  // 5.50 rounds up
  EXPECT_EQ(LeastPrintMarginMm(0, 600), 0);
  EXPECT_EQ(LeastPrintMarginMm(100, 0), 0);
  struct Case {
    const char* text;
    std::optional<int> margin;
  } cases[] = {
      {"20", 20}, {"4", 4}, {"0", 4}, {"3", 4}, {"-5", 4},
      // Not a whole number: the entry is undone.
      {"", std::nullopt}, {"x", std::nullopt}, {"12.5", std::nullopt}, {"20mm", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CheckedPrintMargin(c.text, 100, 600), c.margin);
  }
  EXPECT_EQ(CheckedPrintMargin("0", 0, 600), 0);
}

}  // namespace
}  // namespace orbel::test
