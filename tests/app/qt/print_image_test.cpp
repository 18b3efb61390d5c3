// The main window's print image, offscreen: PNG and BMP files of the graph area's size (and the
// stamp row), the colour modes as the painter sees them and as they are painted, with the screen
// pixel for pixel as it was afterwards (also when the painting fails), names outside the data
// root refused, a print without a printer writing a dated PDF and saying where, the template's
// PDF page, the shell's image and the preview, without ever waiting for anyone.
#include "app/qt/print_image_painter.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/editors/main_window_editors.h"
#include "app/editors/marker_table.h"
#include "app/file_dialogs.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "app/main_window_services.h"
#include "app/print/print_controller.h"
#include "app/print/print_template.h"
#include "app/qt/graph_area_painting.h"
#include "app/qt/print_preview_form.h"
#include "app/window/main_window_layout.h"
#include "controls/color_math.h"
#include "controls/qt/qpainter_canvas.h"
#include "controls/qt/qt_text_width.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "foundation/files/data_folders.h"
#include "foundation/alerts/message_boxes.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"
#include "support/expect_abort.h"
#include "support/print_tools.h"
#include "support/scoped_install.h"
#include "support/temp_dir.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/markers/trace_markers.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace {

// Drives the print controller through a whole TMain and judges a print by what the painter saw
// while painting and by the file it left. The fixture installs a recording painter, which notes
// the temporary colours, frames and layout and then hands over to the Qt painter. The tests can so
// compare the screen before, the window during the painting and the screen afterwards. Dialogs,
// message boxes, the clock and the event loop are replaced by queued, recording or fixed ones, so
// that nothing waits for a user. The derived fixtures add the marker table and the PDF page with
// its template.
constexpr TRect kArea{0, 0, 400, 300};
constexpr TColor kFace = 13161688;  // the soft keys' face

// What the window shows while the painter paints.
struct Seen {
  DisplaySettings display;
  TColor windowColor = 0;
  bool printLayout = false;
  // Starts at -1 so that a painter that never ran cannot pass for a flat frame, whose width is 0;
  // the normal frame is 1 wide.
  int outerFrame = -1;
  bool tagShown = false;
  int tableOuter = -1;  // the marker table's outer frame, -1 when it is not printed
  PrintImageFrame frame;
};

// Records what it sees, then paints as the program does; a failing one fails after painting.
class RecordingPainter final : public PrintImagePainter {
public:
  // The state is copied before the painting, because the controller's print colours and layout are
  // in force only during this call. By the time a test reads seen, the window has its screen
  // settings back.
  std::unique_ptr<PrintImage> Paint(const TMain& main, const PrintImageFrame& frame) override {
    seen.display = main.Modules().display->Settings();
    seen.windowColor = main.Controllers().ChannelWindows().View(0).Color();
    seen.printLayout = main.Controllers().ChannelWindows().View(0).PrintLayout();
    seen.outerFrame = main.Controllers().ChannelWindows().View(0).OutterBorder().BorderWidthNew();
    seen.frame = frame;
    seen.tableOuter = frame.markerTable ? frame.markerTable->OutterBorder().BorderWidthNew() : -1;
    // Cleared on each call, since the loop below only adds to it: one visible tag of window 0 is
    // enough to set it, and a value left from an earlier print would stay true.
    seen.tagShown = false;
    for (int t = 0; t < kFooterTagCount; ++t)
      seen.tagShown = seen.tagShown || main.Controllers().ChannelWindows().View(0).StatusTag(static_cast<FooterTag>(t)).panel.Visible();
    // The real painting comes before the failure, so a failing print has already drawn with the
    // print settings when the exception leaves. That is the harder case for putting the screen
    // back; the finished image is released as the exception passes.
    std::unique_ptr<PrintImage> image = qt.Paint(main, frame);
    if (fail) throw EAbort("Out of paper", 200);
    return image;
  }
  bool HasDisplay() const override { return qt.HasDisplay(); }
  QtPrintImagePainter qt{false};
  Seen seen;
  bool fail = false;
};

// The boxes shown, answered as nobody is there.
struct PrintBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string& caption, int flags) override {
    // Caption and text are joined with a colon and a blank, so an expected entry reads like
    // "Caption: text". The answer comes from the flags alone, and no box opens.
    shown.push_back(caption + ": " + text);
    return UnattendedMessageBoxAnswer(flags);
  }
  std::vector<std::string> shown;
};

