// The main window's graph area painted offscreen into images: each channel window at its layout
// cell exactly as it paints itself (frames, footer with gauge and tags, diagrams), the active
// one framed in the highlight colour, maximising, repaints limited to their window, and the
// form's resize laying every window out anew.
#include "app/qt/graph_area_painting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <QImage>

#include "app/main_window.h"
#include "app/qt/main_window_form.h"
#include "controls/border.h"
#include "controls/qt/offscreen_paint.h"
#include "controls/qt/qt_text_width.h"
#include "display/channel_window.h"
#include "display/channel_window_painting.h"
#include "display/diagram/diagram_painting.h"
#include "display/display_properties.h"
#include "model/channel/channel_accessors.h"
#include "support/scoped_install.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace {

// The three channels differ, so a mix-up of red and blue would show in every comparison with it.
constexpr TColor kBackground = 0x403020;    // the diagrams' background
constexpr TColor kUnpainted = 0xFF00FF;     // what no window paints

TColor At(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// TRect's right and bottom are exclusive while QRect's are inclusive, so the size is passed
// instead of the corners: {400, 0, 800, 300} becomes 400 x 300 pixels, x from 400 to 799.
QRect ToQRect(const TRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// The frame's outermost line: lighter on the top and left edges, darker on the bottom and
// right ones; the next line in is one step less.
TColor OuterLight(TColor frame) { return Lighter(Lighter(frame, 30), 30); }
TColor OuterDark(TColor frame) { return Darker(Darker(frame, 70), 70); }

// Sixteen channel windows with their traces; the graph area of 800 x 600.
struct GraphArea {
  // The order of the members matters: the channel parts are installed before the main window is
  // built and, as members are destroyed in reverse, stay installed until it is gone.
  TraceChannelParts parts;
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  std::unique_ptr<TMain> main;
  // The rectangles the main window asked to have repainted, gathered by the repaintWindow hook.
  // Nothing is painted in answer; a test clears the list and paints by itself.
  std::vector<TRect> repainted;

  GraphArea() {
    MainWindowModules m;
    // The hook keeps a pointer to this fixture, which therefore must stay where it was built.
    m.repaintWindow = [this](const TRect& r) { repainted.push_back(r); };
    m.textMeasure = QtTextWidth;
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    main->Controllers().Arrangement().SetGraphArea({0, 0, 800, 600});
  }
  ~GraphArea() {
    // Shutdown runs while the window still exists, and the file is removed last because the
    // shut-down writes it.
    main->Shutdown();
    main.reset();
    // The shut-down saved the window's sections; later tests start without them.
    std::filesystem::remove(TDisplayProperties::InterfaceFilePath(false));
  }
  // Paints onto a ground of the unpainted colour, so that whatever no window covers can be told
  // apart. The painter is not clipped to `dirty`: the limit has to come from PaintGraphArea
  // itself. The region it reports as painted is handed out through `covered` if asked for.
  QImage Render(const QRegion& dirty = QRegion(0, 0, 800, 600), QRegion* covered = nullptr) const {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(QColor(0xFF, 0x00, 0xFF));
    QPainter painter(&image);
    const QRegion c = PaintGraphArea(painter, *main, kBackground, dirty);
    if (covered) *covered = c;
    return image;
  }
  // The program's painting: the diagrams whole from the display settings.
  QImage RenderDiagrams(const DisplaySettings& display) const {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(QColor(0xFF, 0x00, 0xFF));
    QPainter painter(&image);
    PaintGraphArea(painter, *main, display, QRegion(0, 0, 800, 600));
    return image;
  }
  TColor FrameOf(int i) const { return main->Controllers().ChannelWindows().View(i).FrameColor(); }
};

// The window painted on its own, as its widget would.
QImage Alone(TView& view) {
  // The canvas has the window's own size and starts in the button colour. The conversion is needed
  // because QImage finds images of different formats unequal, and the graph area's image is RGB32.
  return PaintOffscreen(view.WindowWidth(), view.WindowHeight(), clBtnFace,
                        [&view](TCanvas& canvas) { PaintChannelWindow(canvas, view, kBackground); })
      .convertToFormat(QImage::Format_RGB32);
}

void ExpectShownAsItPaintsItself(const QImage& image, TMain& main, int i) {
  const TRect b = main.Controllers().Arrangement().ViewBounds(i);
  // The lone picture takes its size from the window and the copied part from the layout, so both
  // sizes are checked before the pixels. A failed assertion leaves this helper only; the calling
  // test goes on.
  ASSERT_EQ(main.Controllers().ChannelWindows().View(i).WindowWidth(), b.Width()) << "window " << i;
  ASSERT_EQ(main.Controllers().ChannelWindows().View(i).WindowHeight(), b.Height()) << "window " << i;
  EXPECT_TRUE(image.copy(ToQRect(b)) == Alone(main.Controllers().ChannelWindows().View(i))) << "window " << i;
}

void ExpectFramedIn(const QImage& image, const TRect& b, TColor frame, const char* what) {
  // The middles of the edges are probed, clear of the corners where light and dark lines meet. For
  // the cell {0, 0, 400, 300} these are (200, 0), (0, 150), (200, 299) and (399, 150), with the
  // second line at (200, 1) and (398, 150).
  const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  struct Probe {
    int x, y;
    TColor expected;
  };
  const Probe probes[] = {
      {cx, b.top, OuterLight(frame)},           {b.left, cy, OuterLight(frame)},
      {cx, b.bottom - 1, OuterDark(frame)},     {b.right - 1, cy, OuterDark(frame)},
      {cx, b.top + 1, Lighter(frame, 30)},      {b.right - 2, cy, Darker(frame, 70)},
  };
  for (const Probe& p : probes) EXPECT_EQ(At(image, p.x, p.y), p.expected) << what << " at " << p.x << "," << p.y;
}

TEST(GraphAreaPainting, FourWindowsShowInTheirCellsWithFramesAndFootersAndTheActiveOneHighlighted) {
  GraphArea area;
  TMain& main = *area.main;
  // Layout 7 gives four windows in two rows of two, numbered along the rows.
  main.Controllers().Arrangement().SetChannelLayout(7);
  main.Controllers().Arrangement().SetActiveView(3);
  for (int i = 0; i < 4; ++i) main.Controllers().ChannelWindows().View(i).UpdateAll();  // the footer tags take their texts
  for (int step = 0; step < 20; ++step) main.Controllers().ChannelWindows().View(2).SweepProgress().Next(2);  // 40 %

  const TRect cells[] = {{0, 0, 400, 300}, {400, 0, 800, 300}, {0, 300, 400, 600}, {400, 300, 800, 600}};
  QImage image = area.Render();
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(main.Controllers().Arrangement().ViewBounds(i), cells[i]);
    ExpectShownAsItPaintsItself(image, main, i);
    ExpectFramedIn(image, cells[i], i == 3 ? kHighlightFrameColor : kPlainFrameColor, "window");

    // The footer lies along the bottom of the cell; the correction tag ("Off", no trace is
    // corrected) shows in warning colours right of the gauge.
    const TView& view = main.Controllers().ChannelWindows().View(i);
    const TFooterTagPanel& cor = view.StatusTag(FooterTag::Cor);
    ASSERT_TRUE(cor.panel.Visible());
    EXPECT_EQ(cor.caption, "Off");
    // The footer's parts are placed relative to their window; the cell's corner moves them into
    // the image's coordinates.
    const TRect tag = cor.panel.BoundsRect().Offset(cells[i].left, cells[i].top);
    EXPECT_EQ(tag.bottom, cells[i].bottom - 4) << "inside the two frames";
    EXPECT_GT(tag.Width(), 6);
    EXPECT_EQ(At(image, tag.left + 2, tag.top + 2), kStatusWarningColor) << i;
    const TRect gauge = view.SweepProgress().BoundsRect().Offset(cells[i].left, cells[i].top);
    EXPECT_LE(gauge.right, tag.left);
    EXPECT_GE(gauge.top, cells[i].bottom - 4 - kFooterHeight);
    // The cell's middle lies in the diagrams. Painted with a colour instead of display settings,
    // they show nothing but that background.
    EXPECT_EQ(At(image, (cells[i].left + cells[i].right) / 2, (cells[i].top + cells[i].bottom) / 2), kBackground);
  }
  // Window 2's gauge at 40 %: its band shows at the gauge's place in cell 2 only.
  const auto bandWidth = [&image, &main](int i) {
    const TRect g = main.Controllers().ChannelWindows().View(i).SweepProgress().BoundsRect().Offset(main.Controllers().Arrangement().ViewBounds(i).left, main.Controllers().Arrangement().ViewBounds(i).top);
    int band = 0;
    for (int x = g.left; x < g.right; ++x) band += At(image, x, g.top + 5) != ColorToRGB(clBtnFace);
    return band;
  };
  EXPECT_EQ(bandWidth(2), 5);
  // Window 1 was not stepped on, so its row must not give the same count; otherwise the band could
  // belong to every gauge.
  EXPECT_NE(bandWidth(1), 5);

  ActivateChannel(0);  // the highlight moves with the active window
  // The image is a snapshot, so the move of the highlight shows only in a new one. Window 3 has to
  // lose the colour as well as window 0 gain it.
  image = area.Render();
  ExpectFramedIn(image, cells[0], kHighlightFrameColor, "now active");
  ExpectFramedIn(image, cells[3], kPlainFrameColor, "no longer active");
  ExpectShownAsItPaintsItself(image, main, 0);
}

TEST(GraphAreaPainting, WithTheDisplaySettingsEachWindowShowsItsWholeDiagramsAsItPaintsThemAlone) {
  GraphArea area;
  TMain& main = *area.main;
  main.Controllers().Arrangement().SetChannelLayout(7);
  const DisplaySettings display;
  const QImage image = area.RenderDiagrams(display);
  for (int i = 0; i < 4; ++i) {
    TView& view = main.Controllers().ChannelWindows().View(i);
    // The rectangle passed is the whole window in its own coordinates, so nothing of the diagrams
    // is left out for lying outside a repaint.
    const QImage alone = PaintOffscreen(view.WindowWidth(), view.WindowHeight(), clBtnFace, [&](TCanvas& canvas) {
                           PaintChannelWindow(canvas, view, display, {0, 0, view.WindowWidth(), view.WindowHeight()});
                         }).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(image.copy(ToQRect(main.Controllers().Arrangement().ViewBounds(i))) == alone) << "window " << i;
    // More than the background in the same colour: the graticule and its labels are painted.
    const QImage background = PaintOffscreen(view.WindowWidth(), view.WindowHeight(), clBtnFace, [&](TCanvas& canvas) {
                                PaintChannelWindow(canvas, view, DisplayColor(display, display.BkgndColor));
                              }).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(alone == background) << "window " << i;
  }
}

TEST(GraphAreaPainting, TheMaximisedWindowFillsTheGraphAreaAndGivesItBackAfterwards) {
  GraphArea area;
  TMain& main = *area.main;
  main.Controllers().Arrangement().SetChannelLayout(7);
  main.Controllers().Arrangement().SetActiveView(1);
  main.Controllers().Arrangement().SetChannelMaximize(true);
  QImage image = area.Render();
  // The helper reads the window's bounds afresh, so while maximised it compares the whole 800 x
  // 600 area.
  ExpectShownAsItPaintsItself(image, main, 1);
  ExpectFramedIn(image, {0, 0, 800, 600}, kHighlightFrameColor, "maximised");
  // The four cells met at (400, 300), where the frames of windows 0, 2 and 3 would show if they
  // were still painted.
  EXPECT_EQ(At(image, 400, 300), kBackground) << "no other window's frame at the cells' corner";
  EXPECT_EQ(main.Controllers().ChannelWindows().View(1).FooterRect().bottom, 596) << "the footer at the area's bottom";

  main.Controllers().Arrangement().SetChannelMaximize(false);
  image = area.Render();
  // Back from 800 to its cell's width. The loop below then compares all four windows, as the three
  // hidden ones have to return too.
  EXPECT_EQ(main.Controllers().ChannelWindows().View(1).WindowWidth(), 400);
  for (int i = 0; i < 4; ++i) ExpectShownAsItPaintsItself(image, main, i);
  ExpectFramedIn(image, {0, 0, 400, 300}, kPlainFrameColor, "window 0");
}

TEST(GraphAreaPainting, SixteenWindowsGetWholeFramesAroundTheirBackground) {
  GraphArea area;
  TMain& main = *area.main;
  main.Controllers().Arrangement().SetChannelLayout(15);
  main.Controllers().Arrangement().SetActiveView(5);
  ASSERT_EQ(main.Analyzer().ViewCount(), 16);
  QRegion covered;
  const QImage image = area.Render(QRegion(0, 0, 800, 600), &covered);
  // The reported region equals the whole area, so the sixteen windows leave no gap between them.
  EXPECT_EQ(covered, QRegion(0, 0, 800, 600));
  for (int i = 0; i < 16; ++i) {
    const TRect b = main.Controllers().Arrangement().ViewBounds(i);
    // The frame is compared with the window's own colour first; the next check ties that colour to
    // the active window, 5, so that painting and state are tested apart.
    ExpectFramedIn(image, b, area.FrameOf(i), "window");
    EXPECT_EQ(area.FrameOf(i), i == 5 ? kHighlightFrameColor : kPlainFrameColor);
    const TRect paint = main.Controllers().ChannelWindows().View(i).PaintAreaRect().Offset(b.left, b.top);
    // The first and the last pixel of the paint area: the background has to reach both corners.
    // Its right and bottom are exclusive, hence the 1 taken off.
    EXPECT_EQ(At(image, paint.left, paint.top), kBackground) << i;
    EXPECT_EQ(At(image, paint.right - 1, paint.bottom - 1), kBackground) << i;
  }
}

TEST(GraphAreaPainting, ARepaintPaintsOnlyTheWindowsItsRegionMeets) {
  GraphArea area;
  TMain& main = *area.main;
  main.Controllers().Arrangement().SetChannelLayout(15);
  const TRect nine = main.Controllers().Arrangement().ViewBounds(9);
  const QImage image = area.Render(QRegion(ToQRect(nine)));
  ExpectShownAsItPaintsItself(image, main, 9);
  // In rows of four these are window 9's neighbours: left, right, above and below. Their middles
  // must keep the unpainted colour, as Render does not clip and would show any window painted
  // beyond the region.
  for (int i : {8, 10, 5, 13}) {
    const TRect b = main.Controllers().Arrangement().ViewBounds(i);
    EXPECT_EQ(At(image, (b.left + b.right) / 2, (b.top + b.bottom) / 2), kUnpainted) << "window " << i;
  }
}

TEST(GraphAreaPainting, ARefreshRepaintsItsDiagramsAndGaugeToWhatAWholeRepaintWouldShow) {
  GraphArea area;
  TMain& main = *area.main;
  main.Controllers().Arrangement().SetChannelLayout(15);
  for (int i = 0; i < 16; ++i) main.Controllers().ChannelWindows().View(i).UpdateAll();
  for (int tick = 0; tick < 5; ++tick) main.Controllers().ViewClock().Tick();  // the repaints the layout asked for
  QImage image = area.Render();
  // Read only after the pending repaints have run, since a refresh moves the gauge; the ten
  // refreshes below are counted from here at 2 % each.
  const int percent = main.Controllers().ChannelWindows().View(6).SweepProgress().Percent();

  // Ten refreshes of window 6: its gauge moves on by 20 %.
  for (int refresh = 0; refresh < 10; ++refresh) {
    // Forgets the earlier requests, so the region built below holds what this one refresh asked
    // for.
    area.repainted.clear();
    main.Controllers().ChannelWindows().View(6).RequestRepaint();
    for (int tick = 0; tick < 3; ++tick) main.Controllers().ViewClock().Tick();
    // With no request the clip would be empty and the refresh would test nothing.
    ASSERT_FALSE(area.repainted.empty());
    QRegion asked;
    for (const TRect& r : area.repainted) asked += ToQRect(r);
    EXPECT_TRUE(QRegion(ToQRect(main.Controllers().Arrangement().ViewBounds(6))).contains(asked.boundingRect())) << "window 6 alone";
    // Painted, then shown only inside the region asked for, as the window system clips a repaint.
    QImage partial = image.copy();
    {
      // The inner block ends this painter before the picture is drawn into the shown image.
      QPainter painter(&partial);
      PaintGraphArea(painter, main, kBackground, asked);
    }
    QPainter painter(&image);
    // Only the pixels asked for are carried over. Anything that changed outside the requested
    // region stays stale in the image and is kept through the following rounds.
    painter.setClipRegion(asked);
    painter.drawImage(0, 0, partial);
  }
  ASSERT_EQ(main.Controllers().ChannelWindows().View(6).SweepProgress().Percent(), percent + 20);
  // After ten partial repaints the shown image must match a full one pixel by pixel; a region that
  // was too small in any round would leave a difference here.
  EXPECT_TRUE(image == area.Render());
}

TEST(GraphAreaPainting, ResizingTheFormLaysEveryWindowOutAnewInItsNewCell) {
  GraphArea area;
  TMain& main = *area.main;
  TMainForm::Hooks hooks;
  hooks.paintGraphArea = [&main](QPainter& painter, const QRegion& dirty) {
    return PaintGraphArea(painter, main, kBackground, dirty);
  };
  // The form may report a size while it is still being built, before there is a pointer to it. The
  // hook captures this variable by reference, so it sees null until then and the form afterwards.
  TMainForm* shown = nullptr;
  hooks.resized = [&main, &shown](int w, int h) {
    // The new client size goes to the panels first, which lay out the windows; only then does the
    // form take over the panels' places.
    main.Controllers().Panels().SetClientSize(w, h);
    if (shown) shown->ApplyPanels(main);
  };
  main.Controllers().Status().Bar().SetHeight(0);  // the graph area is the whole client area
  // Declared after the fixture, so the form and its hooks, which refer to the main window, are
  // destroyed before it.
  TMainForm form(std::move(hooks));
  shown = &form;
  form.show();
  main.Controllers().Arrangement().SetChannelLayout(7);
  main.Controllers().Arrangement().SetActiveView(2);
  for (int i = 0; i < 4; ++i) main.Controllers().ChannelWindows().View(i).UpdateAll();

  form.resize(1000, 700);
  QApplication::processEvents();
  // The resize takes effect through events, and a window system may grant another size; the cells
  // below hold for 1000 x 700 only.
  ASSERT_EQ(form.size(), QSize(1000, 700));
  const TRect cells[] = {{0, 0, 500, 350}, {500, 0, 1000, 350}, {0, 350, 500, 700}, {500, 350, 1000, 700}};
  const QImage image = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(main.Controllers().Arrangement().ViewBounds(i), cells[i]);
    // Each cell is 500 x 350, and the two frames take 4 pixels at each edge: 350 - 4 = 346 for the
    // footer's bottom and 500 - 4 = 496 for the paint area's right.
    EXPECT_EQ(main.Controllers().ChannelWindows().View(i).FooterRect().bottom, 346) << "the footer follows the new height";
    EXPECT_EQ(main.Controllers().ChannelWindows().View(i).PaintAreaRect().right, 496) << "the paint area the new width";
    ExpectShownAsItPaintsItself(image, main, i);
    ExpectFramedIn(image, cells[i], i == 2 ? kHighlightFrameColor : kPlainFrameColor, "window");
  }
  form.hide();
}

