// The calibration verification dialog in the composed program, driven through its scripted
// presenter: calibrations taken from a state file and as the user's calibration between
// "Calibrate..." and "Return" (full two-port tables of known eight-term boxes installed on the
// active channel, as the calibration keys install them), compared on "Error Bounds" and "Cal
// Terms" against the residual the test computes from the boxes, a bad calibration read as
// bad, the second-tier rules, the refusals of the Part's messages, and the DUT measured under
// both calibrations.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/form_hooks.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "app/waiting_for.h"
#include "calkit/cal_measure.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/view_accessors.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/files/data_folders.h"
#include "foundation/instance/pxi_resource_name.h"
#include "instrument/analyzer.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "model/scan_range_settings.h"
#include "platform/poll_event_loop.h"
#include "program/program_modules.h"
#include "support/foundation/queued_boxes.h"
#include "support/platform/fake_system_clock.h"
#include "support/verify/eight_term_box.h"
#include "verify/calver/cal_ver3.h"
#include "verify/calver/verify_forms.h"

namespace orbel {
namespace {
namespace cal_verification_e2e_test {

using test::EightTermBox;

constexpr int kPoints = 21;
constexpr double kStart = 1e9, kStop = 3e9;

// Keeps every dialog the key opens.
struct ScriptedDialogs final : VerifyFormPresenter {
  void ShowCalAndVerDates(TCalAndVerDates&) override {}
  void ShowCalVer3(std::unique_ptr<TCalVer3> dialog) override { dialogs.push_back(std::move(dialog)); }
  std::vector<std::unique_ptr<TCalVer3>> dialogs;
};

std::vector<EightTermBox> Boxes(unsigned seed) {
  std::mt19937 g(seed);
  std::vector<EightTermBox> b;
  for (int i = 0; i < kPoints; ++i) b.push_back(test::RandomEightTermBox(g, kStart + (kStop - kStart) * i / (kPoints - 1)));
  return b;
}

// The boxes with the port-2 box's directivity, match and tracking moved by the given amounts.
std::vector<EightTermBox> WithPort2Changed(std::vector<EightTermBox> b, Complex d, Complex m, Complex t) {
  for (EightTermBox& x : b) {
    x.e33 += d;
    x.e22 += m;
    x.e32 *= Complex{1, 0} + t;
  }
  return b;
}

// The port-2 residual as the user sees it: a reflection at port 2 measured through the
// reference boxes and corrected with the verified ones reads Edr + Err G / (1 - Esr G).
struct Residual {
  double edr, esr, err;
};
Residual Port2Residual(const EightTermBox& verified, const EightTermBox& reference) {
  const auto seen = [&](Complex g) {
    const Complex raw = reference.e33 + reference.e23 * reference.e32 * g / (Complex{1, 0} - reference.e22 * g);
    const Complex x = raw - verified.e33;
    return x / (verified.e23 * verified.e32 + verified.e22 * x);
  };
  const Complex d = seen({0, 0}), p = seen({1, 0}) - d, q = seen({-1, 0}) - d;
  // p = T / (1 - M), q = -T / (1 + M).
  const Complex m = (p + q) / (p - q);
  const Complex t = p * (Complex{1, 0} - m);
  return {Abs(d), Abs(m), Abs(t)};
}

struct CalVerification : ::testing::Test {
  CalVerification() {
    platform::installMainLoop(&loop);
    options.resourceName = "Simulator9";
    SetPxiResourceName(options.resourceName);
    options.simulateGiven = options.simulate = true;
    options.hideMainWindow = true;
    options.socketServerGiven = options.hislipServerGiven = true;
    frontEnd.messageBoxes = &boxes;
    frontEnd.dialogs = &files;
    frontEnd.verifyForms = &forms;
    modules = std::make_unique<ProgramModules>(loop, options, std::move(frontEnd));
    EXPECT_EQ(modules->Main().DelayedStartup(), 0);
    TScanRange& r = Range();
    r.Plan().BeginUpdate();
    r.Plan().SetPoints(kPoints);
    r.Plan().SetStartFrequency(kStart);
    r.Plan().SetStopFrequency(kStop);
    r.Plan().EndUpdate();
  }
  ~CalVerification() override {
    forms.dialogs.clear();
    modules->Main().Shutdown();
    modules.reset();
    SetPxiResourceName("");
    platform::installMainLoop(nullptr);
  }

