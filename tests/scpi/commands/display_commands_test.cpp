// The DISPlay and HCOPy commands in process on the program's sixteen channel windows (two in
// use) with the trace folder's traces, the display and marker settings, and a main window that
// keeps its bounds, its desktop and its print options: the layouts and windows, the trace
// display-mode table, colours with components out of range or no number, fonts and element
// tokens, titles with quotes, the bounds kept on the desktop, and the print options.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_services.h"
#include "app/window/main_window_sections.h"
#include "controls/colors.h"
#include "display/channel_window.h"
#include "instrument/analyzer_context.h"
#include "display/display_properties.h"
#include "display/display_update.h"
#include "display/marker_properties.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_services.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"
#include "support/scoped_install.h"
#include "support/scpi/command_cases.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace display_commands_test {

// The main window as far as these commands reach it, without a window.
class ScreenWindow final : public MainWindowServices {
public:
  // Keeps references only: the fixture owns both settings objects and declares them before this
  // window, so they outlive it.
  ScreenWindow(TDisplayProperties& d, TMarkerProperties& m) : display(d), markers(m) {}
  bool HasHardwareWarnings() const override { return false; }
  void GoToLocal() override {}
  void GoToRemote() override {}
  void GoToRemoteLockout() override {}
  bool GetChannelMaximize() const override { return maximize; }
  void SetChannelMaximize(bool on) override { maximize = on; }
  TDisplayProperties* DisplayProperties() override { return &display; }
  TMarkerProperties* MarkerProperties() override { return &markers; }
  WindowBounds GetMainWindowBounds() const override { return bounds; }
  // Stores what it is given. Fitting the bounds to the desktop is done before they arrive here.
  void SetMainWindowBounds(const WindowBounds& b) override { bounds = b; }
  DesktopRect GetDesktop() const override { return desktop; }
  bool GetPrintDateStamp() const override { return dateStamp; }
  void SetPrintDateStamp(bool on) override { dateStamp = on; }
  std::string GetPrintImageText() const override { return image; }
  // The texts as the window keeps them (character data arrive in their long form).
  void SetPrintImageText(const std::string& t) override { image = t.starts_with("INV") ? "INV" : "NORM"; }
  std::string GetPrintColorText() const override { return color; }
  // A text that PrintColorOf does not know leaves the present colour in place.
  void SetPrintColorText(const std::string& t) override { color = PrintColorOf(t).value_or(color); }
  void PrintScreen() override { ++prints; }
  void HideDisplay() override { hidden = true; }
  void ShowDisplay() override { hidden = false; }

  TDisplayProperties& display;
  TMarkerProperties& markers;
  bool maximize = false;
  WindowBounds bounds{10, 20, 800, 600};
  // Two screens side by side.
  DesktopRect desktop{0, 0, 3840, 1080};
  // The print test sets the opposite of these starting values (OFF, NORM, GRAY), so a setter that
  // did nothing would show.
  bool dateStamp = true;
  std::string image = "INV", color = "BW";
  int prints = 0;
  bool hidden = false;
};

class DisplayCommands : public ::testing::Test {
protected:
  // Builds the windows first, then the list of their channels, and installs that list globally
  // before any command runs. The parser works in process: ProcessMessage hands its replies to the
  // callback, which collects them for Ask.
  DisplayCommands() : parser_(std::make_unique<CScpiParser>(CommandHandlers())) {
    std::vector<TChannel*> list;
    for (int i = 0; i < kMaxChannelCount; ++i) {
      views.push_back(std::make_unique<TView>(i));
      list.push_back(&views.back()->Channel());
    }
    // All the channels are listed but only the first two are in use, so WIND3:ACT is refused while
    // DISP:FSIG can still reach every window.
    inUse_ = std::make_unique<ChannelsInUse>(list, 2);
    InstallChannelViews(inUse_.get());
    services = std::make_unique<ScreenWindow>(display, markers);
    window = services.get();
    context_.window = window;
    parser_->SetContext(&context_);
    // The display update switch is global and DISP:ENAB OFF clears it. Setting it here and in the
    // destructor keeps a test that stops halfway from affecting the next one.
    SetDisplayUpdate(true);
    // Each reply is copied into a string, since the view need not stay valid after the callback.
    parser_->SetOutputCallback([this](std::string_view r) { responses_.emplace_back(r); });
  }
  // The order matters. The parser goes first, because its callback writes to responses_, which
  // would otherwise be destroyed before it. The global channel list is uninstalled before the
  // object behind it is freed, and the windows go last, since that list points to their channels.
  ~DisplayCommands() override {
    parser_.reset();
    SetDisplayUpdate(true);
    InstallChannelViews(nullptr);
    inUse_.reset();
    views.clear();
  }