// Builds a window core without a form, prints through the painter installed by the member below,
// and sets the graph area by hand. Every test gets its own core, settings and painter record, but
// the image folder on disk is shared, so files of earlier tests may still be there.
struct PrintArea : testing::Test {
  PrintArea() : PrintArea(false) {}
  // With the marker settings the window has its marker table.
  explicit PrintArea(bool withMarkers) {
    // The presenter and the event loop are installed before the core is built and taken out after
    // it is destroyed, so both are in place during its startup and shutdown.
    SetMessageBoxPresenter(&boxes);
    platform::installMainLoop(&loop);
    MainWindowModules m;
    m.display = &display;
    if (withMarkers) m.markers = &markers;
    m.device = &device;
    m.dialogs = &dialogs;
    m.textMeasure = QtTextWidth;
    // The clock stands still, so two prints in one test always fall in the same second. The test
    // of the dated PDF names relies on this to force a name clash.
    m.wallClock = [] { return std::time_t{1718000000}; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    // Set after the delayed startup, and the expected image sizes follow from it: 400 by 300, plus
    // the stamp row where there is one.
    main->Controllers().Arrangement().SetGraphArea(kArea);
  }
  ~PrintArea() override {
    main->Shutdown();
    main.reset();
    platform::installMainLoop(nullptr);
    SetMessageBoxPresenter(nullptr);
  }
  static std::string ImagePath(const std::string& name) { return GetDataFolder(DataFolder::Image, false) + name; }
  // The stamp row is the height of the first window's diagram font plus 2 pixels, so it is worked
  // out from the font in use and not written as a fixed number.
  int StampHeight() const { return QFontMetrics(ToQFont(main->Controllers().ChannelWindows().View(0).DiagramFont())).height() + 2; }
  // The graph area as the screen paints it now.
  QImage Screen() {
    // RGB32 has no transparency, so two screen images compare by colour alone, and a pixel can be
    // matched with a plain qRgb value.
    QImage image(kArea.Width(), kArea.Height(), QImage::Format_RGB32);
    QPainter p(&image);
    PaintGraphArea(p, *main, display.Settings(), QRegion(0, 0, kArea.Width(), kArea.Height()));
    return image;
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TraceChannelParts parts;
  // Each seam is declared after the object it installs. Members are destroyed in reverse order, so
  // the seam goes first and the object is still alive while it does; swapping the two lines would
  // break that.
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  TMarkerProperties markers;
  // The display keeps company with the marker settings it is built from, so markers must be
  // declared first.
  TDisplayProperties display{markers};
  RecordingPainter painter;
  ScopedInstall painterSeam{InstallPrintImagePainter, &painter};
  TDevice device;
  QueuedDialogs dialogs;
  PrintBoxes boxes;
  std::unique_ptr<TMain> main;
};

// The ending picks the format whatever its case: PNG for png, and BMP for the rest. A bare name
// gets .bmp added, while plain.jpg keeps its name and still holds a bitmap, which is why the magic
// bytes are checked and not the name.
TEST_F(PrintArea, SavesPngOrBitmapOfThePrintAreaAndTheStampRow) {
  struct Case {
    const char* name;
    const char* file;
    bool stamped;
    const char* magic;
  } cases[] = {
      {"shot.png", "shot.png", true, "\x89PNG"},
      {"SHOT2.PNG", "SHOT2.PNG", false, "\x89PNG"},
      {"x.PnG", "x.PnG", true, "\x89PNG"},
      {"bare", "bare.bmp", true, "BM"},
      {"plain.jpg", "plain.jpg", false, "BM"},
  };
  // Holds the last image for each stamp setting, here those of "bare" (stamped) and "plain.jpg"
  // (not stamped). Both are bitmaps, so the comparison after the loop is between images read from
  // the same format.
  std::map<bool, QImage> painted;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->Controllers().Print().SetDateStamp(c.stamped);
    WindowServicesOf(*main)->SaveScreenImage(c.name);
    const std::string path = ImagePath(c.file);
    EXPECT_EQ(readFile(path).substr(0, std::string(c.magic).size()), c.magic);
    // The format is passed explicitly because the ending does not always tell it: plain.jpg has to
    // be read as BMP.
    const QImage image(QString::fromStdString(path), c.magic[0] == 'B' ? "BMP" : "PNG");
    EXPECT_EQ(image.width(), kArea.Width());
    EXPECT_EQ(image.height(), kArea.Height() + (c.stamped ? StampHeight() : 0));
    EXPECT_EQ(painter.seen.frame.stamped, c.stamped);
    painted[c.stamped] = image;
  }
  // The same print area below the stamp row, whose text ends at the right edge.
  const int stamp = StampHeight();
  EXPECT_EQ(painted[true].copy(0, stamp, kArea.Width(), kArea.Height()), painted[false]);
  // Looks for one pixel with a grey value below 100 in the stamp row, between the columns left
  // (included) and right (excluded). Dark pixels in columns 380 to 399 and none in 0 to 99 show
  // that the text is set against the right edge.
  auto darkIn = [&](int left, int right) {
    for (int y = 0; y < stamp; ++y)
      for (int x = left; x < right; ++x)
        if (qGray(painted[true].pixel(x, y)) < 100) return true;
    return false;
  };
  EXPECT_TRUE(darkIn(kArea.Width() - 20, kArea.Width()));
  EXPECT_FALSE(darkIn(0, 100));
  // Short date, a blank, the time; in the diagrams' font, black.
  main->Controllers().Print().SetDateStamp(true);
  main->Controllers().Print().SaveScreenImage("again.png");
  // Only the length of 19 characters is compared, because the digits depend on the time zone of
  // the machine.
  EXPECT_EQ(painter.seen.frame.stamp.size(), std::string("2024-06-10 06:13:20").size());
  EXPECT_EQ(painter.seen.frame.font.name, main->Controllers().ChannelWindows().View(0).DiagramFont().name);
  EXPECT_EQ(painter.seen.frame.font.color, clBlack);
}

// The grey values are the whole-number mean of the three parts: (200 + 40 + 50) / 3 gives 96, (255
// + 0 + 3) / 3 gives 86. The sample colours have unequal parts, so a mode that left a colour alone
// would show. Each mode is checked twice, in the painter's record and in the window after the
// call.
TEST_F(PrintArea, ColourModesChangeWhatIsPaintedAndEverythingComesBack) {
  display.SetBackgroundColor(RGB(10, 20, 30));
  display.SetGridColor(RGB(100, 50, 30));
  display.SetTraceColor(0, RGB(200, 40, 50));
  display.SetMemColor(1, RGB(30, 60, 90));
  display.SetMarkerColor(2, RGB(255, 0, 3));
  // Taken once after the sample colours are set. Comparing with it after every mode also catches a
  // small change that would build up from print to print.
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
    main->Controllers().Print().SetColorText(c.mode);
    main->Controllers().Print().SetInverted(c.inverted);
    main->Controllers().Print().SaveScreenImage("mode.png");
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
    // Flat means an outer frame of width 0, expected in black and white only; the colour and grey
    // rows need any other width.
    EXPECT_EQ(s.outerFrame == 0, c.flat);
    // The screen as it was.
    EXPECT_EQ(display.Settings(), before);
    EXPECT_EQ(main->Controllers().ChannelWindows().View(0).Color(), clBtnFace);
    EXPECT_FALSE(main->Controllers().ChannelWindows().View(0).PrintLayout());
    EXPECT_EQ(main->Controllers().ChannelWindows().View(0).OutterBorder().BorderWidthNew(), 1);
  }
  // The inverted key toggles what the screen shows.
  display.SetInvertColor(true);
  // The print's inversion is combined with the screen's: the screen is inverted and so is the
  // print, hence the painter sees InvertColor off. In the loop above the screen was not inverted,
  // so the print setting showed through unchanged.
  main->Controllers().Print().SetInverted(true);
  main->Controllers().Print().SaveScreenImage("mode.png");
  EXPECT_FALSE(painter.seen.display.InvertColor);
  EXPECT_TRUE(display.Settings().InvertColor);
  // A painting that fails leaves the screen as it was, and no file.
  display.SetInvertColor(false);
  main->Controllers().Print().SetColorText("BW");
  painter.fail = true;
  ExpectAbort([&] { main->Controllers().Print().SaveScreenImage("failed.png"); }, 200, "Out of paper");
  EXPECT_EQ(display.Settings(), before);
  EXPECT_FALSE(main->Controllers().ChannelWindows().View(0).PrintLayout());
  EXPECT_FALSE(std::filesystem::exists(ImagePath("failed.png")));
}