  TScanRange& Range() { return *GetActiveChannelView(*modules->Context().channels).Channel().ScanRange; }

  // What the calibration keys leave: the four full two-port tables of the boxes.
  void Calibrate(const std::vector<EightTermBox>& boxes, CalMethod method = CalMethod::TwoPort) {
    test::InstallEightTermBoxes(Range(), boxes, method);
  }

  // A dialog as the key opens it, on the plain curve list, whose curves the test reads.
  TCalVer3& Open() {
    forms.dialogs.push_back(
        std::make_unique<TCalVer3>(modules->Main(), modules->WaitingFor(), std::make_unique<CalVerCurveList>()));
    TCalVer3& d = *forms.dialogs.back();
    d.Show();
    return d;
  }

  // A mechanical calibration on the verified (reference) page: "Calibrate...", the user's
  // calibration, "Return".
  void MechanicalCal(TCalVer3& d, bool reference, const std::vector<EightTermBox>& boxes) {
    if (reference) {
      d.SetRefPage(kCalPageMech);
      d.btRefMechCalClick();
    } else {
      d.SetVerPage(kCalPageMech);
      d.btVerMechCalClick();
    }
    Calibrate(boxes);
    d.Stub().Button1Click();
  }

  const CalVerCurveList& Curves(TCalVer3& d) { return dynamic_cast<const CalVerCurveList&>(d.Chart()); }
  const std::vector<double>* Curve(TCalVer3& d, const std::string& name) {
    for (const auto& c : Curves(d).Curves())
      if (c.name == name) return &c.values;
    return nullptr;
  }