  // Returns the first response without its line end, or an empty string when the message gave
  // none. Queries joined by semicolons come back as one response, such as "1;0".
  std::string Ask(std::string_view message) {
    responses_.clear();
    parser_->ProcessMessage(message);
    if (responses_.empty()) return "";
    std::string r = responses_.front();
    if (!r.empty() && r.back() == '\n') r.pop_back();
    return r;
  }
  std::string Error() { return Ask("SYST:ERR?"); }
  // Reads the error queue twice for each row: the first read must give the row's error, the second
  // shows that nothing else was queued and that the next row starts clean.
  void Run(const std::vector<CommandCase>& cases) {
    for (const CommandCase& k : cases) {
      SCOPED_TRACE(k.message);
      EXPECT_EQ(Ask(k.message), k.reply);
      EXPECT_EQ(Error(), k.error.empty() ? "0,\"No error\"" : k.error);
      EXPECT_EQ(Error(), "0,\"No error\"");
    }
  }
  // Counts from 0, so WIND1 in a message is View(0); an index out of range throws.
  TView& View(int c) { return *views.at(static_cast<std::size_t>(c)); }
  TTrace& Trace(int c, int t) { return AsTrace(View(c).Channel().Trace(t)); }

  // The parts are installed as members, before the constructor body creates the windows, and stay
  // installed until the destructor body has cleared them.
  TraceChannelParts parts;
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  std::vector<std::unique_ptr<TView>> views;
  TMarkerProperties markers;
  // Built from markers, so it must be declared after it.
  TDisplayProperties display{markers};
  std::unique_ptr<ScreenWindow> services;
  // Points to the same object as services, so a test can still look at the window after taking it
  // out of the context.
  ScreenWindow* window = nullptr;
  // The parser's session: the main window only (none: the stand-in).
  AnalyzerContext context_;

private:
  std::unique_ptr<ChannelsInUse> inUse_;
  std::unique_ptr<CScpiParser> parser_;
  std::vector<std::string> responses_;
};

const std::string kSuffixRange = "-114,\"Header suffix out of range\"";
const std::string kNoMainWindow = "-200,\"No main window\"";

// A row's index in kCommandRows is its command id, which is how the handler is looked up. Rows
// marked as having no effect need no handler and are skipped.
TEST(DisplayCommandRows, EveryRowOfTheFamilyHasAHandler) {
  const CommandHandlerTable& table = CommandHandlers();
  int rows = 0;
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    if (kCommandRows[i].family != CommandFamily::Display || kCommandRows[i].noEffect) continue;
    ++rows;
    EXPECT_NE(table.Get(static_cast<CommandId>(i)), nullptr) << kCommandRows[i].pattern;
  }
  // Without this count the loop would also pass if the filter matched no row. It has to change
  // along with the family's rows.
  EXPECT_EQ(rows, 76);
}

