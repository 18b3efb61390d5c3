// How well a 2-port VoviZor calibrates, on the calibrating bench: its error terms equal those
// of a manual SOLT with an ideal mechanical kit on the same analyzer; standards that deviate
// from their characterization keep the corrected device within the bound the deviation gives;
// the module's drift with temperature is taken out with the compensation on and shows with it
// off; and a program closing during a VoviZor ends its task without the clean-up and without a
// crash.
#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "calsolve/remote/error_term_access.h"
#include "support/vovizor/calibrating_bench.h"

namespace orbel::test {
namespace vovizor_accuracy_test {

// The characterization's 24-bit codes step by about 4e-7 (a phase code of pi / 8388607 rad, a
// magnitude code of under 1e-5 dB over the standards' range); the solve carries that into the
// terms amplified by at most a few hundred.
constexpr double kCodecStep = 4e-7;
constexpr double kTermTolerance = 250 * kCodecStep;

class VoviZorAccuracy : public CalibratingBench {
protected:
  // Every term the remote queries give, per name and port pair (1-based, receiver first).
  std::vector<std::vector<double>> Terms() {
    const std::pair<ErrorTermName, std::pair<int, int>> terms[] = {
        {ErrorTermName::ED, {1, 1}}, {ErrorTermName::ES, {1, 1}}, {ErrorTermName::ER, {1, 1}},
        {ErrorTermName::ED, {2, 2}}, {ErrorTermName::ES, {2, 2}}, {ErrorTermName::ER, {2, 2}},
        {ErrorTermName::ET, {2, 1}}, {ErrorTermName::EL, {2, 1}}, {ErrorTermName::ET, {1, 2}},
        {ErrorTermName::EL, {1, 2}}};
    std::vector<std::vector<double>> values;
    for (const auto& [name, ports] : terms)
      values.push_back(GetAppliedErrorTerm(*h.swept.views, 0, name, ports.first, ports.second));
    return values;
  }
  // A 2-port VoviZor on the crossed cabling; its result.
  bool VoviZor() {
    if (!ecal->StartVoviZor(2, {0, 1}, false)) return false;
    return RunProcedure();
  }
};

TEST_F(VoviZorAccuracy, TwoPortTermsEqualThoseOfAManualSoltOnTheSameAnalyzer) {
  PlugCrossed();
  OrientCrossed();
  ASSERT_TRUE(VoviZor()) << ecal->LastError().message;
  const std::vector<std::vector<double>> module = Terms();

  ASSERT_TRUE(emu.command("cable bench none"));
  ManualSolt();
  const std::vector<std::vector<double>> manual = Terms();

  ASSERT_EQ(module.size(), manual.size());
  for (std::size_t t = 0; t < module.size(); ++t) {
    ASSERT_EQ(module[t].size(), 2 * f.size()) << "term " << t;
    ASSERT_EQ(manual[t].size(), module[t].size()) << "term " << t;
    for (std::size_t i = 0; i < f.size(); ++i)
      EXPECT_LT(std::hypot(module[t][2 * i] - manual[t][2 * i], module[t][2 * i + 1] - manual[t][2 * i + 1]),
                kTermTolerance)
          << "term " << t << " at " << f[i];
  }
  EXPECT_LT(DeviceError(), kTermTolerance);
}

TEST_F(VoviZorAccuracy, StandardsOffTheirCharacterizationKeepTheDeviceWithinTheirBound) {
  // Each standard 0.2 % off what the module's memory says of it: to first order a corrected
  // parameter moves by at most (1 + |S|)^2 <= 4 times a standard's error, once for each of the
  // three one-port standards and the thru, so by 16 x 0.2 %.
  const std::complex<double> deviation{0.0012, -0.0016};
  const double bound = 16 * std::abs(deviation);
  ASSERT_TRUE(Plug({.type = 1, .deviation = deviation}));
  ASSERT_TRUE(Cable("A=2 B=1"));
  OrientCrossed();
  ASSERT_TRUE(VoviZor()) << ecal->LastError().message;
  const double error = DeviceError();
  EXPECT_LT(error, bound);
  EXPECT_GT(error, kTermTolerance);  // the deviation shows at all
}

TEST_F(VoviZorAccuracy, ThermalCompensationTakesTheModulesDriftOut) {
  // The module 10 degrees above its characterization; the bench drifts every standard by its
  // coefficients, 0.01 dB and 0.1 degree a degree: 0.1 dB and 1 degree in all, about 0.02 as a
  // complex factor.
  constexpr double kDegrees = 10, kDbPerDegree = 0.01, kPhasePerDegree = 0.1;
  const double drift = std::abs(std::polar(std::pow(10.0, kDegrees * kDbPerDegree / 20),
                                           kDegrees * kPhasePerDegree * std::numbers::pi / 180) -
                                1.0);
  ASSERT_TRUE(Plug({.type = 1, .dBPerDegree = kDbPerDegree, .degreesPerDegree = kPhasePerDegree}));
  ASSERT_TRUE(Cable("A=2 B=1"));
  ASSERT_TRUE(emu.command("temperature bench 35"));
  OrientCrossed();
  const auto errorWith = [&](bool compensation) {
    ASSERT_TRUE(Cable("A=2 B=1"));
    ecal->SetThermoCompensation(compensation);
    ASSERT_TRUE(VoviZor()) << ecal->LastError().message;
  };
  errorWith(true);
  const double on = DeviceError();
  errorWith(false);
  const double off = DeviceError();
  EXPECT_LT(on, kTermTolerance);
  // Uncompensated, the drift reaches the device at about its own size.
  EXPECT_GT(off, drift / 4);
  EXPECT_LT(off, 4 * drift);
}

TEST_F(VoviZorAccuracy, ClosingTheProgramDuringAVoviZorSkipsTheCleanUp) {
  PlugCrossed();
  OrientCrossed();
  ASSERT_TRUE(ecal->StartVoviZor(2, {0, 1}, false));
  ASSERT_TRUE(DriveUntil([&] { return h.state.State == 1; }));
  loop.setFinalizing();
  ASSERT_TRUE(DriveUntil([&] { return !ecal->ProcedureRunning(); }));
  EXPECT_FALSE(ecal->FinishProcedure());
  // Nothing after the wait ran: the temporary kit is still selected and the lock still held,
  // for the program's own shut-down to take down.
  EXPECT_EQ(h.kits->SelectedKitIndex, kTemporaryKitSlot);
  EXPECT_EQ(window.locks, 1);
  h.AbortRunning();
}

}  // namespace vovizor_accuracy_test
}  // namespace orbel::test