  platform::PollEventLoop loop;
  StartupOptions options;
  ProgramFrontEnd frontEnd;
  test::QueuedBoxes boxes;
  QueuedDialogs files;
  ScriptedDialogs forms;
  std::unique_ptr<ProgramModules> modules;
};

TEST_F(CalVerification, AStateFileAndAMechanicalReferenceOfOneCalibrationCompareAsEqual) {
  const std::vector<EightTermBox> b = Boxes(1);
  Calibrate(b);
  const std::string path = (std::filesystem::path(GetDataRoot()) / "verified.sta").string();
  modules->Analyzer().SaveState(path, kSaveCalState, false);
  Range().Corrections().ClearCorrections();

  TCalVer3& d = Open();
  files.QueueFile(std::nullopt);
  d.btVerCalFileClick();
  EXPECT_FALSE(d.HoldsCalibration(kVerFileStore)) << "a cancelled dialog takes nothing";
  files.QueueFile(path);
  d.btVerCalFileClick();
  ASSERT_TRUE(d.HoldsCalibration(kVerFileStore));
  EXPECT_TRUE(d.llVerCalReady().Lit());
  EXPECT_EQ(d.flVerCalFile().FileName(), path);
  EXPECT_FALSE(d.Comment(kVerFileStore).empty());

  Range().Corrections().ClearCorrections();
  d.SetRefPage(kCalPageMech);
  d.btRefMechCalClick();
  EXPECT_FALSE(d.Visible());
  EXPECT_TRUE(d.Stub().Visible());
  EXPECT_TRUE(modules->Main().Controllers().SoftKeys().Pages().Page(PageId::bbCalibration).Topmost());
  Calibrate(b);
  d.Stub().Button1Click();
  EXPECT_TRUE(d.Visible());
  EXPECT_FALSE(d.Stub().Visible());
  ASSERT_TRUE(d.llRefCalReady().Lit());

  d.SetDisplayPage(kDisplayErrorBounds);
  d.detailedParameter = 7;
  d.btCalcMaxDiffClick();
  ASSERT_EQ(Curves(d).Curves().size(), 4u);
  for (const auto& c : Curves(d).Curves())
    for (double v : c.values) EXPECT_NEAR(v, 0, 1e-12) << c.name;

  d.SetDisplayPage(kDisplayCalTerms);
  d.effParameter = 5;
  d.btCalcMaxDiffClick();
  ASSERT_EQ(Curves(d).Curves().size(), 6u) << "without a second-tier reference, no transmission terms";
  for (const char* name : {"Forward Directivity - Edf", "Reverse Directivity - Edr", "Forward Source Match - Esf",
                           "Reverse Source Match - Esr"})
    for (double v : *Curve(d, name)) EXPECT_NEAR(v, 0, 1e-12) << name;
  for (double v : *Curve(d, "Reverse Reflection Tracking - Err")) EXPECT_NEAR(v, 1, 1e-12);
  EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

TEST_F(CalVerification, AChangedPort2BoxReadsAsItsResidual) {
  const std::vector<EightTermBox> verified = Boxes(2);
  const std::vector<EightTermBox> reference =
      WithPort2Changed(verified, {0.01, -0.005}, {-0.02, 0.01}, {0.01, 0.02});
  TCalVer3& d = Open();
  MechanicalCal(d, false, verified);
  MechanicalCal(d, true, reference);
  ASSERT_TRUE(d.llVerCalReady().Lit() && d.llRefCalReady().Lit());

  d.SetDisplayPage(kDisplayCalTerms);
  d.effParameter = 5;
  d.btCalcMaxDiffClick();
  ASSERT_EQ(Curves(d).Curves().size(), 6u);
  const std::vector<double> edrCurve = *Curve(d, "Reverse Directivity - Edr");
  const std::vector<double>* edr = &edrCurve;
  const std::vector<double>* esr = Curve(d, "Reverse Source Match - Esr");
  const std::vector<double>* err = Curve(d, "Reverse Reflection Tracking - Err");
  const std::vector<double>* edf = Curve(d, "Forward Directivity - Edf");
  for (int i = 0; i < kPoints; ++i) {
    const Residual want = Port2Residual(verified[static_cast<std::size_t>(i)], reference[static_cast<std::size_t>(i)]);
    EXPECT_NEAR((*edr)[static_cast<std::size_t>(i)], want.edr, 1e-6) << i;
    EXPECT_NEAR((*esr)[static_cast<std::size_t>(i)], want.esr, 1e-6) << i;
    EXPECT_NEAR((*err)[static_cast<std::size_t>(i)], want.err, 1e-6) << i;
    EXPECT_NEAR((*edf)[static_cast<std::size_t>(i)], 0, 1e-9) << "port 1 is the same";
    EXPECT_GT(want.edr, 0.005);
  }

  // For any DUT of the class the S22 bound holds at least the directivity error (S22 = 0).
  d.SetDisplayPage(kDisplayErrorBounds);
  d.detailedParameter = 6;
  d.btCalcMaxDiffClick();
  const std::vector<double>* s22 = Curve(d, "Max|S22-S22'|");
  ASSERT_TRUE(s22);
  for (int i = 0; i < kPoints; ++i) EXPECT_GE((*s22)[static_cast<std::size_t>(i)], (*edr)[static_cast<std::size_t>(i)] - 1e-9);
}

TEST_F(CalVerification, TheRefusalsKeepWhatTheStoresHeld) {
  const std::string dir = GetDataRoot();
  const std::string onePort = dir + "/oneport.sta", damaged = dir + "/damaged.sta", good = dir + "/good.sta";
  Calibrate(Boxes(3));
  modules->Analyzer().SaveState(good, kSaveCalState, false);
  Calibrate(Boxes(3), CalMethod::OnePort);
  modules->Analyzer().SaveState(onePort, kSaveCalState, false);
  { std::ofstream(damaged) << "[NWA State]\nSerial Number=1\n"; }

  TCalVer3& d = Open();
  files.QueueFile(good);
  d.btVerCalFileClick();
  ASSERT_TRUE(d.HoldsCalibration(kVerFileStore));
  const std::string comment = d.Comment(kVerFileStore);
  for (const std::string& bad : {onePort, damaged}) {
    boxes.texts.clear();
    files.QueueFile(bad);
    d.btVerCalFileClick();
    ASSERT_EQ(boxes.texts.size(), 1u) << bad;
    EXPECT_EQ(boxes.texts[0].rfind(bad == onePort ? "Loaded State does not contain Full 2-Port Calibration."
                                                  : "Cannot read file", 0),
              0u)
        << boxes.texts[0];
    EXPECT_EQ(d.flVerCalFile().FileName(), good);
    EXPECT_EQ(d.Comment(kVerFileStore), comment);
    EXPECT_TRUE(d.llVerCalReady().Lit());
  }
}

TEST_F(CalVerification, ReferencesOfAnotherSweepStopOrAskAtEveryComparison) {
  TCalVer3& d = Open();
  MechanicalCal(d, false, Boxes(4));
  // Another point count.
  Range().Plan().SetPoints(kPoints + 2);
  MechanicalCal(d, true, Boxes(4));
  boxes.texts.clear();
  d.SetDisplayPage(kDisplayCalTerms);
  d.btCalcMaxDiffClick();
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "Points Number of Calibrations is Different.");
  EXPECT_TRUE(Curves(d).Curves().empty());

  // Other end frequencies: asked at every comparison, No stops it.
  Range().Plan().SetPoints(kPoints);
  Range().Plan().SetStopFrequency(kStop + 1e6);
  MechanicalCal(d, true, Boxes(4));
  boxes.texts.clear();
  boxes.answers = {IDNO};
  d.btCalcMaxDiffClick();
  EXPECT_TRUE(Curves(d).Curves().empty());
  boxes.answers = {IDYES};
  d.btCalcMaxDiffClick();
  EXPECT_FALSE(Curves(d).Curves().empty());
  ASSERT_EQ(boxes.texts.size(), 2u);
  for (const std::string& t : boxes.texts) EXPECT_EQ(t, "Frequency Range of Calibrations is Different. Continue Anyway?");
}

// Two calibrations stamped in the same second are both taken: the installed tables'
// generation tells a new one, not their time text.
TEST_F(CalVerification, TwoMechanicalCalibrationsWithinOneSecondAreBothTaken) {
  test::FakeSystemClock clock;
  TCalVer3& d = Open();
  MechanicalCal(d, false, Boxes(5));
  ASSERT_TRUE(d.HoldsCalibration(kVerMechStore));
  const std::string first = d.Comment(kVerMechStore);
  d.btVerMechCalClick();
  Calibrate(Boxes(6));
  d.Stub().Button1Click();
  ASSERT_TRUE(d.ApplyVerifiedCal());
  EXPECT_EQ(Range().Corrections().GetCorrRange(1, 1)->Points[0].Directivity, Boxes(6)[0].Term(1, 1).Directivity);

  // "Return" without a calibration takes nothing.
  const std::uint64_t before = Range().Corrections().CorrectionGeneration();
  d.btVerMechCalClick();
  d.Stub().Button1Click();
  EXPECT_EQ(Range().Corrections().CorrectionGeneration(), before);
  EXPECT_EQ(d.Comment(kVerMechStore), first) << "the fixed clock stamps both alike";
}

TEST_F(CalVerification, SecondTierReferencesFollowTheirVerifiedPage) {
  TCalVer3& d = Open();
  MechanicalCal(d, false, Boxes(7));
  d.secondMech = true;
  d.SetRefPage(kCalPageMech);
  d.btRefMechCalClick();
  EXPECT_TRUE(modules->CalMeasure().SecondTier) << "the user's calibration is measured through the verified one";
  Calibrate(Boxes(8));
  d.Stub().Button1Click();
  EXPECT_FALSE(modules->CalMeasure().SecondTier);
  ASSERT_TRUE(d.llRefCalReady().Lit());
  EXPECT_TRUE(d.ReferenceSecondTier());
  EXPECT_NE(d.Comment(kRefMechStore).find(", Second-Tier"), std::string::npos);

  d.SetVerPage(kCalPageFile);
  EXPECT_FALSE(d.llRefCalReady().Lit()) << "taken through another verified page";
  d.SetVerPage(kCalPageMech);
  EXPECT_TRUE(d.llRefCalReady().Lit());

  // Second tier, "All" shows the ten terms of the reference itself.
  d.SetDisplayPage(kDisplayCalTerms);
  d.effParameter = 5;
  d.btCalcMaxDiffClick();
  EXPECT_EQ(Curves(d).Curves().size(), 10u);
  EXPECT_NEAR((*Curve(d, "Forward Directivity - Edf"))[0], Abs(Boxes(8)[0].e00), 1e-12);

  // A new verified calibration on its page frees it.
  MechanicalCal(d, false, Boxes(9));
  EXPECT_FALSE(d.HoldsCalibration(kRefMechStore));
  EXPECT_TRUE(d.Comment(kRefMechStore).empty());

  // A VoviZor without a module fails; the mark is false after it.
  d.autoSecondTier = true;
  d.SetRefPage(kCalPageAuto);
  boxes.texts.clear();
  d.btRefAutoStartClick();
  EXPECT_FALSE(modules->CalMeasure().SecondTier);
  EXPECT_FALSE(d.HoldsCalibration(kRefAutoStore));
  EXPECT_TRUE(d.Visible());
  EXPECT_FALSE(boxes.texts.empty()) << "the failure is shown";
}

TEST_F(CalVerification, ChartControlsAndIndependentDialogs) {
  TCalVer3& d = Open();
  std::vector<double> steps;
  d.Chart().SetScale(0.01);
  for (int i = 0; i < 5; ++i) {
    steps.push_back(d.Chart().Scale());
    d.btChartZoomInClick();
  }
  const std::vector<double> want{0.01, 0.02, 0.05, 0.1, 0.2};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(steps[i], want[i], 1e-15);
  d.btChartZoomOutClick();
  EXPECT_NEAR(d.Chart().Scale(), 0.2, 1e-15);

  d.Chart().SetScale(0.1);
  d.SetDisplayPage(kDisplayErrorBounds);
  EXPECT_EQ(d.Chart().RefPosition(), 0);
  const double bottom = d.Chart().RefValue();
  d.SetDisplayPage(kDisplayCalTerms);
  EXPECT_EQ(d.Chart().RefPosition(), 5);
  EXPECT_NEAR(d.Chart().RefValue(), bottom + 5 * 0.1, 1e-12) << "the value at each grid line stays";

  // Each press of the key opens another dialog, on the chart panel.
  ASSERT_TRUE(OpenForm(modules->Main(), "TCalVer3", FormShow::Modeless));
  ASSERT_TRUE(OpenForm(modules->Main(), "TCalVer3", FormShow::Modeless));
  ASSERT_EQ(forms.dialogs.size(), 3u);
  TCalVer3& first = *forms.dialogs[1];
  TCalVer3& second = *forms.dialogs[2];
  EXPECT_NE(&first, &second);
  EXPECT_NE(dynamic_cast<CalVerPanelChart*>(&first.Chart()), nullptr);
  first.btChartZoomInClick();
  EXPECT_NEAR(first.Chart().Scale(), 0.2, 1e-15);
  EXPECT_NEAR(second.Chart().Scale(), 0.1, 1e-15);
  EXPECT_NEAR(d.Chart().Scale(), 0.1, 1e-15);

  d.FormClose();
  EXPECT_TRUE(d.Closed());
  EXPECT_TRUE(modules->Main().Controllers().SoftKeys().Pages().Page(PageId::bbCalibration).Topmost());
}

TEST_F(CalVerification, TheDutMeasuredUnderIdenticalCalibrationsShowsNoDifference) {
  TCalVer3& d = Open();
  // Ideal boxes: the corrected data are the simulation's own, its noise not magnified.
  const std::vector<EightTermBox> b(kPoints, EightTermBox{{}, {1, 0}, {1, 0}, {}, {}, {1, 0}, {1, 0}, {}});
  MechanicalCal(d, false, b);
  MechanicalCal(d, true, b);
  d.btUpdateDisplayClick();
  EXPECT_TRUE(Curves(d).Curves().empty()) << "nothing measured yet";

  d.sparSelect = 0;  // the simulation's DUT reflects well: its noise is small against it
  d.format = static_cast<int>(CalVerFormat::LinMag);
  d.btMeasDUTClick();
  ASSERT_TRUE(d.llDUTMeas().Lit());
  ASSERT_EQ(d.VerDutData()[1].size(), static_cast<std::size_t>(kPoints));
  ASSERT_EQ(Curves(d).Curves().size(), 2u);
  EXPECT_EQ(Curves(d).Curves()[0].name, "S11 LinMag (Verified Calibration)");

  // The two sweeps differ by the simulation's trace noise only; the bounds are exact.
  struct Case {
    CalVerChartKind kind;
    CalVerFormat format;
    double zero, tolerance;
  };
  for (const Case& c : {Case{CalVerChartKind::TraceDifference, CalVerFormat::LogMag, 1.0, 0.01},
                        Case{CalVerChartKind::TraceDifference, CalVerFormat::LinMag, 0.0, 0.01},
                        Case{CalVerChartKind::TraceDifference, CalVerFormat::Phase, 0.0, 2.0},
                        Case{CalVerChartKind::DutErrorBounds, CalVerFormat::LogMag, 1.0, 1e-9},
                        Case{CalVerChartKind::DutErrorBounds, CalVerFormat::LinMag, 0.0, 1e-9},
                        Case{CalVerChartKind::DutErrorBounds, CalVerFormat::Phase, 0.0, 1e-9}}) {
    d.format = static_cast<int>(c.format);
    d.rbTracePairClick(c.kind);
    ASSERT_EQ(Curves(d).Curves().size(), 1u);
    const auto& curve = Curves(d).Curves()[0];
    for (double v : curve.values) EXPECT_NEAR(v, c.zero, c.tolerance) << curve.name;
    EXPECT_EQ(d.Chart().RefPosition(), 0) << curve.name;
  }
  d.format = static_cast<int>(CalVerFormat::LinMag);
  d.rbTracePairClick(CalVerChartKind::UncertaintyTube);
  const auto& tube = Curves(d).Curves()[0];
  ASSERT_TRUE(tube.lower && tube.upper);
  for (int i = 0; i < kPoints; ++i)
    EXPECT_NEAR((*tube.upper)[static_cast<std::size_t>(i)] - (*tube.lower)[static_cast<std::size_t>(i)], 0, 1e-12);
  EXPECT_EQ(d.Chart().RefPosition(), 5);
}

// An aborted sweep leaves the data and the lamp as they were.
TEST_F(CalVerification, AnAbortedSweepKeepsThePreviousPair) {
  TCalVer3& d = Open();
  const std::vector<EightTermBox> b = Boxes(11);
  MechanicalCal(d, false, b);
  MechanicalCal(d, true, b);
  d.btMeasDUTClick();
  ASSERT_TRUE(d.llDUTMeas().Lit());
  const CalVerDutData ver = d.VerDutData(), ref = d.RefDutData();
  for (int abortAt : {0, 1}) {
    // The sweep to abort is never started; Cancel ends its wait.
    int sweeps = 0;
    TRawScanRange& raw = Range().Raw();
    const auto previous = raw.OnSweepRequest;
    raw.OnSweepRequest = [&](TRawScanRange& r, int mode) {
      if (sweeps++ == abortAt) {
        loop.post([this] { modules->WaitingFor().Cancel(); });
        return;
      }
      if (previous) previous(r, mode);
    };
    Calibrate(b);
    d.btMeasDUTClick();
    raw.OnSweepRequest = previous;
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.VerDutData()[0].size(), ver[0].size());
    for (std::size_t i = 0; i < ver[0].size(); ++i) {
      EXPECT_EQ(d.VerDutData()[0][i], ver[0][i]) << abortAt;
      EXPECT_EQ(d.RefDutData()[0][i], ref[0][i]) << abortAt;
    }
  }
}

}  // namespace cal_verification_e2e_test
}  // namespace
}  // namespace orbel