TEST_F(DisplayCommands, LayoutsWindowsTitlesAndAnnotation) {
  // Values out of range are brought back into it without an error: SPL 99 reads 16 and Y:DIV 40
  // reads 30. In the title a doubled single quote stands for one, and the reply is in double
  // quotes with the inner ones doubled.
  Run({
      {"DISP:SPL 4;SPL?", "4", ""},
      {"DISP:WIND2:ACT", "", ""},
      {"DISP:WIND3:ACT", "", kChannelRangeError},
      {"DISP:WIND2:SPL 3;SPL?", "3", ""},
      {"DISP:WIND1:SPL 99;SPL?", "16", ""},
      {"DISP:WIND17:SPL?", "", kChannelRangeError},
      {"DISP:WIND1:MAX ON;MAX?", "1", ""},
      {"DISP:MAX ON;MAX?", "1", ""},
      {"DISP:WIND1:Y:DIV 11;DIV?", "10", ""},
      {"DISP:WIND1:Y:SCAL:DIV 40;DIV?", "30", ""},
      {"DISP:WIND1:X:SPAC OBAS;SPAC?", "OBAS", ""},
      {"DISP:WIND1:X:SPAC LIN;SPAC?", "LIN", ""},
      {"DISP:WIND1:TITL ON;TITL?", "1", ""},
      {"DISP:WIND1:TITL:DATA 'Filter \"A\" ''x'''", "", ""},
      {"DISP:WIND1:TITL:DATA?", "\"Filter \"\"A\"\" 'x'\"", ""},
      {"DISP:WIND2:ANN:MARK:ALIG VERT;ALIG?", "VERT", ""},
      {"DISP:WIND2:ANN:MARK:SING OFF;SING?", "0", ""},
      {"DISP:FSIG ON;FSIG?", "1", ""},
      {"DISP:UPD", "", ""},
      {"DISP:ENAB OFF;ENAB?", "0", ""},
      {"DISP:ENAB ON;ENAB?", "1", ""},
  });
  // The layout is kept counting from 0: SPL 4 is stored as 3, and SPL 3 of window 2 as 2.
  EXPECT_EQ(GetDisplaySplit(), 3);
  // WIND2:ACT made view 1 active, and the refused WIND3:ACT did not change that.
  EXPECT_EQ(InstalledChannelViews().ActiveView(), 1);
  EXPECT_EQ(View(1).TraceLayout(), 2);
  // WIND1:MAX maximizes the channel window within the program, while DISP:MAX goes to the main
  // window.
  EXPECT_TRUE(View(0).IsMaximized());
  EXPECT_TRUE(window->maximize);
  EXPECT_EQ(View(0).GetTitle(), "Filter \"A\" 'x'");
  EXPECT_FALSE(View(1).Channel().MarkerActiveOnly);
  // The fail sign reaches the windows not in use too.
  for (int i = 0; i < kMaxChannelCount; ++i) EXPECT_TRUE(View(i).ShowFailSign()) << i;
}

TEST_F(DisplayCommands, TraceScaleAndTheDisplayModeTable) {
  // A unit may follow the number, as in 5DB. Limits show in the replies: a scale of 0 becomes
  // 1e-17, reference position 99 becomes 10 and marker position 250 becomes 100.
  Run({
      {"DISP:WIND1:TRAC1:Y:PDIV 5DB;PDIV?", ScpiReal(5), ""},
      {"DISP:WIND1:TRAC1:Y:PDIV 0;PDIV?", ScpiReal(1e-17), ""},
      {"DISP:WIND1:TRAC1:Y:RLEV -20;RLEV?", ScpiReal(-20), ""},
      {"DISP:WIND1:TRAC1:Y:RPOS 99;RPOS?", "10", ""},
      {"DISP:WIND1:TRAC1:Y:AUTO;:DISP:WIND1:TRAC1:Y:RLEV:AUTO", "", ""},
      {"DISP:WIND1:TRAC1:ANN:MARK:POS:X 50;X?", ScpiReal(50), ""},
      {"DISP:WIND1:TRAC1:ANN:MARK:POS:Y 250;Y?", ScpiReal(100), ""},
      {"DISP:WIND1:TRAC9:Y:PDIV?", "", "-202,\"Trace index out of range\""},
  });
  // The command takes percent and the setting keeps a fraction: 50 is stored as 0.5.
  EXPECT_DOUBLE_EQ(Trace(0, 0).Settings().MarkerXPos, 0.5);

  // Every present mode with each of the four switches, against the table of modes.
  TTrace& trace = Trace(0, 0);
  // The trace gets a memory first, since modes 1 and 2 below show it.
  trace.Memories().Memorize();
  struct Row {
    int present;
    int stateOn, stateOff, memoryOn, memoryOff;
  };
  // Mode 0 shows the data, 1 the memory, 2 both and 3 neither. In the second row, from memory
  // only, STAT ON gives both (2), STAT OFF and MEM ON change nothing (1) and MEM OFF leaves
  // neither (3).
  const Row table[] = {{0, 0, 3, 2, 0}, {1, 2, 1, 1, 3}, {2, 2, 1, 2, 0}, {3, 0, 3, 1, 3}};
  for (const Row& r : table) {
    const std::pair<const char*, int> switches[] = {
        {"STAT ON", r.stateOn}, {"STAT OFF", r.stateOff}, {"MEM ON", r.memoryOn}, {"MEM OFF", r.memoryOff}};
    for (const auto& [command, expected] : switches) {
      // Set again before every switch, because the command before it may have changed the mode.
      trace.SetTraceDisplay(r.present);
      const std::string message = std::string("DISP:WIND1:TRAC1:") + command;
      SCOPED_TRACE(std::to_string(r.present) + " " + message);
      EXPECT_EQ(Ask(message), "");
      EXPECT_EQ(trace.Settings().TraceDisplay, expected);
      const bool data = expected == 0 || expected == 2, memory = expected == 1 || expected == 2;
      EXPECT_EQ(Ask("DISP:WIND1:TRAC1:STAT?;MEM?"), std::string(data ? "1" : "0") + ";" + (memory ? "1" : "0"));
    }
  }
  // One look at the end is enough: an error from any command of the loop would still be queued.
  EXPECT_EQ(Error(), "0,\"No error\"");
}

