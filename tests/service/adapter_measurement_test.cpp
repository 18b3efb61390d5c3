// The adapter measurement: the one-port terms solved from three standards, and the file of the
// service object from standards synthesised through a known adapter into the active channel's
// calibration data, read by scikit-rf; missing and singular standards write nothing.
#include "service/adapter_measurement.h"

#include <cmath>
#include <complex>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "calkit/cal_measure.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "support/foundation/recorded_box_texts.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/temp_dir.h"

#include "service_bench_host.h"

namespace orbel::test {
namespace {

using C = std::complex<double>;
Complex Of(C z) { return {z.real(), z.imag()}; }
C Std(Complex z) { return {z.re, z.im}; }
Complex Measured(C e00, C e11, C e01, C g) { return Of(e00 + e01 * g / (1.0 - e11 * g)); }

TEST(AdapterTerms, ThreeStandardsGiveTheTermsBack) {
  const C e00{0.05, -0.02}, e11{-0.1, 0.07}, e01{0.8, -0.3};
  const struct {
    const char* what;
    std::array<C, 3> models;
    C e00, e11, e01;
    bool solvable;
  } cases[] = {
      {"ideal standards", {C(-1), C(1), C(0)}, e00, e11, e01, true},
      {"offset standards", {std::polar(0.99, 3.0), std::polar(0.98, -0.2), C(0.02, 0.01)}, e00, e11, e01, true},
      {"a perfect thru", {C(-1), C(1), C(0)}, C(0), C(0), C(1), true},
      {"two standards alike", {C(1), C(1), C(0)}, e00, e11, e01, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<Complex, 3> models{}, measured{};
    for (std::size_t k = 0; k < 3; ++k) {
      models[k] = Of(c.models[k]);
      measured[k] = Measured(c.e00, c.e11, c.e01, c.models[k]);
    }
    const std::optional<OnePortTerms> t = SolveOnePortTerms(models, measured);
    ASSERT_EQ(t.has_value(), c.solvable);
    if (!t) continue;
    EXPECT_NEAR(std::abs(Std(t->e00) - c.e00), 0, 1e-12);
    EXPECT_NEAR(std::abs(Std(t->e11) - c.e11), 0, 1e-12);
    EXPECT_NEAR(std::abs(Std(t->e01) - c.e01), 0, 1e-12);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(SolveOnePortTerms({Complex{-1, 0}, Complex{1, 0}, Complex{0, 0}},
                                 {Complex{nan, 0}, Complex{1, 0}, Complex{0, 0}}));
}

// The active channel's one-port data of port 1 filled as the standards measure through the
// adapter (the kit's own models behind it), as adapter mode measures them.
class AdapterOnBench : public ServiceBenchHost {
protected:
  AdapterOnBench() {
    TScanRange& r = GetActiveScanRange(*swept.views);
    r.Plan().BeginUpdate();
    r.Plan().SetPoints(21);
    r.Plan().SetStartFrequency(100e6);
    r.Plan().SetStopFrequency(6e9);
    r.Plan().EndUpdate();
  }
  // The adapter: a line of 80 ps with a little loss and mismatch.
  static C E00(double f) { return C(0.03, 0.01) * std::polar(1.0, -f * 1e-10); }
  static C E11(double f) { return C(-0.05, 0.02) * std::polar(1.0, -f * 2e-10); }
  static C E01(double f) { return std::polar(0.9, -2 * M_PI * f * 80e-12 * 2); }
  // unusable: the load's data at one point are not a number (no terms there).
  void MeasureStandards(bool unusable = false) {
    TChannel& channel = GetActiveChannel(*swept.views);
    TScanRange& r = *channel.ScanRange;
    TCalData& cal = GetTCalData(channel);
    cal.SetF1Port(0);
    const TCalKit& kit = kits.SelectedKit();
    const int classes[3] = {kCalShort, kCalOpen, kCalLoad};
    for (int k = 0; k < 3; ++k) {
      const int standard = CalKitStdIndex(kit, classes[k], 0, 0, 0, 0);
      for (int i = 0; i < r.Plan().Count(); ++i) {
        const double f = r.Plan().GetPointFrequency(i);
        r.ScanPoint(i)->Data[0][0] = Measured(E00(f), E11(f), E01(f), Std(kit.CalcOnePortStdGamma(0, standard, f)));
        if (unusable && classes[k] == kCalLoad && i == 5) r.ScanPoint(i)->Data[0][0] = {std::nan(""), 0};
      }
      if (classes[k] == kCalShort) cal.StoreShort(0, r, 0);
      if (classes[k] == kCalOpen) cal.StoreOpen(0, r, 0);
      if (classes[k] == kCalLoad) cal.StoreLoad(0, r, -1, 0);
    }
    service->BeginAdapterCal();
  }

  TCalKitsDM kits;
  RecordedBoxTexts boxes;
  TempDir files;
};

TEST_F(AdapterOnBench, TheFileHoldsTheAdapterAsScikitRfReadsIt) {
  MeasureStandards();
  const std::string path = (files.path() / "adapter.s2p").string();
  service->SaveAdapterFile(path);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0];
  EXPECT_FALSE(service->AdapterCalActive());
  ASSERT_TRUE(std::filesystem::exists(path));

  ORBEL_REQUIRE_ORACLE(HaveScikitRf(), "scikit-rf is not installed");
  const auto got = RunPythonNumbers("n = rf.Network(r'" + path +
                                    "')\nfor i in range(len(n.f)):\n"
                                    "  s = n.s[i]\n"
                                    "  print(n.f[i], s[0,0].real, s[0,0].imag, s[1,0].real, s[1,0].imag, s[0,1].real, "
                                    "s[0,1].imag, s[1,1].real, s[1,1].imag)\n");
  ASSERT_TRUE(got.has_value());
  ASSERT_EQ(got->size(), 21u * 9);
  int sign = 0;
  for (std::size_t i = 0; i < 21; ++i) {
    const double* row = got->data() + 9 * i;
    const double f = row[0];
    const C s11{row[1], row[2]}, s21{row[3], row[4]}, s12{row[5], row[6]}, s22{row[7], row[8]};
    SCOPED_TRACE(f);
    EXPECT_LT(std::abs(s11 - E00(f)), 1e-9);
    EXPECT_LT(std::abs(s22 - E11(f)), 1e-9);
    EXPECT_LT(std::abs(s12 - s21), 1e-12);
    EXPECT_LT(std::abs(s21 * s21 - E01(f)), 1e-9);
    // One sign throughout: the root that runs with the line's phase from 0.
    const C root = std::polar(std::sqrt(0.9), -2 * M_PI * f * 80e-12);
    const int here = std::abs(s21 - root) < std::abs(s21 + root) ? 1 : -1;
    if (sign == 0) sign = here;
    EXPECT_EQ(here, sign);
  }

  // The standards are used up: a second save refuses.
  std::filesystem::remove(path);
  service->SaveAdapterFile(path);
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Adapter measure error"}));
  EXPECT_FALSE(std::filesystem::exists(path));
}

// (Standards alike are refused by the solver above.)
TEST_F(AdapterOnBench, StandardsThatGiveNoTermsWriteNothing) {
  MeasureStandards(true);
  const std::string path = (files.path() / "adapter.s2p").string();
  service->SaveAdapterFile(path);
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Adapter measure error"}));
  EXPECT_FALSE(service->AdapterCalActive());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(GetTCalData(GetActiveChannel(*swept.views)).IsLoadMeasured(0)) << "the data stay";
}

}  // namespace
}  // namespace orbel::test
