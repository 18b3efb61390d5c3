// The main window's services as the composed program gives them to its session: the remote
// commands that reach a row over the raw socket end in the window's own operations, and a
// question that a key asks while nobody watches takes the program's unattended answer (Cancel,
// else No, else the default).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "app/main_window_services.h"
#include "app/print/print_image.h"
#include "support/app/signed_print_image.h"
#include "calkit/cal_measure.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/key_codes.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/display_update.h"
#include "foundation/files/data_folders.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/instance/pxi_resource_name.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"
#include "platform/tcp_socket.h"
#include "program/program_modules.h"
#include "scpi/servers/remote_startup.h"
#include "support/free_loopback_port.h"
#include "support/remote_clients/hislip_client.h"
#include "support/remote_clients/line_client.h"
#include "support/remote_clients/reply_values.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"

namespace orbel {
namespace services_run_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kNoError = "0,\"No error\"";

// The program's rule for a box nobody can answer, with each question kept.
struct UnattendedBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string& caption, int flags) override {
    questions.push_back(caption + ": " + text);
    return UnattendedMessageBoxAnswer(flags);
  }
  std::vector<std::string> questions;
};

std::string Rows(const std::string& header, int count, double fromGhz, double toGhz, const std::string& values) {
  std::ostringstream out;
  out << header << '\n';
  for (int i = 0; i < count; ++i) out << fromGhz + (toGhz - fromGhz) * i / (count - 1) << ' ' << values << '\n';
  return out.str();
}

struct ComposedServices : ::testing::Test {
  ComposedServices() {
    platform::installMainLoop(&loop);
    options.resourceName = "Simulator4";
    SetPxiResourceName(options.resourceName);
    options.simulateGiven = options.simulate = true;
    options.hideMainWindow = true;
    options.socketServerGiven = options.socketServerOn = options.socketPortGiven = true;
    options.socketPort = test::FreeLoopbackPort();
    options.hislipServerGiven = true;
    frontEnd.messageBoxes = &boxes;
    frontEnd.printImages = &painter;
  }
  ~ComposedServices() override {
    SetPxiResourceName("");
    platform::installMainLoop(nullptr);
    SetDisplayUpdate(true);
  }
  // The loop runs until the simulation is ready, within a bound.
  bool EngineReady() {
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!ScannerReady() && std::chrono::steady_clock::now() < end) loop.processEvents(10ms);
    return ScannerReady();
  }
  static std::string Touchstone(const std::string& name, const std::string& text) {
    std::ofstream(fs::path(GetDataFolder(DataFolder::Touchstone, true)) / name) << text;
    return name;
  }

  platform::PollEventLoop loop;
  StartupOptions options;
  ProgramFrontEnd frontEnd;
  UnattendedBoxes boxes;
  test::SignedPainter painter;
};