TEST_F(DisplayCommands, ColoursRoundedAndClampedAndTheTableChecked) {
  // Components are rounded, 20.6 to 21, and then held to 0 to 255, so 300,-5E9,1E6 gives
  // 255,0,255. A wrong number of components is refused and the old colour stays, as the BACK?
  // after the two refused rows shows.
  Run({
      {"DISP:COL:BACK 10.4,20.6,30;BACK?", "10,21,30", ""},
      {"DISP:COL:BACK -1,0,0;BACK?", "0,0,0", ""},
      {"DISP:COL:BACK 300,-5E9,1E6;BACK?", "255,0,255", ""},
      {"DISP:COL:BACK 255,0", "", kParameterError},
      {"DISP:COL:BACK 1,2,3,4", "", kParameterError},
      {"DISP:COL:BACK?", "255,0,255", ""},
      {"DISP:COL:GRAT 1,2,3;GRAT?", "1,2,3", ""},
      {"DISP:COL:TRAC16:DATA 4,5,6;DATA?", "4,5,6", ""},
      {"DISP:COL:TRAC2:MEM 7,8,9;MEM?", "7,8,9", ""},
      {"DISP:COL:TRAC99:DATA 1,1,1", "", kSuffixRange},
      {"DISP:COL:TRAC99:DATA?", "", kSuffixRange},
      {"DISP:COL:TRAC17:MEM?", "", kSuffixRange},
  });
  // The trace suffix counts from 1 and the array from 0, so TRAC16 is the last entry and TRAC17 is
  // out of range.
  EXPECT_EQ(display.Settings().TraceColor[15], RGB(4, 5, 6));
  EXPECT_EQ(display.Settings().MemColor[1], RGB(7, 8, 9));
  Run({
      {"DISP:COL:RES;BACK?", "0,0,0", ""},
      {"DISP:IMAG INV;IMAG?", "INV", ""},
      {"DISP:IMAG NORM;IMAG?", "NORM", ""},
      {"DISP:GLAB ALL;GLAB?", "ALL", ""},
      {"DISP:GLAB OFF;GLAB?", "OFF", ""},
  });
  EXPECT_EQ(display.Settings().GridColor, 0xA4A0A0u);
  // The colour was 4,5,6 before DISP:COL:RES, so the default here shows that the reset reached the
  // traces too.
  EXPECT_EQ(display.Settings().TraceColor[15], DefaultTraceColor(15));
}

TEST_F(DisplayCommands, FontsAndScreenElementsByToken) {
  // Sizes are held to 10 to 22. Element names ignore case, and MENUS and MENU name the same
  // element. Fonts and visibility accept different names: CHAN has a font size but is refused by
  // VIS?.
  Run({
      {"DISP:FONT:SIZE 40;SIZE?", "22", ""},
      {"DISP:FONT:SIZE 3;SIZE?", "10", ""},
      {"DISP:PART:FONT:SIZE:STAT ON;STAT?", "1", ""},
      {"DISP:PART:FONT:SIZE 'CHAN',14", "", ""},
      {"DISP:PART:FONT:SIZE? 'chan'", "14", ""},
      {"DISP:PART:FONT:SIZE 'MENUS',30;:DISP:PART:FONT:SIZE? 'MENU'", "22", ""},
      {"DISP:PART:FONT:SIZE 'TITL',12", "", kParameterError},
      {"DISP:PART:FONT:SIZE:STAT OFF;STAT?", "0", ""},
      {"DISP:PART:VIS 'MTAB',ON;VIS? 'MTAB'", "1", ""},
      {"DISP:PART:VIS 'MTAB',OFF;VIS? 'MTAB'", "0", ""},
      {"DISP:PART:VIS 'CST',OFF;VIS? 'CST'", "0", ""},
      {"DISP:PART:VIS 'XYZ',OFF", "", kParameterError},
      {"DISP:PART:VIS? 'CHAN'", "", kParameterError},
      {"DISP:MARK:TABL ON;TABL?", "1", ""},
  });
  EXPECT_EQ(display.GetChanFontSize(), 10);  // coupled again: the common size
  EXPECT_FALSE(display.ChannelStatusVisible());
  EXPECT_TRUE(markers.MarkerTable());
}

