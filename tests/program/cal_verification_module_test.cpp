// The calibration verification dialog in the composed program on the emulated PXI module with
// an emulated calibration module cabled to its ports (A to port 1, B to port 2), its standards
// equal to its characterization: two-port VoviZors taken on the dialog's "VoviZor" pages compare
// as equal on one bench, a port-2 error box changed between them reads as its residual (the
// verdict on a bad calibration), a second-tier VoviZor reference reads the same drift, and "Use
// ACM State" "Thru" switches the module before the DUT is measured.
#include <gtest/gtest.h>

#include <complex>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/main_window.h"
#include "app/waiting_for.h"
#include "calkit/ecal_front_end.h"
#include "foundation/instance/pxi_resource_name.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"
#include "platform/usb/libusb_library.h"
#include "program/program_modules.h"
#include "support/built_module.h"
#include "support/emulated_module_env.h"
#include "support/foundation/queued_boxes.h"
#include "support/link/usb_emulator_client.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "verify/calver/cal_ver3.h"
#include "verify/calver/verify_forms.h"
#include "vovizor/modules/module_types.h"

namespace orbel {
namespace {
namespace cal_verification_module_test {

using C = std::complex<double>;
constexpr int kPoints = 11;
// The VoviZor's terms carry the characterization's 24-bit codes (steps of about 4e-7)
// amplified by at most a few hundred.
constexpr double kTolerance = 2e-4;

// One port's error box as the bench takes it: directivity, source match, tracking.
struct PortBox {
  C d, m, t;
};

std::string BoxText(const PortBox& b) {
  const auto c = [](C v) {
    std::ostringstream s;
    s.precision(17);
    s << v.real() << ',' << v.imag();
    return s.str();
  };
  return c(b.d) + " " + c(b.m) + " " + c(b.t);
}

// The port-2 residual as the user sees it: a reflection at port 2 measured through the
// reference box and corrected with the verified one reads Edr + Err G / (1 - Esr G).
struct Residual {
  double edr, esr, err;
};
Residual PortResidual(const PortBox& verified, const PortBox& reference) {
  const auto seen = [&](C g) {
    const C raw = reference.d + reference.t * g / (C{1, 0} - reference.m * g);
    const C x = raw - verified.d;
    return x / (verified.t + verified.m * x);
  };
  const C d = seen({0, 0}), p = seen({1, 0}) - d, q = seen({-1, 0}) - d;
  const C m = (p + q) / (p - q);  // p = T / (1 - M), q = -T / (1 + M)
  return {std::abs(d), std::abs(m), std::abs(p * (C{1, 0} - m))};
}

struct ScriptedDialogs final : VerifyFormPresenter {
  void ShowCalAndVerDates(TCalAndVerDates&) override {}
  void ShowCalVer3(std::unique_ptr<TCalVer3> dialog) override { dialogs.push_back(std::move(dialog)); }
  std::vector<std::unique_ptr<TCalVer3>> dialogs;
};

const PortBox kPort1{{0.02, -0.01}, {0.05, 0.03}, {0.9, -0.1}};
const PortBox kPort2{{-0.015, 0.02}, {0.04, -0.02}, {0.85, 0.12}};
const PortBox kPort2Changed{{-0.005, 0.012}, {0.065, -0.01}, {0.86, 0.14}};

class CalVerificationOnModules : public ::testing::Test {
protected:
  CalVerificationOnModules() {
    platform::installMainLoop(&loop);
    resource = "PXI" + std::to_string(10 + ::getpid() % 80) + "Slot" + std::to_string(2 + ::getpid() % 7);
    test::UseExactEmulatedModule(home.path(), resource, Bench(kPort2));
    SetPxiResourceName(resource);
    options.resourceName = resource;
    options.simulateGiven = true;
    options.hideMainWindow = true;
    options.socketServerGiven = options.hislipServerGiven = true;
    frontEnd.messageBoxes = &boxes;
    frontEnd.verifyForms = &forms;
  }
  ~CalVerificationOnModules() override {
    forms.dialogs.clear();
    if (modules) {
      modules->Main().Shutdown();
      modules.reset();
    }
    for (const char* name : {"ORBEL_NIFPGA_LIBRARY", "ORBEL_EMULATED_MODULES", "ORBEL_FPGA_EMU_CONTROL"}) unsetenv(name);
    SetPxiResourceName("");
    platform::installMainLoop(nullptr);
  }