// Covers a relative name that climbs out of the folder and an absolute one. The refusal comes as
// an EAbort with help context 257, and the checks after the loop make sure that neither place
// received a file.
TEST_F(PrintArea, NamesOutsideTheDataRootAreRefused) {
  for (const std::string name : {"../../outside.png", "/tmp/orbel-print-outside.bmp", ""}) {
    SCOPED_TRACE(name);
    ExpectAbort([&] { main->Controllers().Print().SaveScreenImage(name); }, 257, "File name error");
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/orbel-print-outside.bmp"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(ImagePath("../../outside.png")).lexically_normal()));
}

// Without a printer the call ends in an exception even though the PDF was written: the message
// carries the path, and a normal return counts as a failure. Whatever follows the fixed lead text
// is taken as the path and opened.
TEST_F(PrintArea, WithoutAPrinterTheScreenGoesToADatedPdfAndTheCallerIsToldWhere) {
  std::string paths[2];
  for (std::string& path : paths) {
    try {
      WindowServicesOf(*main)->PrintScreen();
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
  // The clock is fixed, so both prints start from the same dated name. The paths must differ, and
  // the first file must still exist.
  EXPECT_NE(paths[0], paths[1]);
  EXPECT_TRUE(std::filesystem::exists(paths[0]));
}

// The first window's first trace measured, its first marker shown.
void MeasureFirstTrace(TMain& main) {
  TChannel& channel = main.Controllers().ChannelWindows().View(0).Channel();
  TScanRange& range = *channel.ScanRange;
  TTrace& trace = AsTrace(channel.Trace(0));
  trace.RefreshAxis();
  const int n = range.Plan().GetPointCount();
  // Two numbers per point, the real part at 2i and the imaginary part at 2i + 1. The magnitude
  // swings between 0.2 and 0.8; point 0 has magnitude 0.5 and phase 0, so it is stored as 0.5, 0.
  std::vector<double> flat(static_cast<std::size_t>(2 * n));
  for (int i = 0; i < n; ++i) {
    const double magnitude = 0.5 + 0.3 * std::sin(i * 0.1), phase = i * 0.05;
    flat[static_cast<std::size_t>(2 * i)] = magnitude * std::cos(phase);
    flat[static_cast<std::size_t>(2 * i + 1)] = magnitude * std::sin(phase);
  }
  range.SetMeasuredData(trace.Receiver(), trace.Source(), flat);
  trace.RecalculateAll();
  trace.Markers().Marker(0).SetEnabled(true);
  trace.Markers().Marker(0).SetPosition(0.5);
}

// Matches the exact colour only, so pixels blended at the edge of a line are left out. The image
// should be RGB32, as the comparison includes an opaque alpha.
std::vector<QPoint> PixelsOf(const QImage& image, TColor color) {
  std::vector<QPoint> at;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(RedOf(color), GreenOf(color), BlueOf(color))) at.emplace_back(x, y);
  return at;
}

// The share of the points that are of the colour in the image.
double ShareOf(const QImage& image, const std::vector<QPoint>& at, QRgb color) {
  int hits = 0;
  for (const QPoint& p : at) hits += image.pixel(p) == color;
  // An empty list gives 0 and not a division by zero, so a colour that was never found cannot pass
  // a "greater than" check.
  return at.empty() ? 0 : static_cast<double>(hits) / static_cast<double>(at.size());
}

// The colour print serves as a map: every part has a colour of its own, so its pixels can be found
// there and the same positions looked up in the black and white print. Both prints go without a
// stamp and have the same size, which keeps the positions valid.
TEST_F(PrintArea, BlackAndWhiteOnBlackPaintsTracesMarkersAndGridWhiteAndTheScreenComesBackPixelForPixel) {
  MeasureFirstTrace(*main);
  display.SetBackgroundColor(RGB(10, 20, 30));
  display.SetGridColor(RGB(100, 50, 30));
  display.SetTraceColor(0, RGB(200, 40, 50));
  display.SetMarkerColor(0, RGB(0, 250, 1));
  // Enables the custom marker colour, so that the marker can be found by RGB(0, 250, 1) in the
  // colour print.
  display.SetMkrCustomColorEnable(true);
  auto screen = [&] { return Screen(); };
  const QImage before = screen();
  main->Controllers().Print().SetDateStamp(false);
  main->Controllers().Print().SetInverted(false);
  main->Controllers().Print().SetColorText("COL");
  main->Controllers().Print().SaveScreenImage("colour.png");
  const QImage colour(QString::fromStdString(ImagePath("colour.png")));
  main->Controllers().Print().SetColorText("BW");
  main->Controllers().Print().SaveScreenImage("bw.png");
  const QImage bw = QImage(QString::fromStdString(ImagePath("bw.png"))).convertToFormat(QImage::Format_RGB32);
  struct Part {
    const char* what;
    TColor colour;
    QRgb onPaper;
  } parts[] = {
      {"trace", RGB(200, 40, 50), qRgb(255, 255, 255)},
      {"marker", RGB(0, 250, 1), qRgb(255, 255, 255)},
      {"grid", RGB(100, 50, 30), qRgb(255, 255, 255)},
      {"background", RGB(10, 20, 30), qRgb(0, 0, 0)},
  };
  for (const Part& part : parts) {
    SCOPED_TRACE(part.what);
    const std::vector<QPoint> at = PixelsOf(colour.convertToFormat(QImage::Format_RGB32), part.colour);
    // Guards the share below: with only a handful of pixels a single covered one would decide the
    // result.
    ASSERT_GT(at.size(), 20u);
    // The wider trace covers a little background, labels a little grid; the rest is white.
    EXPECT_GT(ShareOf(bw, at, part.onPaper), part.onPaper == qRgb(0, 0, 0) ? 0.8 : 0.95);
  }
  EXPECT_TRUE(PixelsOf(bw, RGB(200, 40, 50)).empty());
  // Compares a fresh paint with the one from before both prints, so a print colour left in a
  // setting or in a kept background would show up here.
  EXPECT_EQ(screen(), before);
  // Painted whole, then failed: the screen is still what it was.
  painter.fail = true;
  ExpectAbort([&] { main->Controllers().Print().SaveScreenImage("failed.png"); }, 200, "Out of paper");
  EXPECT_EQ(screen(), before);
}

// Black & White prints and screen paints take turns, each drawing from the background it kept
// (another size, other colours): every print is the first one pixel for pixel and the screen between them what it was; a grid colour changed on the
// screen between two prints reaches the next print and not the kept one.
TEST_F(PrintArea, PrintsAndScreenPaintsInTurnsDrawWhatAFreshPaintDraws) {
  // The background is light here, unlike in the test before, so the two tests together cover dark
  // and light screens in black and white.
  MeasureFirstTrace(*main);
  display.SetBackgroundColor(RGB(250, 250, 240));
  display.SetGridColor(RGB(100, 50, 30));
  auto screen = [&] { return Screen(); };
  main->Controllers().Print().SetDateStamp(false);
  main->Controllers().Print().SetInverted(false);
  auto print = [&](const char* name) {
    main->Controllers().Print().SaveScreenImage(name);
    return QImage(QString::fromStdString(ImagePath(name))).convertToFormat(QImage::Format_RGB32);
  };
  {
    main->Controllers().Print().SetColorText("BW");
    const QImage before = screen();
    const QImage first = print("turn1.png");
    EXPECT_EQ(screen(), before);
    // The second print follows a screen paint, so it must equal the first although the screen has
    // drawn with its own size and colours in between.
    EXPECT_EQ(print("turn2.png"), first);
    EXPECT_EQ(screen(), before);
  }
  main->Controllers().Print().SetColorText("COL");
  const QImage colour = print("grid1.png");
  // Shows that the old grid colour can be found in a print at all; otherwise its absence after the
  // change would prove nothing.
  ASSERT_FALSE(PixelsOf(colour, RGB(100, 50, 30)).empty());
  display.SetGridColor(RGB(0, 90, 200));
  // The image is not needed, only the painting: the screen takes up the new grid colour before the
  // next print is made.
  screen();
  const QImage regrid = print("grid2.png");
  EXPECT_TRUE(PixelsOf(regrid, RGB(100, 50, 30)).empty()) << "the kept print background is not reused";
  EXPECT_FALSE(PixelsOf(regrid, RGB(0, 90, 200)).empty());
}

// In every colour mode, prints in a row with no screen paint between them leave the next screen
// paint as it was.
TEST_F(PrintArea, PrintsInARowLeaveTheScreenAsItWas) {
  MeasureFirstTrace(*main);
  display.SetBackgroundColor(RGB(250, 250, 240));
  display.SetGridColor(RGB(100, 50, 30));
  display.SetTraceColor(0, RGB(200, 40, 50));
  auto screen = [&] { return Screen(); };
  main->Controllers().Print().SetDateStamp(false);
  main->Controllers().Print().SetInverted(false);
  // Grey and colour come up twice, so each is also printed after other modes have run. The screen
  // is painted anew before each pair of prints and compared after it.
  for (const char* mode : {"GRAY", "COL", "BW", "GRAY", "COL"}) {
    SCOPED_TRACE(mode);
    main->Controllers().Print().SetColorText(mode);
    const QImage before = screen();
    main->Controllers().Print().SaveScreenImage("row1.png");
    main->Controllers().Print().SaveScreenImage("row2.png");
    EXPECT_EQ(screen(), before);
  }
}

// Runs the base fixture with the marker settings handed to the core, without which the window has
// no marker table to print.
struct PrintWithMarkerTable : PrintArea {
  PrintWithMarkerTable() : PrintArea(true) {}
};

TEST_F(PrintWithMarkerTable, TheMarkerTableInFrontIsPrintedBelowTheWindowsFlatInBlackAndWhite) {
  MeasureFirstTrace(*main);
  // The new client size lays the panels out again, so the graph area set by the base fixture no
  // longer holds. The expected sizes are therefore read from the layout.
  main->Controllers().Panels().SetClientSize(640, 520);
  main->Controllers().Cellar().Show(CellarEditor::MarkerTable, true);
  const MainWindowLayout& layout = main->Controllers().Panels().Layout();
  ASSERT_FALSE(layout.cellar.Empty());
  TMarkerTable& table = *main->Controllers().Cellar().Editors().MarkerTable1;
  // No form is there to size the table's scroll box, so it is given the cellar's size by hand.
  table.ScrollBox1().SetBounds(0, 0, layout.cellar.Width(), layout.cellar.Height());
  main->Controllers().Print().SetDateStamp(false);
  struct Case {
    const char* mode;
    int outerWhilePainted;
  } cases[] = {{"COL", 1}, {"BW", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    main->Controllers().Print().SetColorText(c.mode);
    main->Controllers().Print().SaveScreenImage("table.png");
    const QImage image(QString::fromStdString(ImagePath("table.png")));
    // The image runs from the top of the graph area to the bottom of the cellar, with whatever
    // lies between them included, so its height is a difference of edges and not the sum of two
    // heights.
    EXPECT_EQ(image.size(), QSize(layout.graphArea.Width(), layout.cellar.bottom - layout.graphArea.top));
    EXPECT_EQ(painter.seen.tableOuter, c.outerWhilePainted);
    EXPECT_EQ(table.OutterBorder().BorderWidthNew(), 1);
    // The table's part of the image is painted, not left blank.
    const QImage part = image.copy(0, layout.cellar.top - layout.graphArea.top, layout.cellar.Width(),
                                   layout.cellar.Height());
    bool painted = false;
    for (int y = 0; y < part.height() && !painted; ++y)
      for (int x = 0; x < part.width() && !painted; ++x) painted = part.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(painted);
  }
  // Behind another editor the table is not printed.
  main->Controllers().Cellar().Show(CellarEditor::SegmEdit, true);
  main->Controllers().Print().SaveScreenImage("table.png");
  // With the segment editor in front the frame carries no table, and the image shrinks back to the
  // height of the graph area.
  EXPECT_EQ(painter.seen.tableOuter, -1);
  EXPECT_EQ(QImage(QString::fromStdString(ImagePath("table.png"))).height(), main->Controllers().Panels().Layout().graphArea.Height());
}

// Lists the PDFs directly in the folder. A folder that cannot be opened gives an empty list,
// because the error code overload is used.
std::vector<std::string> PdfsIn(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == ".pdf") found.push_back(entry.path().string());
  return found;
}

// Starts each test without PDFs and without a template, since the image folder outlives a test and
// PrintWithKey expects to find exactly one PDF. The template is removed with remove_all because
// one test puts a folder in its place.
struct PrintPages : PrintArea {
  PrintPages() {
    std::error_code ec;
    for (const std::string& pdf : PdfsIn(Folder())) std::filesystem::remove(pdf, ec);
    std::filesystem::remove_all(Folder() + kPrintTemplateName, ec);
  }
  static std::string Folder() { return GetDataFolder(DataFolder::Image, true); }
  static void WriteTemplate(const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a print reads it. Binary mode keeps the bytes as given.
    std::ofstream(Folder() + kPrintTemplateName, std::ios::binary) << text;
  }
  // The one PDF the key wrote.
  std::string PrintWithKey() {
    main->Controllers().SoftKeys().Pages().Key(KeyId::btPrintWithWord).Execute();
    const std::vector<std::string> pdfs = PdfsIn(Folder());
    EXPECT_EQ(pdfs.size(), 1u);
    return pdfs.empty() ? std::string() : pdfs.front();
  }
};

// The placeholders are filled both as plain tags and in escaped form: the template holds <Model>
// and &lt;SerialNum&gt;, and both must come out as values. The PDF is read back with outside
// tools, so the test is skipped where they are not installed.
TEST_F(PrintPages, ThePdfPageFillsTheTemplatesPlaceholdersAndHoldsTheImage) {
  EXPECT_EQ(main->Controllers().SoftKeys().Pages().Key(KeyId::btPrintWithWord).SubCaption(), "PDF");
  if (!PrintToolPresent("pdftotext") || !PrintToolPresent("pdfimages")) GTEST_SKIP() << "poppler-utils missing";
  WriteTemplate("<html><body><p>Analyzer <Model> number &lt;SerialNum&gt;</p><Image><p>Signed by QA</p></body></html>");
  const std::string pdf = PrintWithKey();
  EXPECT_EQ(readFile(pdf).substr(0, 5), "%PDF-");
  const std::string text = PrintToolOutput("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Analyzer " + device.GetModelName() + " number 00000000"), std::string::npos) << text;
  EXPECT_NE(text.find("Signed by QA"), std::string::npos) << text;
  EXPECT_EQ(text.find("Image"), std::string::npos) << text;
  // One image of the print area's size (pdfimages lists two header lines, then one per image).
  const std::string images = PrintToolOutput("pdfimages -list '" + pdf + "'");
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 3) << images;
  EXPECT_NE(images.find(" " + std::to_string(kArea.Width()) + " "), std::string::npos) << images;
  EXPECT_TRUE(boxes.shown.empty());

  // Without a template the page holds the image alone.
  std::filesystem::remove(pdf);
  // The earlier PDF has just been removed as well, because PrintWithKey accepts only one in the
  // folder.
  std::filesystem::remove(Folder() + kPrintTemplateName);
  const std::string plain = PrintWithKey();
  EXPECT_EQ(PrintToolOutput("pdfimages -list '" + plain + "'").find(" " + std::to_string(kArea.Width()) + " ") !=
                std::string::npos,
            true);
}

