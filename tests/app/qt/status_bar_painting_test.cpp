// The status bar rendered offscreen into an image: its shown cells in their order along the
// strip below the graph area, each in the bar's colour or, in warning state, the warning colour.
#include "app/qt/status_bar_painting.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <memory>
#include <QPainter>

#include "app/main_window.h"
#include "app/window/status_bar.h"
#include "controls/border.h"
#include "controls/qt/qt_text_width.h"
#include "display/display_properties.h"

namespace orbel::test {
namespace {

TColor PixelAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

TEST(StatusBarPainting, ShowsItsCellsInOrderWithTheWarningColourWhereSet) {
  MainWindowModules m;
  m.textMeasure = QtTextWidth;
  auto owned = std::make_unique<TMain>(std::move(m), true);
  TMain& main = *owned;
  main.Controllers().Panels().SetClientSize(640, 480);
  TStatusBar& bar = main.Controllers().Status().Bar();
  TFont font = bar.Font();
  bar.SetTextMeasure(QtTextWidth(font));
  bar.SetHeight(24);
  main.Controllers().Panels().SetClientSize(640, 480);
  bar.SetText(StatusCell::DateTime, "16.12.26 10:00");
  bar.SetVisible(StatusCell::Error, true);
  bar.SetText(StatusCell::Error, "Ref Not Locked");
  bar.SetState(StatusCell::Ready, "Not Ready", true);
  bar.SetText(StatusCell::ScannerStatus, "Hold");

  QImage image(640, 480, QImage::Format_RGB32);
  image.fill(QColor(0xFF, 0x00, 0xFF));
  QPainter painter(&image);
  const QRegion covered = PaintStatusBar(painter, main, QRegion(0, 0, 640, 480));
  painter.end();
  const TRect strip = main.Controllers().Panels().StatusBarRect();
  EXPECT_EQ(strip, (TRect{0, 456, 640, 480}));
  EXPECT_EQ(covered, QRegion(0, 456, 640, 24));
  EXPECT_EQ(PixelAt(image, 10, 400), TColor(0xFF00FF)) << "nothing above the strip";

  const auto cells = bar.Layout(strip.Width());
  // Left cells from the left edge, right ones ending at the right edge, in the table's order.
  const TRect date = cells[static_cast<std::size_t>(StatusCell::DateTime)];
  const TRect error = cells[static_cast<std::size_t>(StatusCell::Error)];
  const TRect state = cells[static_cast<std::size_t>(StatusCell::ScannerStatus)];
  const TRect serial = cells[static_cast<std::size_t>(StatusCell::SerialN)];
  const TRect ready = cells[static_cast<std::size_t>(StatusCell::Ready)];
  const TRect temperature = cells[static_cast<std::size_t>(StatusCell::Temperature)];
  EXPECT_TRUE(cells[static_cast<std::size_t>(StatusCell::RFOff)].Empty()) << "hidden";
  EXPECT_LT(date.right, error.left + 1);
  EXPECT_LT(error.right, state.left);
  EXPECT_LE(state.right, serial.left);
  EXPECT_LE(serial.right, ready.left);
  EXPECT_LE(ready.right, temperature.left);
  EXPECT_LE(temperature.right, strip.Width());
  // Inside a cell's frame, left of its text: its background.
  auto inside = [&](const TRect& r) { return PixelAt(image, r.left + 3, strip.top + (r.top + r.bottom) / 2); };
  EXPECT_EQ(inside(ready), kStatusWarningColor);
  EXPECT_EQ(inside(error), kStatusWarningColor);
  EXPECT_EQ(inside(date), kStatusBarColor);
  EXPECT_EQ(inside(state), kStatusBarColor);
  // The ready cell's text is drawn (white on the warning colour) somewhere inside it.
  bool white = false;
  for (int x = ready.left; x < ready.right; ++x)
    for (int y = strip.top + ready.top; y < strip.top + ready.bottom; ++y) white = white || PixelAt(image, x, y) == clWhite;
  EXPECT_TRUE(white);
  owned.reset();
  // The shut-down saved the window's sections; later tests start without them.
  std::filesystem::remove(TDisplayProperties::InterfaceFilePath(false));
}

// The form paints its client area below the menu bar through a translated painter: the bar
// lands in its strip there, not where the strip would be without the menu bar.
TEST(StatusBarPainting, KeepsThePaintersOwnTranslation) {
  MainWindowModules m;
  m.textMeasure = QtTextWidth;
  auto owned = std::make_unique<TMain>(std::move(m), true);
  TMain& main = *owned;
  main.Controllers().Panels().SetClientSize(640, 480);
  const TRect strip = main.Controllers().Panels().StatusBarRect();
  constexpr int kMenuBar = 30;
  QImage image(640, 480 + kMenuBar, QImage::Format_RGB32);
  image.fill(QColor(0xFF, 0x00, 0xFF));
  QPainter painter(&image);
  painter.translate(0, kMenuBar);
  PaintStatusBar(painter, main, QRegion(0, 0, 640, 480));
  painter.end();
  const int y = strip.top + strip.Height() / 2;
  EXPECT_NE(PixelAt(image, strip.Width() / 2, y + kMenuBar), TColor(0xFF00FF)) << "the strip is not painted";
  EXPECT_EQ(PixelAt(image, strip.Width() / 2, strip.top + kMenuBar - 1), TColor(0xFF00FF)) << "painted above its strip";
  owned.reset();
  std::filesystem::remove(TDisplayProperties::InterfaceFilePath(false));
}

}  // namespace
}  // namespace orbel::test
