// The analyzer on an X server as a user runs it: started on Xvfb with and without a window
// manager, driven by clicks and key presses through XTEST and by SCPI, and judged by the pixels
// the server shows. Each scenario is one program start; a failing one prints the programs' logs
// and leaves its screenshots as PNG files under the build folder (gui_live/<scenario>/).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui_live/analyzer_screen.h"
#include "gui_live/caption_ink.h"
#include "gui_live/live_analyzer.h"
#include "gui_live/x_session.h"
#include "support/built_module.h"
#include "support/temp_dir.h"

namespace orbel::live {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Every wait is for a condition, bounded for the sanitized program on two loaded cores, which
// takes many times what a user's takes. How soon a change reaches the screen (a new trace within
// 3 s, a change within 1 s) is the program bench's live row to judge, not this test's.
constexpr auto kStartLimit = 60s;   // until the program serves SCPI
constexpr auto kScreenLimit = 20s;  // a page, a value, a menu or a dialog on the screen, or gone
constexpr auto kSweepLimit = 60s;   // a sweep drawn across the diagram (up to 1601 points)
constexpr auto kExitLimit = 60s;    // until the program has ended (the leak check runs at its exit)
// The bytes of a program's log shown with a failure: its end, where the trouble is.
constexpr std::size_t kLogShown = 16000;

// The emulated calibration modules' control file rewritten: written whole, then renamed into
// place, since the emulated bus reads the file once it is there.
void SteerModules(const fs::path& usbControl, const std::string& lines) {
  const fs::path next = usbControl.string() + ".new";
  std::ofstream(next) << lines;
  fs::rename(next, usbControl);
}

int KeyCentreY(const AnalyzerScreen& s, std::size_t key) { return s.keys[key].y + s.keys[key].height / 2; }
int KeyCentreX(const AnalyzerScreen& s) { return s.softKeys.x + s.softKeys.width / 2; }

class LiveDisplay : public ::testing::Test {
protected:
  void SetUp() override {
    if (!fs::exists("/usr/bin/Xvfb") || (!fs::exists("/usr/bin/openbox"))) {
      if (std::getenv("CI") && std::string(std::getenv("CI")) == "true") FAIL() << "Xvfb and openbox are needed (scripts/setup installs them)";
      GTEST_SKIP() << "Xvfb or openbox missing (scripts/setup installs them)";
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::path(ORBEL_BINARY_DIR) / "gui_live" / info->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }

  void TearDown() override {
    if (!HasFailure()) return;
    for (const auto& [name, image] : shots_) image.SavePng(ShotPath(name));
    for (const fs::path& log : logs_) {
      std::ifstream in(log);
      std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (text.size() > kLogShown) text = "[...]" + text.substr(text.size() - kLogShown);
      std::cerr << "---- " << log.string() << "\n" << text << "\n---- end of " << log.filename().string() << "\n";
    }
    std::cerr << "screenshots and logs of the failed scenario: " << folder_;
    if (!last_.empty()) std::cerr << " (the last look: " << ShotPath(last_) << ")";
    std::cerr << "\n";
  }

  std::string ShotPath(const std::string& shot) const { return (folder_ / (shot + ".png")).string(); }
  // A wait's outcome; a failed one names the screenshot that shows the screen it last saw.
  ::testing::AssertionResult Seen(bool held, const std::string& shot) const {
    if (held) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not seen within its bound; the last look is kept as " << ShotPath(shot);
  }

  std::unique_ptr<XSession> Display(bool windowManager, int width = 1920, int height = 1200) {
    XSession::Options o;
    o.windowManager = windowManager;
    o.width = width;
    o.height = height;
    o.logFolder = folder_.string();
    auto session = std::make_unique<XSession>(o);
    EXPECT_TRUE(session->Ready()) << session->Failure();
    return session;
  }

  // Starts the program on the display and waits until it serves SCPI and shows its window;
  // nothing when it did not (the failure said why, its log follows in the record).
  // usbControl: the emulated modules' control file, empty at the start (no module).
  // fpgaControl: the emulated PXI module's control file, written; empty: the simulator.
  std::unique_ptr<LiveAnalyzer> Start(XSession& x, const std::string& name = "orbel", const fs::path& usbControl = {},
                                      const fs::path& fpgaControl = {}) {
    logs_.push_back(folder_ / (name + ".log"));
    if (!usbControl.empty()) std::ofstream{usbControl};
    auto program = std::make_unique<LiveAnalyzer>(x, logs_.back().string(), usbControl.string(), fpgaControl.string());
    if (!program->Started()) {
      ADD_FAILURE() << "the program could not be started";
      return nullptr;
    }
    if (!program->Connect(kStartLimit)) {
      ADD_FAILURE() << "the program did not serve SCPI within " << kStartLimit.count() << " s";
      return nullptr;
    }
    if (!WaitUntil([&] { return FindMainWindow(x).has_value(); }, kScreenLimit)) {
      ADD_FAILURE() << "no main window mapped";
      return nullptr;
    }
    return program;
  }

  // The screen now, and the window's parts in it; the image is kept for a failure's record.
  AnalyzerScreen Look(XSession& x, const std::string& shot) {
    const std::optional<ScreenRect> w = FindMainWindow(x);
    // The window alone: the rest of the screen is the server's background.
    ScreenImage image = x.Capture(w ? *w : ScreenRect{});
    AnalyzerScreen s = w ? LocateParts(image, *w) : AnalyzerScreen{};
    shots_[shot] = std::move(image);
    last_ = shot;
    return s;
  }
  const ScreenImage& Shot(const std::string& name) { return shots_[name]; }

  // Waits until the screen satisfies `test` (the last look kept as `shot`).
  template <class Test>
  ::testing::AssertionResult WaitForScreen(XSession& x, const std::string& shot, std::chrono::milliseconds limit,
                                           Test test) {
    return Seen(WaitUntil([&] { return test(Look(x, shot), Shot(shot)); }, limit, 50ms), shot);
  }

  // Waits until the program's dialog titled `title` is on the screen, painted: its texts on the
  // face (not one colour) and no black left (the last look kept as `shot`).
  ::testing::AssertionResult WaitForDialog(XSession& x, const std::string& title, const std::string& shot,
                                           std::chrono::milliseconds limit) {
    return Seen(WaitUntil([&] {
      const std::optional<ScreenRect> dialog = x.FindTitled("orbel", title);
      if (!dialog) return false;
      const ScreenImage& now = shots_[shot] = x.Capture(*dialog);
      last_ = shot;
      return now.DistinctColours(*dialog) >= 8 &&
             now.Count(*dialog, [](std::uint32_t p) { return p == 0; }) < dialog->width * dialog->height / 10;
    }, limit), shot);
  }

  // Waits until a popup (menu) of the program is on the screen and `painted` holds for its
  // pixels (kept as `shot`); its place, when it did.
  template <class Painted>
  std::optional<ScreenRect> WaitForPopup(XSession& x, const std::string& shot, Painted painted) {
    ScreenRect found;
    const bool shown = WaitUntil([&] {
      const auto popups = x.FindPopups("orbel");
      if (popups.empty()) return false;
      found = popups.front();
      const ScreenImage& now = shots_[shot] = x.Capture(found);
      last_ = shot;
      return painted(now, found);
    }, kScreenLimit);
    if (!shown) return std::nullopt;
    return found;
  }

  // A title set on a window whose channel holds, so that nothing else repaints it, reaches the
  // screen: the window asks for its own repaint. Leaves channel 1 on hold.
  void TitleOnAHeldWindowReachesTheScreen(XSession& x, LiveAnalyzer& program) {
    const AnalyzerScreen untitled = Look(x, "untitled");
    ASSERT_TRUE(untitled.plot);
    ASSERT_EQ(program.Query(":INIT1:CONT OFF;:DISP:WIND1:TITL ON;*OPC?"), "1");
    // The title panel takes its room above the diagram; then the screen keeps still.
    ASSERT_TRUE(WaitForScreen(x, "title panel", kScreenLimit, [&](const AnalyzerScreen& s, const ScreenImage&) {
      return s.plot && s.plot->y > untitled.plot->y;
    })) << "the title panel did not show";
    ScreenRect above;
    ASSERT_TRUE(WaitUntil([&] {
      const std::string earlier = last_;
      const AnalyzerScreen s = Look(x, earlier == "title still" ? "title still 2" : "title still");
      if (!s.plot) return false;
      above = {s.graphArea.x, s.graphArea.y, s.graphArea.width, s.plot->y - s.graphArea.y};
      return !Shot(last_).Differs(Shot(earlier), above);
    }, kScreenLimit, 50ms)) << "the window above the diagram did not keep still";
    const std::string before = last_;
    ASSERT_EQ(program.Query(":DISP:WIND1:TITL:DATA 'Held DUT 7';*OPC?"), "1");
    EXPECT_TRUE(WaitForScreen(x, "titled", kScreenLimit, [&](const AnalyzerScreen&, const ScreenImage& now) {
      return now.Differs(Shot(before), above);
    })) << "the title set on a held window did not reach the screen";
  }

  // Presses key `index` of the page in front from the keyboard: the selection up to the page's
  // first key (it stops there), down to the key (a lower key's part of the page comes into view),
  // and Return when `press`.
  // Clicks the key whose caption reads `caption` on the screen looked at now.
  bool ClickKeyReading(XSession& x, const std::string& name, const std::string& caption) {
    bool clicked = false;
    WaitUntil([&] {
      const std::string earlier = last_;
      const AnalyzerScreen s = Look(x, earlier == name ? name + " 2" : name);
      for (std::size_t k = 0; k < s.keys.size() && !clicked; ++k)
        if (CaptionReading(CaptionInk(Shot(last_), s.keys[k]), caption) == caption) {
          x.Click(KeyCentreX(s), KeyCentreY(s, k));
          clicked = true;
        }
      return clicked;
    }, kScreenLimit, 200ms);
    return clicked;
  }

  static void SelectKey(XSession& x, int index, bool press) {
    for (int i = 0; i < 30; ++i) x.Key("Up");
    for (int i = 0; i < index; ++i) x.Key("Down");
    if (press) x.Key("Return");
  }

  // A calibration module plugged while the program runs: the keys of the module page follow it
  // ("Switch Control" enabled), and a manual-state key clicked on its page switches the module.
  // The forms of the module's service page (serial editor, backup and recovery progress) have no
  // key a user can reach: the start-up trims that page away.
  // The module page from the menu (Calibration, its last item "VoviZor"), which also gives the
  // soft keys the keyboard; shown once its thirteen keys fill the panel (kept as "module page").
  ::testing::AssertionResult ModulePageFromTheMenu(XSession& x) {
    if (!WaitUntil([&] { return x.HasFocus("orbel"); }, kScreenLimit))
      return ::testing::AssertionFailure() << "the main window did not get the focus";
    x.Key("alt+c");
    if (!WaitForPopup(x, "calibration menu", [](const ScreenImage& now, ScreenRect at) { return now.DistinctColours(at) >= 8; }))
      return ::testing::AssertionFailure() << "the Calibration menu was not shown; the last look is kept as "
                                           << ShotPath("calibration menu");
    x.Key("Up");
    x.Key("Return");
    if (!WaitUntil([&] { return x.FindPopups("orbel").empty(); }, kScreenLimit))
      return ::testing::AssertionFailure() << "the menu stayed open";
    return WaitForScreen(x, "module page", kScreenLimit, [&](const AnalyzerScreen& s, const ScreenImage&) {
      return s.keys.size() >= 10;
    }) << " (the module page)";
  }

  void PluggedModuleReachesItsKeys(XSession& x, LiveAnalyzer& program, const fs::path& usbControl) {
    ASSERT_EQ(program.Query("SYST:COMM:ECAL:READ?"), "0");
    // The page before it (the limit editor's) holds five keys.
    ASSERT_LT(Look(x, "before module page").keys.size(), 10u);
    ASSERT_TRUE(ModulePageFromTheMenu(x));
    // Without a module its keys are disabled, and they keep still.
    ASSERT_TRUE(WaitUntil([&] {
      const std::string earlier = last_;
      const AnalyzerScreen s = Look(x, earlier == "no module" ? "no module 2" : "no module");
      return !Shot(last_).Differs(Shot(earlier), s.softKeys);
    }, kScreenLimit, 200ms)) << "the module page did not keep still";
    const std::string unplugged = last_;
    const AnalyzerScreen module = Look(x, unplugged);
    ASSERT_GE(module.keys.size(), 2u);
    SteerModules(usbControl, "plug live type=1 serial=LV000001\n");
    EXPECT_TRUE(WaitUntil([&] { return program.Query("SYST:COMM:ECAL:READ?") == "1"; }, kScreenLimit))
        << "the plugged module was not found";
    // The title names the module's type, "1-Port VoviZor" is enabled.
    EXPECT_TRUE(WaitForScreen(x, "module plugged", kScreenLimit, [&](const AnalyzerScreen&, const ScreenImage& now) {
      return now.Differs(Shot(unplugged), module.keys[0]) && now.Differs(Shot(unplugged), module.keys[1]);
    })) << "the module page's keys did not follow the plugged module";
    // "Switch Control" (the page's thirteenth key): its page, and "Open All" on it switches the
    // module.
    SelectKey(x, 12, true);
    ASSERT_TRUE(WaitForScreen(x, "switch page", kScreenLimit, [&](const AnalyzerScreen& s, const ScreenImage& image) {
      return s.keys.size() > 4 && CaptionReading(CaptionInk(image, s.keys[1]), "Short All") == "Short All";
    })) << "the Switch Control page was not shown";
    const AnalyzerScreen switches = Look(x, "switch page");
    x.Click(KeyCentreX(switches), KeyCentreY(switches, 4));
    EXPECT_TRUE(WaitUntil([&] { return program.Query("SYST:COMM:ECAL:IMP? 1") == "OPEN"; }, kScreenLimit))
        << "the Open All key did not switch the module";
    EXPECT_TRUE(WaitForScreen(x, "open all", kScreenLimit, [&](const AnalyzerScreen&, const ScreenImage& now) {
      return now.Differs(Shot("switch page"), switches.keys[4]);
    })) << "the Open All key did not show its choice";
  }

  // The characterization forms from the module page's keys, with "live" plugged (its serial
  // number set, nothing stored) and left on its Switch Control page: "Characterization Info..."
  // shows the information form, which Escape closes; with User1 selected and the orientation
  // search off, "Characterize VoviZor Module" measures on the simulation and then shows the
  // "User Characterization" dialog, which Escape cancels: nothing is written and no serial
  // editor follows. "Erase Characterization", its warning answered Yes, shows the erase
  // progress form while the erase runs: the module answers busy in its middle (300 busy polls,
  // some 3 s, after the header and the first pieces), then the form goes. The manage form's key
  // ("Manage Characterizations") is on the module service page, which the start-up trims away
  // with the serial editor's and the backup's keys: no user reaches it.
  void CharacterizationFormsFromTheModulePage(XSession& x, LiveAnalyzer& program, const fs::path& usbControl) {
    ASSERT_EQ(program.Query(":SENS1:SWE:POIN 51;:SENS:CORR:COLL:ECAL:UCH CHAR1;ORI:STAT OFF;*OPC?"), "1");
    ASSERT_EQ(program.Query("SENS:CORR:COLL:ECAL:UCH?"), "CHAR1");
    const AnalyzerScreen switches = Look(x, "switch page again");
    ASSERT_FALSE(switches.keys.empty());
    x.Click(KeyCentreX(switches), KeyCentreY(switches, 0));  // the title key: up to the module page
    ASSERT_TRUE(WaitForScreen(x, "module page for forms", kScreenLimit, [&](const AnalyzerScreen& s, const ScreenImage& image) {
      return s.keys.size() >= 10 && image.Differs(Shot("switch page again"), s.keys[1]);
    })) << "the module page was not shown";
    const std::pair<int, const char*> forms[] = {{7, "Characterization Info"}, {8, "User Characterization"}};
    for (const auto& [key, title] : forms) {
      ASSERT_TRUE(WaitUntil([&] { return x.HasFocus("orbel"); }, kScreenLimit)) << "the main window did not get the focus";
      SelectKey(x, key, true);
      // The characterization first measures the module's states, each settling 2 s.
      EXPECT_TRUE(WaitForDialog(x, title, title, 2 * kSweepLimit)) << title << " was not painted";
      x.Key("Escape");
      EXPECT_TRUE(WaitUntil([&, t = title] { return !x.FindTitled("orbel", t); }, kScreenLimit)) << title << " stayed open";
    }
    EXPECT_FALSE(x.FindTitled("orbel", "VoviZor Module Serial Number")) << "a serial editor followed the cancel";
    EXPECT_EQ(program.Query("SYST:COMM:ECAL:POIN? \"USER1\""), "0");

    // The delayed fault counts the module's requests from when the bus takes the file: the new
    // temperature read back is the one request before the erase's.
    SteerModules(usbControl, "plug live type=1 serial=LV000001\ntemperature live 26.5\n"
                             "fault live stuck-busy 300 after=50\n");
    ASSERT_TRUE(WaitUntil([&] { return program.Query("SYST:COMM:ECAL:TEMP:SENS?") == "+2.6500000000E+01"; }, kScreenLimit))
        << "the module's new settings were not taken";
    ASSERT_TRUE(WaitUntil([&] { return x.HasFocus("orbel"); }, kScreenLimit)) << "the main window did not get the focus";
    SelectKey(x, 10, true);  // Erase Characterization
    ASSERT_TRUE(WaitForDialog(x, "Warning", "erase warning", kScreenLimit)) << "the erase was not asked";
    // The box's focus starts on its default, No; Yes is the button before it.
    x.Key("shift+Tab");
    x.Key("space");
    EXPECT_TRUE(WaitForDialog(x, "Wait", "erase progress", kScreenLimit)) << "the erase progress form was not painted";
    EXPECT_TRUE(WaitUntil([&] { return !x.FindTitled("orbel", "Wait"); }, kScreenLimit)) << "the erase progress form stayed";
    EXPECT_TRUE(WaitUntil([&] { return x.HasFocus("orbel"); }, kScreenLimit)) << "the main window did not get the focus back";
  }

  // The in-line configuration grid from the keys (Calibration, In-Line Calibration, ICM Config
  // Setup), without an in-line module: the diagram makes room and the bottom panel shows the
  // grid's titles; leaving the page gives the diagram its whole area back.
  void InLineConfigurationShowsInTheBottomPanel(XSession& x) {
    ASSERT_TRUE(WaitUntil([&] { return x.HasFocus("orbel"); }, kScreenLimit)) << "the main window did not get the focus";
    // The module page from the menu, then its title key up to the Calibration page.
    x.Key("alt+c");
    ASSERT_TRUE(WaitForPopup(x, "calibration menu again", [](const ScreenImage& now, ScreenRect at) {
      return now.DistinctColours(at) >= 8;
    })) << "the Calibration menu was not shown";
    x.Key("Up");
    x.Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return x.FindPopups("orbel").empty(); }, kScreenLimit)) << "the menu stayed open";
    ASSERT_TRUE(WaitForScreen(x, "module page again", kScreenLimit, [](const AnalyzerScreen& s, const ScreenImage&) {
      return s.keys.size() >= 10;
    })) << "the module page was not shown";
    const AnalyzerScreen module = Look(x, "module page again");
    x.Click(KeyCentreX(module), KeyCentreY(module, 0));
    ASSERT_TRUE(WaitForScreen(x, "calibration page", kScreenLimit, [](const AnalyzerScreen& s, const ScreenImage& image) {
      return s.keys.size() > 1 && CaptionReading(CaptionInk(image, s.keys[1]), "Correction") == "Correction";
    })) << "the Calibration page was not shown";
    const AnalyzerScreen before = Look(x, "calibration page");
    ASSERT_TRUE(before.plot);
    // The page is longer than the panel: the keyboard walks down to bring the key into view.
    SelectKey(x, 10, false);
    ASSERT_TRUE(ClickKeyReading(x, "in-line key shown", "In-Line Calibration")) << "no In-Line Calibration key";
    const std::string clickedOn = last_;
    ASSERT_TRUE(WaitForScreen(x, "in-line page", kScreenLimit, [&](const AnalyzerScreen& s, const ScreenImage& image) {
      return !s.keys.empty() && image.Differs(Shot(clickedOn), s.keys[0]);
    })) << "the In-Line Calibration page was not shown";
    // "ICM Config Setup", the page's first key below its title, from the keyboard (the keys of
    // this short page are of unequal heights, so only the title is found as a key).
    SelectKey(x, 0, true);
    EXPECT_TRUE(WaitForScreen(x, "in-line grid", kScreenLimit, [&](const AnalyzerScreen& now, const ScreenImage& image) {
      if (!now.plot || now.plot->Bottom() > before.plot->Bottom() - 50) return false;
      const int top = now.FooterStrip().Bottom() + 4;
      const ScreenRect panel{now.graphArea.x, top, now.graphArea.width, now.window.Bottom() - 30 - top};
      return !panel.Empty() && image.DistinctColours(panel) >= 4;
    })) << "the in-line configuration grid did not show in the bottom panel";
    // Up to In-Line Calibration by the title key, at the panel's top.
    const AnalyzerScreen grid = Look(x, "in-line grid");
    x.Click(grid.softKeys.x + grid.softKeys.width / 2, grid.softKeys.y + 20);
    EXPECT_TRUE(WaitForScreen(x, "in-line grid hidden", kScreenLimit, [&](const AnalyzerScreen& now, const ScreenImage&) {
      return now.plot && now.plot->Bottom() == before.plot->Bottom();
    })) << "leaving the page did not give the diagram its area back";
  }

  fs::path folder_;
  std::vector<fs::path> logs_;  // of the programs this scenario started
  std::map<std::string, ScreenImage> shots_;
  std::string last_;
};