// Through the key the error ends in a message box and not in an exception. The damaged text is
// built with an explicit length of 14, since its zero byte would otherwise end it after 10
// characters; the huge one is a single byte over the limit.
TEST_F(PrintPages, ATemplateThatCannotBeUsedShowsTheErrorAndWritesNothing) {
  const std::string path = Folder() + kPrintTemplateName;
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"damaged", [] { WriteTemplate(std::string("<p><Model>\0\xff</p>", 14)); }},
      {"huge", [] { WriteTemplate(std::string(kPrintTemplateMaxBytes + 1, 'x')); }},
      {"a folder", [&] { std::filesystem::create_directory(path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left, be it a file or a folder, as the next case needs the
    // path free.
    std::filesystem::remove_all(path);
    c.make();
    boxes.shown.clear();
    main->Controllers().SoftKeys().Pages().Key(KeyId::btPrintWithWord).Execute();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], "Print Template Error: File " + path + " has an invalid format");
    EXPECT_TRUE(PdfsIn(Folder()).empty());
  }
}

TEST_F(PrintPages, TheShellsImageThePreviewAndTheFileKeyNeverWaitOffscreen) {
  ASSERT_FALSE(painter.HasDisplay());
  // Without the stamp row the shell's image has exactly the size of the print area.
  main->Controllers().Print().SetDateStamp(false);
  main->Controllers().SoftKeys().Pages().Key(KeyId::btPrintWithShell).Execute();
  const QImage temp(QString::fromStdString(Folder() + "$$temp.png"), "PNG");
  EXPECT_EQ(temp.size(), QSize(kArea.Width(), kArea.Height()));
  // The preview is not shown where nobody sees it; nothing is written.
  main->Controllers().SoftKeys().Pages().Key(KeyId::btPrintWithEmbedded).Execute();
  EXPECT_TRUE(PdfsIn(Folder()).empty());
  // The file key offers the moment's name and writes where the user chose, inside the data
  // root or not.
  const TempDir outside;
  const std::string chosen = (outside / "chosen.bmp").string();
  // The answer is queued before the key runs, because the dialog is asked during Execute. The
  // offered name is 17 characters long and has no ending; the user's .bmp ending then picks the
  // format.
  dialogs.QueueFile(chosen);
  main->Controllers().SoftKeys().Pages().Key(KeyId::btPrint2File).Execute();
  ASSERT_FALSE(dialogs.FileRequests().empty());
  EXPECT_EQ(dialogs.FileRequests().back().fileName.size(), std::string("2024-06-10_061320").size());
  EXPECT_EQ(dialogs.FileRequests().back().filter, "Png files (*.png)|*.png|Bmp files (*.bmp)|*.bmp");
  EXPECT_EQ(readFile(chosen).substr(0, 2), "BM");
  // A colour key returns to the print page.
  main->Controllers().SoftKeys().Pages().Page(PageId::bbPrintColor).SetTopmost(true);
  main->Controllers().SoftKeys().Pages().Key(KeyId::btPrintGrayScale).Execute();
  EXPECT_EQ(main->Controllers().Print().ColorText(), "GRAY");
  EXPECT_TRUE(main->Controllers().SoftKeys().Pages().Page(PageId::bbPrint).Topmost());
}

