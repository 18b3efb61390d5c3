// The main window's services as the procedures and the remote commands reach them, on the real
// window over the simulated analyzer: each row ends in the window's own operation.
#include "app/main_window_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/print/print_image.h"
#include "support/app/signed_print_image.h"
#include "app/touchstone_loads.h"
#include "model/touchstone_read.h"
#include "calkit/kits/cal_kits_dm.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/display_properties.h"
#include "display/display_update.h"
#include "display/marker_properties.h"
#include "foundation/abort.h"
#include "support/expect_abort.h"
#include "calkit/data/cal_data_parts.h"
#include "support/scoped_install.h"
#include "trace/trace_parts.h"
#include "foundation/files/data_folders.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "platform/event_loop.h"
#include "platform/poll_event_loop.h"
#include "support/sweep/swept_channels.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_settings.h"
#include "model/measurement_kind.h"
#include "support/sweep/scanner_test_access.h"

namespace orbel::test {
namespace main_window_services_test {

namespace fs = std::filesystem;

std::string FirstBytes(const fs::path& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// A two-port file in RI whose S11 real part is the frequency in GHz (the other parameters 0).
std::string TwoPortRows(const std::vector<double>& ghz) {
  std::ostringstream out;
  out << "# GHz S RI R 50\n";
  for (double f : ghz) out << f << ' ' << f << " 0 0 0 0 0 0 0\n";
  return out.str();
}
std::vector<double> Steps(double from, double to, int n) {
  std::vector<double> f;
  for (int i = 0; i < n; ++i) f.push_back(from + (to - from) * i / (n - 1));
  return f;
}

class WindowServicesRows : public ::testing::Test {
protected:
  WindowServicesRows() : module(*swept.scanner) {
    platform::installMainLoop(&loop);
    MainWindowModules m;
    m.display = &display;
    m.markers = &markers;
    m.calKits = &kits;
    m.engine = &module;
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    main->Controllers().Panels().SetClientSize(800, 640);
    window = WindowServicesOf(*main);
  }
  ~WindowServicesRows() override {
    window.reset();
    main->Shutdown();
    main.reset();
    platform::installMainLoop(nullptr);
    orbel::SetDisplayUpdate(true);
  }
  static std::string File(const std::string& name, const std::string& text) {
    const fs::path path = fs::path(GetDataFolder(DataFolder::Touchstone, true)) / name;
    std::ofstream(path) << text;
    return path.string();
  }
  // The active channel's sweep and its S11 data, to tell a refused load from one that changed
  // something.
  struct Snapshot {
    int type, points;
    double start, stop;
    std::vector<double> s11;
    bool operator==(const Snapshot&) const = default;
  };
  static Snapshot Take() {
    const TScanRange& r = GetActiveScanRange();
    Snapshot s{r.Plan().SweepType, r.Plan().Count(), r.Plan().FrequencyStart, r.Plan().FrequencyStop, {}};
    for (int k = 0; k < r.Plan().Count(); ++k) s.s11.push_back(r.ScanPoint(k)->Data[0][0].re);
    return s;
  }

  SweptChannels swept{SweepBackend::Simulation};
  TScannerModule module;
  ScopedInstall moduleSeam{InstallScannerModule, &module};
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  SignedPainter painter;
  ScopedInstall painterSeam{InstallPrintImagePainter, &painter};
  CalDataChannelParts calDataParts;
  TraceChannelParts parts{&calDataParts};
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  TCalKitsDM kits;
  std::unique_ptr<TMain> main;
  std::unique_ptr<MainWindowServices> window;
};

// The window's text forms of the save type and the Touchstone type, and the rows of the failure
// texts, the display switch and the procedures' panels and page hook through the installed
// services, each checked on the window.
TEST_F(WindowServicesRows, EachRowReachesTheWindowsOwnOperation) {
  TMain& m = *main;
  TKivButtonBar* icmPage = m.Controllers().SoftKeys().Keys().Page("bbIcmConfigEdit");
  ASSERT_NE(icmPage, nullptr);
  int icmHides = 0;
  icmPage->OnHide = [&](TControl&) { ++icmHides; };
  auto hideIcmPage = [&] {
    icmPage->SetTopmost(true);
    icmPage->SetTopmost(false);
  };
  const TStatusBar& bar = m.Controllers().Status().Bar();
  struct Row {
    const char* name;
    std::function<void()> call;
    std::function<void()> check;
  };
  const Row rows[] = {
      {"the save type by its text", [&] { m.Controllers().DisplaySetup().SetSaveTypeText("cdst"); },
       [&] {
         EXPECT_EQ(m.Analyzer().StateKeys().SaveTypeSelect, 3);
         EXPECT_EQ(m.Controllers().DisplaySetup().GetSaveTypeText(), "CDST");
       }},
      {"an unknown save type", [&] { ExpectAbort([&] { m.Controllers().DisplaySetup().SetSaveTypeText("x"); }, 205, "Invalid save type specifier"); },
       [&] { EXPECT_EQ(m.Analyzer().StateKeys().SaveTypeSelect, 3) << "unchanged"; }},
      {"the Touchstone type's text", [&] { m.Analyzer().SetTouchstoneType(1); },
       [&] { EXPECT_EQ(m.Controllers().Touchstone().GetTouchstoneTypeText(), "S2P"); }},
      {"the failure texts joined",
       [&] {
         TScannerTestAccess::Status(*swept.scanner).SetPowerTripped({false, true});
         m.Controllers().Status().PowerTripChanged();
         TScannerTestAccess::Status(*swept.scanner).SetRefLocked(false);
         m.Controllers().Status().ReferenceLockChanged();
       },
       [&] { EXPECT_EQ(window->GetFailureText(), "Ref Not Locked; Power trip, overload port: 2"); }},
      {"updating off through the window", [&] { window->SetDisplayUpdate(false); },
       [&] {
         EXPECT_FALSE(GetDisplayUpdate());
         EXPECT_TRUE(bar.Visible(StatusCell::UpdateOff));
         EXPECT_EQ(m.Controllers().SoftKeys().Keys().Key("btDisplayUpdate")->SubCaption(), "OFF");
       }},
      {"and on again", [&] { window->SetDisplayUpdate(true); },
       [&] {
         EXPECT_TRUE(GetDisplayUpdate());
         EXPECT_FALSE(bar.Visible(StatusCell::UpdateOff));
         EXPECT_EQ(m.Controllers().SoftKeys().Keys().Key("btDisplayUpdate")->SubCaption(), "ON");
       }},
      {"the module characterization panel",
       [&] {
         window->ShowECalProgress(true);
         window->SetECalProgressWarning(true);
         window->SetECalProgressText("Port 2...");
       },
       [&] {
         EXPECT_TRUE(bar.Visible(StatusCell::ECalProgress));
         EXPECT_TRUE(bar.Warning(StatusCell::ECalProgress));
         EXPECT_EQ(bar.Text(StatusCell::ECalProgress), "Port 2...");
       }},
      {"the panel hidden", [&] { window->ShowECalProgress(false); },
       [&] { EXPECT_FALSE(bar.Visible(StatusCell::ECalProgress)); }},
      {"the configuration page unhooked, twice",
       [&] {
         window->UnhookIcmConfigEditHide();
         window->UnhookIcmConfigEditHide();
         hideIcmPage();
       },
       [&] { EXPECT_EQ(icmHides, 0); }},
      {"and hooked again",
       [&] {
         window->HookIcmConfigEditHide();
         hideIcmPage();
       },
       [&] { EXPECT_EQ(icmHides, 1); }},
      {"the sensor zeroing reaches the window, which has no meter",
       [&] { ExpectAbort([&] { window->ZeroPowerSensor(); }, 200, "No power meter"); },
       [&] { EXPECT_TRUE(m.Controllers().Locks().WindowEnabled()); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.call();
    row.check();
  }
}

// Hiding and showing the display, and the offset-adjust lock ended without updating.
TEST_F(WindowServicesRows, TheDisplayComesBackAsItWasAndTheAdjustLockCanLeaveUpdatingOff) {
  TMain& m = *main;
  const bool left = m.Controllers().Locks().LeftPartEnabled(), softKeys = m.Controllers().Locks().SoftKeysEnabled();
  const int lock = m.Controllers().Locks().LockState();
  window->HideDisplay();
  EXPECT_TRUE(m.Controllers().Panels().DisplayHidden());
  window->ShowDisplay();
  EXPECT_FALSE(m.Controllers().Panels().DisplayHidden());
  EXPECT_EQ(m.Controllers().Locks().LeftPartEnabled(), left);
  EXPECT_EQ(m.Controllers().Locks().SoftKeysEnabled(), softKeys);
  EXPECT_EQ(m.Controllers().Locks().LockState(), lock);
  EXPECT_TRUE(GetDisplayUpdate());

  m.Controllers().Locks().BeginOffsetAdjustLock();
  m.Controllers().Locks().EndOffsetAdjustLock(false);
  EXPECT_EQ(m.Controllers().Locks().LockState(), 0);
  EXPECT_FALSE(GetDisplayUpdate());
}

// The calibration progress panel counts its users: shown while any is left, never below none.
TEST_F(WindowServicesRows, TheCalibrationPanelStaysWhileAnyUserIsLeft) {
  CalMainWindow& cal = main->Controllers().Calibration();
  cal.ShowCalProgress();
  cal.ShowCalProgress();
  cal.HideCalProgress();
  EXPECT_TRUE(main->Controllers().Calibration().CalProgressShown());
  for (int i = 0; i < 3; ++i) cal.HideCalProgress();
  EXPECT_FALSE(main->Controllers().Calibration().CalProgressShown());
  cal.ShowCalProgress();
  EXPECT_TRUE(main->Controllers().Calibration().CalProgressShown()) << "extra hides left the count at 0";
}

// A screen image by name: PNG for an extension that reads ".png" in any case, a bitmap with
// ".bmp" added to a bare name, both in the Image folder.
TEST_F(WindowServicesRows, ScreenImagesTakeTheirKindFromTheName) {
  const fs::path images = GetDataFolder(DataFolder::Image, true);
  window->SaveScreenImage("x.PnG");
  EXPECT_EQ(FirstBytes(images / "x.PnG", 4), "\x89PNG");
  window->SaveScreenImage("bare");
  EXPECT_EQ(FirstBytes(images / "bare.bmp", 2), "BM");
}

// A file from 3 GHz down to 1 GHz retunes the channel to a linear 1..3 GHz sweep of its points
// and loads in frequency order; files refused give 200 and leave sweep and data as they were.
TEST_F(WindowServicesRows, TouchstoneLoadsCheckTheWholeFileBeforeTheyChangeAnything) {
  // The remote loads with the analyzer's options.
  main->Analyzer().SetTouchLoadFrequency(true);
  LoadTouchstoneIntoChannel(File("down.s2p", TwoPortRows(Steps(3, 1, 201))), main->Analyzer(), main->Analyzer());
  const TScanRange& r = GetActiveScanRange();
  EXPECT_EQ(r.Plan().SweepType, kSweepLin);
  EXPECT_EQ(r.Plan().Count(), 201);
  EXPECT_DOUBLE_EQ(r.Plan().FrequencyStart, 1e9);
  EXPECT_DOUBLE_EQ(r.Plan().FrequencyStop, 3e9);
  EXPECT_NEAR(r.ScanPoint(0)->Data[0][0].re, 1.0, 1e-9);
  EXPECT_NEAR(r.ScanPoint(200)->Data[0][0].re, 3.0, 1e-9);

  const Snapshot before = Take();
  struct Refused {
    const char* name;
    std::string text;
  };
  const Refused files[] = {
      {"three.s3p", "# GHz S RI R 50\n2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n4 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"},
      // Rows that hold one parameter where a two-port file needs four.
      {"short.s2p", "# GHz S RI R 50\n2 0.5 0\n3 0.5 0\n4 0.5 0\n"},
      {"unordered.s1p", "# GHz S RI R 50\n2 0.5 0\n4 0.5 0\n3 0.5 0\n"},
      {"empty.s2p", "# GHz S RI R 50\n"},
  };
  for (const Refused& f : files) {
    SCOPED_TRACE(f.name);
    const std::string path = File(f.name, f.text);
    ExpectAbort([&] { LoadTouchstoneIntoChannel(path, main->Analyzer(), main->Analyzer()); }, 200, "Execution error");
    ExpectAbort([&] { LoadTouchstoneIntoTraceMemory(path, main->Analyzer(), 0, main->Analyzer()); }, 200, "Execution error");
    EXPECT_TRUE(Take() == before);
  }
}

// Into a trace's memory: the file's parameter of the trace's ports, after the sweep follows the
// file; a trace that measures no S-parameter is refused before the sweep moves.
TEST_F(WindowServicesRows, ATraceMemoryLoadNeedsTheTracesParameter) {
  // The remote loads with the analyzer's options.
  main->Analyzer().SetTouchLoadFrequency(true);
  TTrace& trace = GetActiveChannelTrace(0);
  const std::string path = File("grid.s2p", TwoPortRows(Steps(2, 4, 11)));
  const Snapshot before = Take();
  trace.SetMeasParameter(kMeasRefWave, 0, 0);
  ExpectAbort([&] { LoadTouchstoneIntoTraceMemory(path, main->Analyzer(), 0, main->Analyzer()); }, 200, "Execution error");
  EXPECT_TRUE(Take() == before);
  trace.SetMeasParameter(kMeasSParameter, 1, 0);
  LoadTouchstoneIntoTraceMemory(path, main->Analyzer(), 0, main->Analyzer());
  EXPECT_EQ(GetActiveScanRange().Plan().Count(), 11);
  EXPECT_DOUBLE_EQ(GetActiveScanRange().Plan().FrequencyStart, 2e9);
  EXPECT_EQ(trace.Settings().TraceDisplay, kDisplayDataAndMemory);
}

// The check on data as read: what the reader itself never gives (a frequency that is not
// finite, lists of another length) is refused as well; a descending file turns round whole.
TEST(TouchstoneCheck, RefusesWhatCannotLoadAndTurnsADescendingFileRound) {
  auto file = [](int ports, std::vector<double> f, std::size_t listLength) {
    TTouchstoneData d;
    d.Ports = ports;
    d.Frequencies = std::move(f);
    for (std::size_t i = 0; i < listLength; ++i) {
      d.S11.push_back({double(i), 0});
      d.S21.push_back({double(i), 1});
      d.S12.push_back({double(i), 2});
      d.S22.push_back({double(i), 3});
    }
    return d;
  };
  struct Case {
    const char* name;
    TTouchstoneData data;
    bool fit;
  };
  Case cases[] = {
      {"ascending two-port", file(2, {1, 2, 3}, 3), true},
      {"one point", file(1, {1}, 1), true},
      {"three ports", file(3, {1, 2, 3}, 3), false},
      {"no rows", file(2, {}, 0), false},
      {"a NaN frequency", file(1, {1, std::nan(""), 3}, 3), false},
      {"an infinite frequency", file(2, {1, 2, HUGE_VAL}, 3), false},
      {"a list shorter than the frequencies", file(2, {1, 2, 3}, 2), false},
      {"a repeated frequency", file(1, {1, 2, 2}, 3), false},
      {"out of order", file(1, {1, 3, 2}, 3), false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TTouchstoneData before = c.data;
    EXPECT_EQ(CheckTouchstoneData(c.data), c.fit);
    EXPECT_EQ(c.data.Frequencies.size(), before.Frequencies.size());
  }
  TTouchstoneData down = file(2, {3, 2, 1}, 3);
  ASSERT_TRUE(CheckTouchstoneData(down));
  EXPECT_EQ(down.Frequencies, (std::vector<double>{1, 2, 3}));
  for (const std::vector<Complex>* list : {&down.S11, &down.S21, &down.S12, &down.S22})
    EXPECT_EQ((*list)[0].re, 2.0) << "each list turned with the frequencies";
}

// A file's grid becomes the sweep in one change: the points are rebuilt once and the range
// tells its listeners once, whatever of type, start, stop and count changed.
TEST(TouchstoneGrid, TheGridIsTakenInOneChange) {
  TScanRange range;
  range.Plan().SetPoints(11);
  int heard = 0, pointLists = 0;
  range.Plan().OnStimulusChange = [&](TStimulusRange&, std::uint32_t flags) {
    ++heard;
    pointLists += (flags & kChangePointList) != 0;
  };
  TakeFrequencyGrid(range, {2e9, 2.5e9, 3e9, 3.5e9, 4e9});
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(pointLists, 1);
  EXPECT_EQ(range.Plan().Count(), 5);
  EXPECT_EQ(range.Plan().FrequencyStart, 2e9);
  EXPECT_EQ(range.Plan().FrequencyStop, 4e9);
}

}  // namespace main_window_services_test
}  // namespace orbel::test