// Pixels of a colour in a part of the screen.
int CountColour(const ScreenImage& image, ScreenRect part, std::uint32_t colour) {
  return image.Count(part, [colour](std::uint32_t p) { return p == colour; });
}


TEST_F(LiveDisplay, WithWindowManagerEveryChangeReachesTheScreen) {
  auto x = Display(true);
  ASSERT_TRUE(x->Ready());
  const fs::path usbControl = folder_ / "usb_control.txt";
  auto program = Start(*x, "orbel", usbControl);
  ASSERT_TRUE(program);

  // The simulated trace across the whole diagram within 3 s of the window's mapping.
  ASSERT_TRUE(WaitForScreen(*x, "start", kSweepLimit, TraceAcross)) << "no trace drawn across the diagram";
  AnalyzerScreen before = Look(*x, "settled");
  ASSERT_TRUE(before.plot);
  // The main page's keys from the top, as far as the default window shows them (a scroll key
  // below them).
  const char* const mainPage[] = {"Main Menu", "Stimulus", "Measurement", "Format", "Scale",
                                  "Average",   "Display",  "Calibration", "Markers", "Analysis"};
  ASSERT_GE(before.keys.size(), std::size(mainPage)) << "the soft keys were not found";
  // Each caption is whole: its ink on the screen reads as the whole text, not a cut form of it.
  for (std::size_t i = 0; i < std::size(mainPage); ++i) {
    const ScreenRect ink = CaptionInk(Shot("settled"), before.keys[i]);
    EXPECT_EQ(CaptionReading(ink, mainPage[i]), mainPage[i])
        << "key " << i << ": caption ink " << ink.width << "x" << ink.height << " at " << ink.x << "," << ink.y
        << "; the screen is kept as " << ShotPath("settled");
  }
  // The status bar across the window's bottom shows its cells: not one colour.
  EXPECT_GE(Shot("settled").DistinctColours({before.window.x, before.window.Bottom() - 12, before.window.width, 10}), 4)
      << "the status bar is not painted";

  // A remote change of stop frequency and points: the footer and the trace follow.
  {
    const ScreenImage still = x->Capture();
    EXPECT_FALSE(still.Differs(Shot("settled"), before.FooterStrip())) << "the footer changes by itself";
    ASSERT_EQ(program->Query(":SENS1:SWE:POIN 1601;:SENS1:FREQ:STOP 6E9;*OPC?"), "1");
    EXPECT_TRUE(WaitForScreen(*x, "remote change", kScreenLimit, [&](const AnalyzerScreen& s, const ScreenImage& now) {
      return s.plot && now.Differs(Shot("settled"), before.FooterStrip()) && now.Differs(Shot("settled"), *s.plot);
    })) << "the footer or the trace did not follow the remote change";
    // The longer sweep is then drawn whole (the sanitized simulation sweeps it in seconds).
    EXPECT_TRUE(WaitForScreen(*x, "remote change swept", kSweepLimit, TraceAcross)) << "the new sweep was not drawn across";
  }

  // A click on the Stimulus key shows its page; the start frequency typed into its value editor
  // changes the footer.
  {
    const AnalyzerScreen page = Look(*x, "main page");
    x->Click(KeyCentreX(page), KeyCentreY(page, 1));
    EXPECT_TRUE(WaitForScreen(*x, "stimulus page", kScreenLimit, [&](const AnalyzerScreen&, const ScreenImage& now) {
      return now.Differs(Shot("main page"), page.keys[0]) && now.Differs(Shot("main page"), page.keys[1]);
    })) << "the Stimulus page was not shown";
    const AnalyzerScreen stimulus = Look(*x, "stimulus page");
    ASSERT_GE(stimulus.keys.size(), 2u);
    x->Click(KeyCentreX(stimulus), KeyCentreY(stimulus, 1));  // Start
    // The user types once the key shows its value editor.
    EXPECT_TRUE(WaitForScreen(*x, "start editor", kScreenLimit, [&](const AnalyzerScreen&, const ScreenImage& now) {
      return now.Differs(Shot("stimulus page"), stimulus.keys[1]);
    })) << "the Start key showed no editor";
    ASSERT_TRUE(WaitUntil([&] { return x->HasFocus("orbel"); }, kScreenLimit)) << "the main window did not get the focus";
    x->Type("100M");
    x->Key("Return");
    EXPECT_TRUE(WaitUntil([&] { return program->Query("SENS1:FREQ:STAR?") == "+1.0000000000E+08"; }, kScreenLimit))
        << "the typed start frequency was not taken";
    EXPECT_TRUE(WaitForScreen(*x, "typed start", kScreenLimit, [&](const AnalyzerScreen& s, const ScreenImage& now) {
      return now.Differs(Shot("stimulus page"), s.FooterStrip());
    })) << "the footer did not follow the typed start frequency";

    // The right button on the Start key: the "Step Size" menu at the cursor, and its item the
    // step-size dialog, painted; Escape closes it. The program's first popup menu and dialog can
    // take seconds in the sanitized build on two loaded cores.
    x->Click(KeyCentreX(stimulus), KeyCentreY(stimulus, 1), 3);
    const std::optional<ScreenRect> menu = WaitForPopup(*x, "step menu", [](const ScreenImage& now, ScreenRect at) {
      return now.DistinctColours(at) >= 4;
    });
    EXPECT_TRUE(menu) << "the step-size menu was not shown; the last look is kept as " << ShotPath("step menu");
    if (menu) {
      x->Click(menu->x + menu->width / 2, menu->y + menu->height / 2);
      EXPECT_TRUE(WaitForDialog(*x, "Step Size", "step size", kScreenLimit)) << "the step-size dialog was not painted";
      x->Key("Escape");
      EXPECT_TRUE(WaitUntil([&] { return !x->FindTitled("orbel", "Step Size"); }, kScreenLimit))
          << "the step-size dialog stayed open";
    }
  }

  // The main menu's drop-down is painted; the diagram under it is whole again after Escape.
  {
    const AnalyzerScreen s = Look(*x, "before menu");
    ASSERT_TRUE(s.plot);
    const int gridBefore = CountColour(Shot("before menu"), *s.plot, kGridColour);
    x->Click(s.window.x + 40, s.window.y + kMenuBarHeight / 2);
    EXPECT_TRUE(WaitForPopup(*x, "menu", [](const ScreenImage& now, ScreenRect popup) {
      // Painted: the items' texts on the face (not one colour), no black left.
      return now.DistinctColours(popup) >= 8 &&
             now.Count(popup, [](std::uint32_t p) { return p == 0; }) < popup.width * popup.height / 10;
    })) << "the drop-down was not painted; the last look is kept as " << ShotPath("menu");
    x->Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return x->FindPopups("orbel").empty(); }, kScreenLimit)) << "the drop-down stayed open";
    EXPECT_TRUE(WaitForScreen(*x, "after menu", kScreenLimit, [&](const AnalyzerScreen& after, const ScreenImage& now) {
      return after.plot && CountColour(now, *after.plot, kGridColour) >= gridBefore * 95 / 100;
    })) << "the graticule under the drop-down was not restored";
  }

  // A dialog (System, About... from the keyboard) is painted, and the diagram under it is whole
  // again once it closes.
  {
    const AnalyzerScreen s = Look(*x, "before dialog");
    ASSERT_TRUE(s.plot);
    const int gridBefore = CountColour(Shot("before dialog"), *s.plot, kGridColour);
    // Keys go where the focus is: back on the main window once the window manager has seen the
    // step-size dialog and the drop-down go.
    ASSERT_TRUE(WaitUntil([&] { return x->HasFocus("orbel"); }, kScreenLimit)) << "the main window did not get the focus";
    x->Key("alt+y");
    x->Key("Down");
    x->Key("Down");
    x->Key("Return");
    EXPECT_TRUE(WaitForDialog(*x, "About", "dialog", kScreenLimit)) << "the About dialog was not painted";
    x->Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return !x->FindTitled("orbel", "About"); }, kScreenLimit)) << "the dialog stayed open";
    EXPECT_TRUE(WaitForScreen(*x, "after dialog", kScreenLimit, [&](const AnalyzerScreen& after, const ScreenImage& now) {
      return after.plot && CountColour(now, *after.plot, kGridColour) >= gridBefore * 95 / 100;
    })) << "the diagram under the dialog was not restored";
  }

  // The footer's context menu (IF bandwidth, by the right button) is painted and goes with Escape.
  {
    const AnalyzerScreen s = Look(*x, "before context menu");
    const std::vector<ScreenRect> labels = s.FooterLabels(Shot("before context menu"));
    std::string found;
    for (const ScreenRect& l : labels) found += " " + std::to_string(l.x) + "+" + std::to_string(l.width);
    ASSERT_EQ(labels.size(), 6u) << "the footer's labels were not found:" << found;
    const ScreenRect& bandwidth = labels[3];
    x->Click(bandwidth.x + bandwidth.width / 2, bandwidth.y + bandwidth.height / 2, 3);
    EXPECT_TRUE(WaitForPopup(*x, "context menu", [](const ScreenImage& now, ScreenRect popup) {
      return now.DistinctColours(popup) >= 8;
    })) << "the context menu was not painted; the last look is kept as " << ShotPath("context menu");
    x->Key("Escape");
    EXPECT_TRUE(WaitUntil([&] { return x->FindPopups("orbel").empty(); }, kScreenLimit)) << "the context menu stayed open";
  }

  // A remote scale change while sweeping: the kept background (the value labels left of the
  // plot) is drawn anew, and the trace's status row shows the new scale, within 1 s.
  {
    const AnalyzerScreen s = Look(*x, "scale before");
    ASSERT_TRUE(s.plot);
    const ScreenRect labels{s.graphArea.x, s.plot->y, s.plot->x - s.graphArea.x - 1, s.plot->height};
    const ScreenImage still = x->Capture();
    EXPECT_FALSE(still.Differs(Shot("scale before"), labels)) << "the value labels change by itself";
    EXPECT_FALSE(still.Differs(Shot("scale before"), s.TitleLine())) << "the status row changes by itself";
    ASSERT_EQ(program->Query(":DISP:WIND1:TRAC1:Y:PDIV 7;*OPC?"), "1");
    EXPECT_TRUE(WaitForScreen(*x, "scale after", kScreenLimit, [&](const AnalyzerScreen& now, const ScreenImage& image) {
      return now.plot && image.Differs(Shot("scale before"), labels) && image.Differs(Shot("scale before"), now.TitleLine());
    })) << "the value labels or the status row did not follow the scale";
  }

  // A second trace in the Smith chart format: its label and its chart appear.
  {
    const AnalyzerScreen s = Look(*x, "one trace");
    ASSERT_EQ(program->Query(":CALC1:PAR:COUN 2;:CALC1:PAR2:SEL;:CALC1:FORM SMIT;*OPC?"), "1");
    EXPECT_TRUE(WaitForScreen(*x, "smith", kScreenLimit, [&](const AnalyzerScreen& now, const ScreenImage& image) {
      return now.plot && CountColour(image, now.TitleLine(), kTrace2Colour) > 20 &&
             CountColour(image, *now.plot, kFrameColour) > CountColour(Shot("one trace"), *s.plot, kFrameColour) + 500;
    })) << "the second trace's label or the Smith chart did not appear";
  }

  // A marker added with the keys: its readout shows in the diagram.
  {
    const AnalyzerScreen s = Look(*x, "no marker");
    ASSERT_GE(s.keys.size(), 1u);
    x->Click(KeyCentreX(s), KeyCentreY(s, 0));  // the title key: back to the main page
    ASSERT_TRUE(WaitForScreen(*x, "main again", kScreenLimit, [&](const AnalyzerScreen& now, const ScreenImage& image) {
      return now.keys.size() >= 9 && image.Differs(Shot("no marker"), now.keys[1]);
    }));
    const AnalyzerScreen main = Look(*x, "main again");
    x->Click(KeyCentreX(main), KeyCentreY(main, 8));  // Markers
    ASSERT_TRUE(WaitForScreen(*x, "markers page", kScreenLimit, [&](const AnalyzerScreen&, const ScreenImage& image) {
      return image.Differs(Shot("main again"), main.keys[1]);
    }));
    const AnalyzerScreen markers = Look(*x, "markers page");
    x->Click(KeyCentreX(markers), KeyCentreY(markers, 1));  // Add Marker
    EXPECT_TRUE(WaitUntil([&] { return program->Query(":CALC1:MARK1?") == "1"; }, kScreenLimit)) << "no marker added";
    EXPECT_TRUE(WaitForScreen(*x, "marker", kScreenLimit, [&](const AnalyzerScreen& now, const ScreenImage& image) {
      return now.plot && image.Differs(Shot("markers page"), *now.plot);
    })) << "the marker's readout did not appear";
  }

  // The limit line editor opens in the bottom panel from the keys (Analysis, Limit Test, Edit
  // Limit Line): the diagram makes room and the editor's grid shows below it.
  {
    const AnalyzerScreen s = Look(*x, "before editor");
    ASSERT_TRUE(s.plot);
    // From the title key up to the main page, then down the pages; each click waits for its page.
    const std::pair<const char*, std::size_t> path[] = {{"main page 2", 0}, {"analysis page", 9}, {"limit page", 6}};
    std::string previous = "before editor";
    for (const auto& [page, key] : path) {
      const AnalyzerScreen at = Look(*x, previous);
      ASSERT_GT(at.keys.size(), key) << previous;
      x->Click(KeyCentreX(at), KeyCentreY(at, key));
      ASSERT_TRUE(WaitForScreen(*x, page, kScreenLimit, [&, prev = previous](const AnalyzerScreen&, const ScreenImage& now) {
        return now.Differs(Shot(prev), at.keys[0]);
      })) << page << " was not shown";
      previous = page;
    }
    const AnalyzerScreen limits = Look(*x, "limit page");
    x->Click(KeyCentreX(limits), KeyCentreY(limits, 3));  // Edit Limit Line
    EXPECT_TRUE(WaitForScreen(*x, "limit editor", kScreenLimit, [&](const AnalyzerScreen& now, const ScreenImage& image) {
      if (!now.plot || now.plot->Bottom() > s.plot->Bottom() - 50) return false;
      // Below the footer, above the status bar: the panel with the editor's grid.
      const int top = now.FooterStrip().Bottom() + 4;
      const ScreenRect panel{now.graphArea.x, top, now.graphArea.width, now.window.Bottom() - 30 - top};
      return !panel.Empty() && image.DistinctColours(panel) >= 6;
    })) << "the limit line editor did not show in the bottom panel; plot bottom before " << s.plot->Bottom() << ", now "
        << (Look(*x, "limit editor").plot ? Look(*x, "limit editor").plot->Bottom() : -1);
  }

  TitleOnAHeldWindowReachesTheScreen(*x, *program);
  PluggedModuleReachesItsKeys(*x, *program, usbControl);
  CharacterizationFormsFromTheModulePage(*x, *program, usbControl);
  InLineConfigurationShowsInTheBottomPanel(*x);

  EXPECT_EQ(program->Process().Terminate(kExitLimit), 0) << program->LogText();
}