// While the display is hidden the whole client area is the window's colour with the label's
// dark text in its middle, and nothing near the edges.
TEST(RemoteControlLabel, CoversTheClientAreaWithTheCentredText) {
  QImage image(400, 300, QImage::Format_RGB32);
  image.fill(QColor(255, 0, 255));
  QRegion covered;
  {
    // The block ends the painter before the pixels are read.
    QPainter painter(&image);
    covered = PaintRemoteControlLabel(painter, image.rect(), QColor(200, 200, 200));
  }
  EXPECT_EQ(covered, QRegion(image.rect()));
  int dark = 0, darkAtEdges = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      // A pixel still in the fill colour was never painted, which checks the reported region
      // against the image itself. The assertion stops at the first one instead of reporting up to
      // 120000.
      ASSERT_FALSE(qRed(p) == 255 && qGreen(p) == 0 && qBlue(p) == 255) << x << "," << y;
      // The ground's grey of 200 is far above the limit, so only the text's dark pixels are
      // counted; its lighter, smoothed edges are passed over.
      if (qGray(p) >= 100) continue;
      ++dark;
      if (x < 20 || x >= 380 || y < 100 || y >= 200) ++darkAtEdges;
    }
  // Makes sure there is a text at all, as a blank label would also have no dark pixels near the
  // edges.
  EXPECT_GT(dark, 100);
  EXPECT_EQ(darkAtEdges, 0);
}

}  // namespace
}  // namespace orbel::test