TEST_F(ComposedServices, TheRemoteCommandsReachTheRowsOverTheRawSocket) {
  ProgramModules m(loop, options, std::move(frontEnd));
  TMain& main = m.Main();
  ASSERT_EQ(main.DelayedStartup(), 0);
  test::LineClient c([this](int, bool) { loop.processEvents(2ms); });
  ASSERT_TRUE(c.Connect(m.Remote().SocketServer().Port()));
  auto run = [&](const std::string& command) {
    EXPECT_TRUE(c.Send(command + "\n"));
    return c.Query("SYST:ERR?").value_or("<none>");
  };

  // The save type by its text; a word outside the command's list stops at the parser.
  EXPECT_EQ(c.Query("MMEM:STOR:STYP CDST;STYP?"), "CDST");
  EXPECT_EQ(main.Analyzer().StateKeys().SaveTypeSelect, 3);
  EXPECT_EQ(run("MMEM:STOR:STYP NONE"), "-104,\"Data type error\"");
  EXPECT_EQ(main.Analyzer().StateKeys().SaveTypeSelect, 3);

  // Screen updating through the window: its "Update Off" cell follows.
  EXPECT_EQ(run("DISP:ENAB OFF"), kNoError);
  EXPECT_EQ(c.Query("DISP:ENAB?"), "0");
  EXPECT_TRUE(main.Controllers().Status().Bar().Visible(StatusCell::UpdateOff));
  EXPECT_EQ(run("DISP:ENAB ON"), kNoError);
  EXPECT_FALSE(main.Controllers().Status().Bar().Visible(StatusCell::UpdateOff));

  // Hidden and shown again, the window is as it was.
  const bool left = main.Controllers().Locks().LeftPartEnabled();
  EXPECT_EQ(run("DISP:HIDE"), kNoError);
  EXPECT_TRUE(main.Controllers().Panels().DisplayHidden());
  EXPECT_EQ(run("DISP:SHOW"), kNoError);
  EXPECT_FALSE(main.Controllers().Panels().DisplayHidden());
  EXPECT_EQ(main.Controllers().Locks().LeftPartEnabled(), left);

  // A screen image whose extension reads ".png" in any case is a PNG.
  EXPECT_EQ(run("MMEM:STOR:IMAG \"svc.PnG\""), kNoError);
  std::ifstream image(fs::path(GetDataFolder(DataFolder::Image, false)) / "svc.PnG", std::ios::binary);
  std::string signature(4, '\0');
  image.read(signature.data(), 4);
  EXPECT_EQ(signature, "\x89PNG");

  // A file from 3 GHz down to 1 GHz retunes the channel; files refused leave it.
  EXPECT_EQ(run("MMEM:LOAD:SNP:FREQ ON"), kNoError);
  const std::string down = Touchstone("svc_down.s2p", Rows("# GHz S RI R 50", 201, 3, 1, "0.5 0 0 0 0 0 0.25 0"));
  EXPECT_EQ(run("MMEM:LOAD:SNP \"" + down + "\""), kNoError);
  auto sweep = [&] {
    return c.Query("SENS1:SWE:TYPE?").value_or("") + " " + c.Query("SENS1:SWE:POIN?").value_or("") + " " +
           c.Query("SENS1:FREQ:STAR?").value_or("") + " " + c.Query("SENS1:FREQ:STOP?").value_or("");
  };
  EXPECT_EQ(c.Query("SENS1:SWE:TYPE?"), "LIN");
  EXPECT_EQ(c.Query("SENS1:SWE:POIN?"), "201");
  EXPECT_EQ(test::SplitReals(c.Query("SENS1:FREQ:STAR?").value_or("")), std::vector<double>{1e9});
  EXPECT_EQ(test::SplitReals(c.Query("SENS1:FREQ:STOP?").value_or("")), std::vector<double>{3e9});
  const TScanRange& range = GetActiveScanRange();
  const double s22 = range.ScanPoint(100)->Data[1][1].re;
  EXPECT_DOUBLE_EQ(s22, 0.25);
  const std::string before = sweep();
  const std::string three =
      Touchstone("svc_three.s3p", Rows("# GHz S RI R 50", 5, 2, 4, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"));
  const std::string shortList = Touchstone("svc_short.s2p", Rows("# GHz S RI R 50", 5, 2, 4, "0.9 0"));
  for (const std::string& file : {three, shortList}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(run("MMEM:LOAD:SNP \"" + file + "\""), "-200,\"Execution error\"");
    EXPECT_EQ(run("MMEM:LOAD:SNP:TRAC1:MEM \"" + file + "\""), "-200,\"Execution error\"");
    EXPECT_EQ(sweep(), before);
    EXPECT_DOUBLE_EQ(range.ScanPoint(100)->Data[1][1].re, s22);
  }
  EXPECT_TRUE(boxes.questions.empty());
  main.Shutdown();
}

// The scalar-mixer standard on a channel whose system correction is on asks whether to turn it
// off; unattended the answer is No, so the correction stays and nothing is measured.
TEST_F(ComposedServices, UnattendedTheScalarMixerQuestionAnswersNo) {
  ProgramModules m(loop, options, std::move(frontEnd));
  TMain& main = m.Main();
  ASSERT_EQ(main.DelayedStartup(), 0);
  ASSERT_TRUE(EngineReady());
  ASSERT_EQ(InstalledMessageBoxPresenter(), &boxes);
  TScanRange& range = GetActiveScanRange();
  range.Raw().SetSystemCorrection(true);
  ASSERT_FALSE(m.Scanner().Power().AllRfPowerLoaded()) << "with the port tables loaded nothing is asked";
  const CalMeasureState& cal = m.CalMeasure();
  const auto number = cal.Number;
  // The load leads to no class page: it measures at once.
  main.Controllers().SoftKeys().Pages().Key(KeyId::btSMCLoadP1F1).Execute();
  ASSERT_EQ(boxes.questions.size(), 1u);
  EXPECT_NE(boxes.questions[0].find("Do you want to turn System Correction OFF?"), std::string::npos);
  EXPECT_TRUE(range.Raw().SystemCorrection);
  EXPECT_EQ(cal.Number, number);
  EXPECT_NE(cal.State, 1);
  main.Shutdown();
}

// A HiSLIP client's remote-local control reaches the window's remote state through the
// installed services; in remote state Alt+F2 presses "Return To Local", under the local lockout
// the keyboard does nothing.
TEST_F(ComposedServices, HislipRemoteLocalControlSetsTheWindowsRemoteStateAndAltF2ReturnsToLocal) {
  options.hislipServerOn = options.hislipPortGiven = true;
  options.hislipPort = test::FreeLoopbackPort();
  ProgramModules m(loop, options, std::move(frontEnd));
  TMain& main = m.Main();
  ASSERT_EQ(main.DelayedStartup(), 0);
  test::HislipClient h([this](int, bool) { loop.processEvents(2ms); });
  ASSERT_TRUE(h.Connect(m.Remote().HislipServer().Port()));
  auto control = [&](std::uint8_t code) {
    ASSERT_TRUE(h.Send(test::HislipClient::Channel::Async, HislipType::AsyncRemoteLocalControl, code, 0));
    const auto answer = h.Read(test::HislipClient::Channel::Async);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Type(), HislipType::AsyncRemoteLocalResponse);
  };
  TKivButtonBar& remotePage = main.Controllers().SoftKeys().Pages().Page(PageId::bbRemoteState);
  TKivSpeedButton& toLocal = main.Controllers().SoftKeys().Pages().Key(KeyId::btRemoteState1);
  const TShiftState alt{.alt = true};
  // Alt+F-keys press the keys where the panel shows them: the page as tall as the panel's.
  remotePage.SetBounds(0, 0, 120, 640);

  // Remote with local lockout: the page shows, "Return To Local" is off and no key acts.
  control(5);
  EXPECT_EQ(main.Controllers().Locks().LockState(), 2);
  EXPECT_EQ(main.Controllers().SoftKeys().FrontPage(), &remotePage);
  EXPECT_FALSE(toLocal.Enabled());
  EXPECT_TRUE(main.Controllers().SoftKeys().KeyDown(kKeyF1 + 1, alt));
  EXPECT_EQ(main.Controllers().Locks().LockState(), 2);

  // Remote: the same page with the key on; any other key is swallowed, Alt+F2 goes local.
  control(3);
  EXPECT_EQ(main.Controllers().Locks().LockState(), 1);
  EXPECT_EQ(main.Controllers().SoftKeys().FrontPage(), &remotePage);
  EXPECT_TRUE(toLocal.Enabled());
  EXPECT_FALSE(main.Controllers().Locks().LeftPartEnabled());
  EXPECT_TRUE(main.Controllers().SoftKeys().KeyDown(kKeyF1 + 2, alt));
  EXPECT_TRUE(main.Controllers().SoftKeys().KeyDown(kKeyF1 + 1, TShiftState{}));
  ASSERT_EQ(remotePage.GetButtonAtPos(1), &toLocal) << "the second function key's place";
  EXPECT_EQ(main.Controllers().Locks().LockState(), 1);
  EXPECT_TRUE(main.Controllers().SoftKeys().KeyDown(kKeyF1 + 1, alt));
  EXPECT_EQ(main.Controllers().Locks().LockState(), 0);
  EXPECT_TRUE(main.Controllers().Locks().LeftPartEnabled());
  EXPECT_NE(main.Controllers().SoftKeys().FrontPage(), &remotePage);

  // Remote again, then the client's own "local" brings the main page back.
  control(3);
  EXPECT_EQ(main.Controllers().Locks().LockState(), 1);
  control(0);
  EXPECT_EQ(main.Controllers().Locks().LockState(), 0);
  EXPECT_EQ(main.Controllers().SoftKeys().FrontPage(), &main.Controllers().SoftKeys().Pages().Page(PageId::bbMain));
  main.Shutdown();
}

}  // namespace services_run_test
}  // namespace orbel