// On the emulated PXI module, its ports behind error boxes, with a calibration module cabled to
// them crosswise (A to port 2, B to port 1): the module page's 2-Port VoviZor key finds the
// cabling and calibrates the channel. While its wait runs the run's page shows, the program
// answers, and a remote scale change reaches the screen; then the module page comes back and
// the footer's correction tag leaves its warning colours.
TEST_F(LiveDisplay, OnTheEmulatedModuleTheVoviZorKeyCalibratesWhileTheScreenDraws) {
  auto x = Display(true);
  ASSERT_TRUE(x->Ready());
  // A module whose standards equal its characterization.
  const std::optional<std::string> plug = test::BuiltModuleLines(folder_, "live", 1, "LV000002", "101:1e7:6e9");
  ASSERT_TRUE(plug) << "the module image builder failed (it needs python3-numpy)";
  const fs::path fpgaControl = test::writeFile(folder_ / "fpga_control.txt",
                                               "tables neutral\nnoise 0\n"
                                               "errors port1 0.05,0.02 0.1,-0.03 0.9,0.1\n"
                                               "errors port2 -0.03,0.04 0.08,0.05 0.85,-0.2\nconnect dut\n");
  const fs::path usbControl = folder_ / "usb_control.txt";
  auto program = Start(*x, "orbel", usbControl, fpgaControl);
  ASSERT_TRUE(program);
  ASSERT_EQ(program->Query(":SENS1:FREQ:STAR 1E8;STOP 3E9;:SENS1:SWE:POIN 51;:SENS1:CORR:COLL:ECAL:ORI:STAT ON;*OPC?"),
            "1");
  ASSERT_TRUE(WaitForScreen(*x, "start", kSweepLimit, TraceAcross)) << "no trace drawn across the diagram";
  SteerModules(usbControl, *plug + "cable live A=2 B=1\n");
  ASSERT_TRUE(WaitUntil([&] { return program->Query("SYST:COMM:ECAL:READ?") == "1"; }, kScreenLimit))
      << "the plugged module was not found";
  ASSERT_TRUE(ModulePageFromTheMenu(*x));
  const AnalyzerScreen page = Look(*x, "module page");
  ASSERT_GE(page.keys.size(), 3u);
  ASSERT_EQ(program->Query("SENS1:CORR:TYPE1?"), "NONE");
  EXPECT_GT(CountColour(Shot("module page"), page.FooterRow(), kTagWarningColour), 20)
      << "the correction tag does not warn of the uncalibrated channel";

  x->Click(KeyCentreX(page), KeyCentreY(page, 2));  // 2-Port VoviZor
  // The run's page on the soft keys, drawn while the key's wait runs: its caption and Cancel in
  // place of the module page's keys.
  const auto runPage = [](const AnalyzerScreen& s, const ScreenImage&) { return !s.keys.empty() && s.keys.size() < 4; };
  ASSERT_TRUE(WaitForScreen(*x, "running", kScreenLimit, runPage)) << "the VoviZor's page was not shown";
  const AnalyzerScreen running = Look(*x, "running");
  ASSERT_TRUE(running.plot);
  // Meanwhile the program answers, and a remote scale change reaches the value labels while the
  // run goes on.
  EXPECT_EQ(program->Query("*IDN?").value_or("").rfind("ZEL,", 0), 0u);
  EXPECT_EQ(program->Query("SENS1:CORR:TYPE1?"), "NONE") << "the VoviZor ended before the remote query was answered";
  const ScreenRect labels{running.graphArea.x, running.plot->y, running.plot->x - running.graphArea.x - 1, running.plot->height};
  ASSERT_TRUE(program->Send(":DISP:WIND1:TRAC1:Y:PDIV 7"));
  EXPECT_TRUE(WaitForScreen(*x, "rescaled", kScreenLimit, [&](const AnalyzerScreen& s, const ScreenImage& image) {
    return runPage(s, image) && image.Differs(Shot("running"), labels);
  })) << "the value labels did not follow the scale while the VoviZor ran (its switches settle 2 s each, some ten of them)";
  ASSERT_TRUE(WaitUntil([&] { return program->Query("SENS1:CORR:TYPE1?") == "SOLT2,1,2"; }, 2 * kSweepLimit, 100ms))
      << "the VoviZor installed no calibration";
  EXPECT_EQ(program->Query("SYST:ERR?"), "0,\"No error\"");
  // The module page again, and the correction tag out of its warning colours.
  EXPECT_TRUE(WaitForScreen(*x, "calibrated", kScreenLimit, [&](const AnalyzerScreen& s, const ScreenImage& now) {
    return s.plot && !runPage(s, now) && s.keys.size() >= 10 && CountColour(now, s.FooterRow(), kTagWarningColour) == 0;
  })) << "the module page did not come back, or the correction tag still warns after the calibration";

  EXPECT_EQ(program->Process().Terminate(kExitLimit), 0) << program->LogText();
}