  // The PXI module's set-up: exact receivers, the two error boxes, no noise, a thru between
  // the ports until the calibration module takes them.
  static std::string Bench(const PortBox& port2) {
    return "errors port1 " + BoxText(kPort1) + "\nerrors port2 " + BoxText(port2) + "\nconnect thru";
  }

  // Plugs the calibration module, cabled to both ports, and composes the program.
  void Start() {
    const std::optional<std::string> plug = test::BuiltModuleLines(home.path(), "cv", 0, "CV000001", "241:9e8:3.3e9");
    ASSERT_TRUE(plug) << "the module image builder failed (it needs python3-numpy)";
    std::istringstream lines(*plug);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) ASSERT_TRUE(emu.command(line)) << line;
    ASSERT_TRUE(emu.command("cable cv A=1 B=2 resource=" + resource));
    modules = std::make_unique<ProgramModules>(loop, options, std::move(frontEnd));
    ASSERT_EQ(modules->Main().DelayedStartup(), 0);
    ASSERT_TRUE(modules->Context().ecal && modules->Context().ecal->IsModulePresent());
    TScanRange& r = Range();
    r.Plan().BeginUpdate();
    r.Plan().SetPoints(kPoints);
    r.Plan().SetStartFrequency(1e9);
    r.Plan().SetStopFrequency(3e9);
    r.Plan().EndUpdate();
  }

  TScanRange& Range() { return *GetActiveChannel(*modules->Context().channels).ScanRange; }

  TCalVer3& Open() {
    forms.dialogs.push_back(
        std::make_unique<TCalVer3>(modules->Main(), modules->WaitingFor(), std::make_unique<CalVerCurveList>()));
    TCalVer3& d = *forms.dialogs.back();
    d.Show();
    return d;
  }

  const std::vector<double>& Curve(TCalVer3& d, const std::string& name) {
    static const std::vector<double> none;
    for (const auto& c : dynamic_cast<const CalVerCurveList&>(d.Chart()).Curves())
      if (c.name == name) return c.values;
    ADD_FAILURE() << "no curve " << name;
    return none;
  }

  // The Cal Terms of the two stores, each term's curve over the points.
  void ExpectPort2Residual(TCalVer3& d, const Residual& want) {
    d.SetDisplayPage(kDisplayCalTerms);
    d.effParameter = 5;
    d.btCalcMaxDiffClick();
    const std::vector<double>& edf = Curve(d, "Forward Directivity - Edf");
    const std::vector<double>& esf = Curve(d, "Forward Source Match - Esf");
    const std::vector<double>& edr = Curve(d, "Reverse Directivity - Edr");
    const std::vector<double>& esr = Curve(d, "Reverse Source Match - Esr");
    const std::vector<double>& err = Curve(d, "Reverse Reflection Tracking - Err");
    ASSERT_EQ(edr.size(), static_cast<std::size_t>(kPoints));
    for (std::size_t i = 0; i < edr.size(); ++i) {
      EXPECT_NEAR(edf[i], 0, kTolerance) << "port 1 is the same, point " << i;
      EXPECT_NEAR(esf[i], 0, kTolerance) << i;
      EXPECT_NEAR(edr[i], want.edr, kTolerance) << i;
      EXPECT_NEAR(esr[i], want.esr, kTolerance) << i;
      EXPECT_NEAR(err[i], want.err, kTolerance) << i;
    }
  }