TEST(PrintPreviewForm, TheZoomListAndThePageSetUpsMarginEntries) {
  QtPrintSetup setup;
  setup.usePrinters = false;
  TPreviewer previewer(setup, nullptr);
  ASSERT_EQ(previewer.ScaleList()->count(), 7);
  EXPECT_EQ(previewer.ScaleList()->currentText(), "100%");
  previewer.resize(900, 700);
  previewer.show();
  // Lets the shown window settle its layout before the page panel is measured.
  QCoreApplication::processEvents();
  previewer.ScaleList()->setCurrentIndex(6);  // Full Page: the whole page inside the box
  const QRect panel = previewer.PagePanel()->geometry();
  EXPECT_GT(panel.height(), 0);
  // The page keeps the proportions of an A4 sheet upright, 210 by 297 or about 0.707, within 0.01
  // for the rounding to whole pixels.
  EXPECT_NEAR(static_cast<double>(panel.width()) / panel.height(), 210.0 / 297.0, 0.01);

  TPageSetupFrm form(setup, nullptr);
  form.MarginEdit(0)->setText("x");
  // An entry that is not a number is replaced by 20. A valid one is stored in the setup that was
  // passed in, as the bottom margin 7 shows further down.
  form.CheckMargin(0);
  EXPECT_EQ(form.MarginEdit(0)->text(), "20");
  form.MarginEdit(3)->setText("7");
  form.CheckMargin(3);
  EXPECT_EQ(form.GetBottomMargin(), 7);
  EXPECT_EQ(setup.margins.bottom, 7);
}

// Uses no fixture, so no painter is installed and the core has no modules. Both calls must end at
// once with help context 200, each with its own message.
TEST(PrintImageSeam, WithoutAPainterNothingIsMadeAndNothingWaits) {
  TMain main(MainWindowModules{}, true);
  ExpectAbort([&] { main.Controllers().Print().SaveScreenImage("x.png"); }, 200, "Screen images cannot be saved");
  ExpectAbort([&] { main.Controllers().Print().PrintScreen(true); }, 200, "The screen cannot be printed");
}

}  // namespace
}  // namespace orbel::test
