// The main window's print image, offscreen: PNG and BMP files of the graph area's size (and the
// stamp row), the colour modes as the painter sees them with everything back afterwards (also
// when the painting fails), names outside the data root refused, and a print without a printer
// writing a dated PDF and saying where, without ever waiting for anyone.
#include "app/qt/print_image_painter.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/main_window_services.h"
#include "controls/color_math.h"
#include "controls/qt/qpainter_canvas.h"
#include "controls/qt/qt_text_width.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "foundation/data_folders.h"
#include "platform/poll_event_loop.h"
#include "support/expect_abort.h"
#include "support/temp_dir.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace {

constexpr TRect kArea{0, 0, 400, 300};
constexpr TColor kFace = 13161688;  // the soft keys' face

// What the window shows while the painter paints.
struct Seen {
  DisplaySettings display;
  TColor windowColor = 0;
  bool printLayout = false;
  int outerFrame = -1;
  bool tagShown = false;
  PrintImageFrame frame;
};

// Records what it sees, then paints as the program does or fails.
class RecordingPainter final : public PrintImagePainter {
public:
  std::unique_ptr<PrintImage> Paint(const TMain& main, const PrintImageFrame& frame) override {
    seen.display = main.Display()->Settings();
    seen.windowColor = main.View(0).Color();
    seen.printLayout = main.View(0).PrintLayout();
    seen.outerFrame = main.View(0).OutterBorder().BorderWidthNew();
    seen.frame = frame;
    seen.tagShown = false;
    for (int t = 0; t < kFooterTagCount; ++t)
      seen.tagShown = seen.tagShown || main.View(0).StatusTag(static_cast<FooterTag>(t)).panel.Visible();
    if (fail) throw EAbort("Out of paper", 200);
    return qt.Paint(main, frame);
  }
  QtPrintImagePainter qt{false};
  Seen seen;
  bool fail = false;
};

struct PrintArea : testing::Test {
  PrintArea() {
    platform::installMainLoop(&loop);
    InstallChannelParts(&parts);
    InstallPrintImagePainter(&painter);
    MainWindowModules m;
    m.display = &display;
    m.textMeasure = QtTextWidth;
    m.wallClock = [] { return std::time_t{1718000000}; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    main->SetGraphArea(kArea);
  }
  ~PrintArea() override {
    main->Shutdown();
    main.reset();
    InstallPrintImagePainter(nullptr);
    InstallChannelParts(nullptr);
    platform::installMainLoop(nullptr);
  }
  static std::string ImagePath(const std::string& name) { return GetDataFolder(DataFolder::Image, false) + name; }
  int StampHeight() const { return QFontMetrics(ToQFont(main->View(0).DiagramFont())).height() + 2; }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TraceChannelParts parts;
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  RecordingPainter painter;
  std::unique_ptr<TMain> main;
};

TEST_F(PrintArea, SavesPngOrBitmapOfThePrintAreaAndTheStampRow) {
  struct Case {
    const char* name;
    const char* file;
    bool stamped;
    const char* magic;
  } cases[] = {
      {"shot.png", "shot.png", true, "\x89PNG"},
      {"SHOT2.PNG", "SHOT2.PNG", false, "\x89PNG"},
      {"bare", "bare.bmp", true, "BM"},
      {"plain.jpg", "plain.jpg", false, "BM"},
  };
  std::map<bool, QImage> painted;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->SetPrintDateStamp(c.stamped);
    main->Services()->SaveScreenImage(c.name);
    const std::string path = ImagePath(c.file);
    EXPECT_EQ(readFile(path).substr(0, std::string(c.magic).size()), c.magic);
    const QImage image(QString::fromStdString(path), c.magic[0] == 'B' ? "BMP" : "PNG");
    EXPECT_EQ(image.width(), kArea.Width());
    EXPECT_EQ(image.height(), kArea.Height() + (c.stamped ? StampHeight() : 0));
    EXPECT_EQ(painter.seen.frame.stamped, c.stamped);
    painted[c.stamped] = image;
  }
  // The same print area below the stamp row, whose text ends at the right edge.
  const int stamp = StampHeight();
  EXPECT_EQ(painted[true].copy(0, stamp, kArea.Width(), kArea.Height()), painted[false]);
  auto darkIn = [&](int left, int right) {
    for (int y = 0; y < stamp; ++y)
      for (int x = left; x < right; ++x)
        if (qGray(painted[true].pixel(x, y)) < 100) return true;
    return false;
  };
  EXPECT_TRUE(darkIn(kArea.Width() - 20, kArea.Width()));
  EXPECT_FALSE(darkIn(0, 100));
  // Short date, a blank, the time; in the diagrams' font, black.
  main->SetPrintDateStamp(true);
  main->SaveScreenImage("again.png");
  EXPECT_EQ(painter.seen.frame.stamp.size(), std::string("2024-06-10 06:13:20").size());
  EXPECT_EQ(painter.seen.frame.font.name, main->View(0).DiagramFont().name);
  EXPECT_EQ(painter.seen.frame.font.color, clBlack);
}