namespace orbel {
namespace {
namespace cal_verification_e2e_test {

TEST_F(CalVerification, TheComparisonPagesControls) {
  TCalVer3& d = Open();
  // The presets and the captions; "Bounds to dB" puts the preset back, "User Defined" keeps.
  d.SetDutClass(3);
  EXPECT_EQ(d.edDUTS21, "0");
  EXPECT_EQ(d.edDUTS11, "0.316");
  EXPECT_FALSE(d.DutEditsEnabled());
  d.SetDutClass(0);
  d.edDUTS11 = "0.5";
  d.SetBoundsToDb(true);
  EXPECT_EQ(d.edDUTS11, "1");
  EXPECT_EQ(d.DutLabels()[0], "|S11| = ");
  d.SetDutClass(kDutClassUserDefined);
  EXPECT_TRUE(d.DutEditsEnabled());
  d.edDUTS11 = "0.5";
  d.SetBoundsToDb(false);
  EXPECT_EQ(d.edDUTS11, "0.5");
  EXPECT_EQ(d.DutLabels()[2], "max |S21|");

  // Curve counts of "All", a zero bound in dB, accumulating curves after the earlier ones.
  const std::vector<EightTermBox> b = Boxes(12);
  MechanicalCal(d, false, b);
  MechanicalCal(d, true, b);
  d.SetDisplayPage(kDisplayErrorBounds);
  d.detailedParameter = 7;
  d.SetDutClass(0);
  d.SetBoundsToDb(true);
  d.btCalcMaxDiffClick();
  ASSERT_EQ(Curves(d).Curves().size(), 4u);
  for (const auto& c : Curves(d).Curves())
    for (double v : c.values) EXPECT_NEAR(v, 1.0, 1e-12) << c.name << ": a zero bound reads 0 dB";
  EXPECT_TRUE(Curves(d).DbScale());
  d.accumulateTraces = true;
  d.detailedParameter = 0;
  d.btCalcMaxDiffClick();
  ASSERT_EQ(Curves(d).Curves().size(), 5u);
  EXPECT_EQ(Curves(d).Curves()[4].name, "Max|Sij-Sij'|") << "the fifth curve takes the fifth colour";

  // Typed values that are no number, beyond the double range or absurd give curves, no crash.
  d.accumulateTraces = false;
  d.SetDutClass(kDutClassUserDefined);
  for (const char* text : {"abc", "1e400", "1e300", "-1"}) {
    d.edDUTS22 = text;
    d.btCalcMaxDiffClick();
    EXPECT_EQ(Curves(d).Curves().size(), 1u) << text;
    EXPECT_EQ(Curves(d).Curves()[0].values.size(), static_cast<std::size_t>(kPoints)) << text;
  }
}

}  // namespace cal_verification_e2e_test
}  // namespace
}  // namespace orbel