TEST_F(LiveDisplay, WithoutWindowManagerTheWindowRepaintsAndSurvivesItsDisplay) {
  auto x = Display(false);
  ASSERT_TRUE(x->Ready());
  auto program = Start(*x);
  ASSERT_TRUE(program);

  // The trace appears without any resize, and a click's page with it.
  ASSERT_TRUE(WaitForScreen(*x, "start", kSweepLimit, TraceAcross)) << "no trace drawn across the diagram";
  const AnalyzerScreen page = Look(*x, "main page");
  ASSERT_GE(page.keys.size(), 2u);
  x->Click(KeyCentreX(page), KeyCentreY(page, 1));
  EXPECT_TRUE(WaitForScreen(*x, "stimulus page", kScreenLimit, [&](const AnalyzerScreen&, const ScreenImage& now) {
    return now.Differs(Shot("main page"), page.keys[0]);
  })) << "the Stimulus page was not shown";

  // A resize storm: no crash, and the last size painted whole.
  for (int i = 0; i < 100; ++i) x->ResizeWindow("orbel", 900 + (i * 37) % 700, 650 + (i * 23) % 450);
  // Larger than the smaller screen below, still whole on this one where the window stands.
  ASSERT_TRUE(x->ResizeWindow("orbel", 1400, 940));
  // A hundred layouts to work through first: the sanitized program on loaded cores takes tens of
  // seconds for them.
  EXPECT_TRUE(WaitForScreen(*x, "after storm", kSweepLimit, [&](const AnalyzerScreen& s, const ScreenImage& image) {
    return s.window.width == 1400 && s.window.height == 940 && s.plot && s.plot->Right() > s.window.x + 1000 &&
           TraceAcross(s, image);
  })) << "the last size was not painted";
  EXPECT_EQ(program->Query("*IDN?", 1000).value_or("").rfind("ZEL,", 0), 0u);

  // The display goes away: the program saves its settings and ends with a message.
  const fs::path setup = fs::path(std::getenv("ORBEL_DATA_DIR")) / "Stellwicktech" / "PXI Orbel" / "Simulator1";
  x->KillServer();
  const std::optional<int> code = program->Process().WaitExit(kExitLimit);
  ASSERT_TRUE(code.has_value()) << "the program outlived its display";
  const std::string log = program->LogText();
  EXPECT_NE(log.find("the display"), std::string::npos) << log;
  EXPECT_EQ(log.find("ERROR: AddressSanitizer"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(setup / "System" / "Interface.dat")) << "settings not saved";

  // On a smaller screen the saved window is brought whole onto the desktop.
  auto small = Display(false, 1024, 768);
  ASSERT_TRUE(small->Ready());
  auto again = Start(*small, "orbel-small");
  ASSERT_TRUE(again);
  EXPECT_TRUE(WaitForScreen(*small, "small screen", kSweepLimit, [&](const AnalyzerScreen& s, const ScreenImage& image) {
    return s.window.x >= 0 && s.window.y >= 0 && s.window.Right() <= 1024 && s.window.Bottom() <= 768 &&
           TraceAcross(s, image);
  })) << "the window is not whole on the smaller screen: " << Look(*small, "small screen").window.x << ","
       << Look(*small, "small screen").window.y << " " << Look(*small, "small screen").window.width << "x"
       << Look(*small, "small screen").window.height;
  EXPECT_EQ(again->Process().Terminate(kExitLimit), 0) << again->LogText();
}

}  // namespace
}  // namespace orbel::live