TEST_F(PrintArea, ColourModesChangeWhatIsPaintedAndEverythingComesBack) {
  display.SetBackgroundColor(RGB(10, 20, 30));
  display.SetGridColor(RGB(100, 50, 30));
  display.SetTraceColor(0, RGB(200, 40, 50));
  display.SetMemColor(1, RGB(30, 60, 90));
  display.SetMarkerColor(2, RGB(255, 0, 3));
  const DisplaySettings before = display.Settings();
  const TColor white = 0xFFFFFF;
  struct Case {
    const char* mode;
    bool inverted;
    TColor trace0, mem1, marker2, window, background, grid;
    int traceWidth;
    bool flat;
  } cases[] = {
      {"COL", false, RGB(200, 40, 50), RGB(30, 60, 90), RGB(255, 0, 3), kFace, RGB(10, 20, 30), RGB(100, 50, 30), 1,
       false},
      {"GRAY", false, RGB(96, 96, 96), RGB(60, 60, 60), RGB(86, 86, 86), GreyColor(kFace), RGB(20, 20, 20),
       RGB(60, 60, 60), 1, false},
      // A dark background: black paper, white traces and grid, wider traces, flat frames.
      {"BW", true, white, white, white, white, clBlack, white, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    main->SetPrintColorText(c.mode);
    main->SetPrintInverted(c.inverted);
    main->SaveScreenImage("mode.png");
    const Seen& s = painter.seen;
    EXPECT_EQ(s.display.TraceColor[0], c.trace0);
    EXPECT_EQ(s.display.MemColor[1], c.mem1);
    EXPECT_EQ(s.display.MkrColor[2], c.marker2);
    EXPECT_EQ(s.windowColor, c.window);
    EXPECT_EQ(s.display.BkgndColor, c.background);
    EXPECT_EQ(s.display.GridColor, c.grid);
    EXPECT_EQ(s.display.TraceWidth, c.traceWidth);
    EXPECT_EQ(s.display.InvertColor, c.inverted);
    EXPECT_TRUE(s.printLayout);
    EXPECT_FALSE(s.tagShown);
    EXPECT_EQ(s.outerFrame == 0, c.flat);
    // The screen as it was.
    EXPECT_EQ(display.Settings(), before);
    EXPECT_EQ(main->View(0).Color(), clBtnFace);
    EXPECT_FALSE(main->View(0).PrintLayout());
    EXPECT_EQ(main->View(0).OutterBorder().BorderWidthNew(), 1);
  }
  // The inverted key toggles what the screen shows.
  display.SetInvertColor(true);
  main->SetPrintInverted(true);
  main->SaveScreenImage("mode.png");
  EXPECT_FALSE(painter.seen.display.InvertColor);
  EXPECT_TRUE(display.Settings().InvertColor);
  // A painting that fails leaves the screen as it was, and no file.
  display.SetInvertColor(false);
  main->SetPrintColorText("BW");
  painter.fail = true;
  ExpectAbort([&] { main->SaveScreenImage("failed.png"); }, 200, "Out of paper");
  EXPECT_EQ(display.Settings(), before);
  EXPECT_FALSE(main->View(0).PrintLayout());
  EXPECT_FALSE(std::filesystem::exists(ImagePath("failed.png")));
}

TEST_F(PrintArea, NamesOutsideTheDataRootAreRefused) {
  for (const std::string name : {"../../outside.png", "/tmp/orbel-print-outside.bmp", ""}) {
    SCOPED_TRACE(name);
    ExpectAbort([&] { main->SaveScreenImage(name); }, 257, "File name error");
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/orbel-print-outside.bmp"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(ImagePath("../../outside.png")).lexically_normal()));
}

TEST_F(PrintArea, WithoutAPrinterTheScreenGoesToADatedPdfAndTheCallerIsToldWhere) {
  std::string paths[2];
  for (std::string& path : paths) {
    try {
      main->Services()->PrintScreen();
      ADD_FAILURE() << "no printer, yet printed";
    } catch (const EAbort& e) {
      EXPECT_EQ(e.HelpContext(), 200);
      const std::string text = e.what();
      const std::string lead = "No printer: the screen was saved to ";
      ASSERT_EQ(text.substr(0, lead.size()), lead);
      path = text.substr(lead.size());
    }
    EXPECT_EQ(readFile(path).substr(0, 5), "%PDF-");
  }
  // The second print of the same second keeps the first one's file.
  const std::string folder = GetDataFolder(DataFolder::Image, false);
  EXPECT_EQ(paths[0].substr(0, folder.size()), folder);
  EXPECT_EQ(paths[0].substr(folder.size()).size(), std::string("2024-06-10_061320.pdf").size());
  EXPECT_NE(paths[0], paths[1]);
  EXPECT_TRUE(std::filesystem::exists(paths[0]));
}

TEST(PrintImageSeam, WithoutAPainterNothingIsMadeAndNothingWaits) {
  TMain main(MainWindowModules{}, true);
  ExpectAbort([&] { main.SaveScreenImage("x.png"); }, 200, "Screen images cannot be saved");
  ExpectAbort([&] { main.PrintScreen(true); }, 200, "The screen cannot be printed");
}

}  // namespace
}  // namespace orbel::test