TEST_F(DisplayCommands, PositionKeptOnTheDesktop) {
  // The size is fitted first and then the position. For 3500,900,800,600 the right edge would be
  // at 4300 and the bottom at 1500, so the window moves to 3840 - 800 = 3040 and 1080 - 600 = 480.
  Run({
      {"DISP:POS 100,50,1280,720;POS?", "100,50,1280,720", ""},
      // No size and off the desktop's corner: the least size at the corner.
      {"DISP:POS -100,-100,0,0;POS?", "0,0,320,240", ""},
      // Larger than the desktop and far off: the whole desktop.
      {"DISP:POS 1E9,1E9,1E9,1E9;POS?", "0,0,3840,1080", ""},
      // On the second screen, partly past its right edge: moved back onto it.
      {"DISP:POS 3500,900,800,600;POS?", "3040,480,800,600", ""},
      {"DISP:POS 1,2,3", "", "-109,\"Missing parameter\""},
      {"DISP:POS 1E40,0,800,600", "", kParameterError},
  });
  // The two refused rows left the bounds of the row before them.
  EXPECT_EQ(window->bounds, (WindowBounds{3040, 480, 800, 600}));
}

TEST_F(DisplayCommands, PrintOptionsAndPrinting) {
  Run({
      {"HCOP:DATE:STAM OFF;STAM?", "0", ""},
      {"HCOP:IMAG NORM;IMAG?", "NORM", ""},
      {"HCOP:PAIN GRAY;PAIN?", "GRAY", ""},
      {"HCOP:ABOR", "", ""},
      {"HCOP;:HCOP:IMM", "", ""},
  });
  // HCOP and HCOP:IMM print once each; HCOP:ABOR prints nothing.
  EXPECT_EQ(window->prints, 2);
  EXPECT_EQ(window->color, "GRAY");
}

TEST_F(DisplayCommands, HideAndShowTheDisplay) {
  // Run separately from DISP:SHOW, so that the hidden state can be checked in between.
  Run({{"DISP:HIDE", "", ""}});
  EXPECT_TRUE(window->hidden);
  Run({{"DISP:SHOW", "", ""}});
  EXPECT_FALSE(window->hidden);
}

// Without a main window the settings are not there and nothing is printed; the options read
// as their defaults, and a window's own rows still answer.
TEST_F(DisplayCommands, WithoutAMainWindow) {
  // The parser holds a pointer to this context, so the change counts from the next message on.
  context_.window = nullptr;
  // Two behaviours are told apart: settings that live in the main window give -200, while print
  // options and bounds ignore the set without an error and read as fixed values, so STAM OFF still
  // reads 1 and POS reads four zeros.
  Run({
      {"DISP:COL:BACK 1,2,3", "", kNoMainWindow},
      {"DISP:FONT:SIZE?", "", kNoMainWindow},
      {"DISP:MARK:TABL?", "", kNoMainWindow},
      {"HCOP", "", kNoMainWindow},
      {"HCOP:DATE:STAM OFF;STAM?", "1", ""},
      {"HCOP:IMAG?;PAIN?", "INV;BW", ""},
      {"DISP:POS 5,5,5,5;POS?", "0,0,0,0", ""},
      {"DISP:WIND1:TITL ON;TITL?", "1", ""},
      {"DISP:HIDE;:DISP:SHOW", "", ""},
  });
}

}  // namespace display_commands_test
}  // namespace orbel::test