  // The switch states the module took since the last call, as state codes (-1 unknown).
  std::vector<int> SwitchedStates() {
    std::vector<int> states;
    const std::vector<std::string> log = emu.logOf("cv");
    for (std::size_t i = switchesSeen; i < log.size(); ++i) {
      unsigned first = 0, second = 0;
      if (log[i].rfind("control 0x40 5 ", 0) != 0 ||
          std::sscanf(log[i].c_str(), "control 0x40 5 0x%x 0x%x", &first, &second) != 2)
        continue;
      int code = -1;
      for (int c = 0; c < kSwitchStateCount; ++c)
        if (SwitchStateWords(c).first == first && SwitchStateWords(c).second == second) code = c;
      states.push_back(code);
    }
    switchesSeen = log.size();
    return states;
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};  // the settle waits move it
  test::TempDir home{"orbel-calver-modules"};
  test::ScopedEnv usb{platform::usb::kLibusbLibraryEnv, test::UsbEmulatorLibraryPath()};
  test::UsbEmulatorClient emu;
  std::string resource;
  StartupOptions options;
  ProgramFrontEnd frontEnd;
  test::QueuedBoxes boxes;
  ScriptedDialogs forms;
  std::unique_ptr<ProgramModules> modules;
  std::size_t switchesSeen = 0;
};

// One composition for the whole scenario: each VoviZor takes several seconds of the module's
// settle time.
TEST_F(CalVerificationOnModules, VoviZorsReadTheBenchAndUseAcmStateSwitchesBeforeTheSweep) {
  Start();
  if (HasFatalFailure()) return;
  TCalVer3& d = Open();

  // The verified and the reference VoviZor on one bench: no difference.
  d.SetVerPage(kCalPageAuto);
  d.btVerAutoStartClick();
  ASSERT_TRUE(d.HoldsCalibration(kVerAutoStore)) << (boxes.texts.empty() ? "" : boxes.texts.front());
  EXPECT_TRUE(d.llVerCalReady().Lit());
  d.SetRefPage(kCalPageAuto);
  d.btRefAutoStartClick();
  ASSERT_TRUE(d.HoldsCalibration(kRefAutoStore));
  EXPECT_TRUE(d.llRefCalReady().Lit());
  ExpectPort2Residual(d, {0, 0, 1});
  d.SetDisplayPage(kDisplayErrorBounds);
  d.detailedParameter = 7;
  d.btCalcMaxDiffClick();
  for (const auto& c : dynamic_cast<const CalVerCurveList&>(d.Chart()).Curves())
    for (double v : c.values) EXPECT_NEAR(v, 0, 10 * kTolerance) << c.name;

  // The port-2 box changed and the reference taken anew: the residual the boxes give.
  ASSERT_TRUE(test::SteerEmulatedModule(home.path(), Bench(kPort2Changed)));
  d.btRefAutoStartClick();
  ASSERT_TRUE(d.HoldsCalibration(kRefAutoStore));
  const Residual drift = PortResidual(kPort2, kPort2Changed);
  ASSERT_GT(drift.edr, 0.005);
  ExpectPort2Residual(d, drift);

  // A second-tier VoviZor reference over the verified VoviZor reads the same drift: the
  // VoviZor keeps the second-tier mark its caller set.
  d.autoSecondTier = true;
  d.btRefAutoStartClick();
  ASSERT_TRUE(d.HoldsCalibration(kRefAutoStore));
  EXPECT_TRUE(d.ReferenceSecondTier());
  ExpectPort2Residual(d, drift);

  // "Use ACM State": the module takes the state chosen before the DUT is measured (a module
  // already in it is not switched again), and stays there through both sweeps.
  d.SetDisplayPage(kDisplayMeasure);
  d.setVoviZor = 1;
  d.btMeasDUTClick();
  EXPECT_EQ(SwitchedStates().back(), 0) << "Short";
  d.setVoviZor = 4;
  d.btMeasDUTClick();
  EXPECT_EQ(SwitchedStates(), (std::vector<int>{3})) << "Thru";
  EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

}  // namespace cal_verification_module_test
}  // namespace
}  // namespace orbel
