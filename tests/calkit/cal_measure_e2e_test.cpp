// Standards measured end to end on the emulated module: the engine runs each calibration
// sweep, and what lands in the calibration data is what the module's wave model sends, within
// the float resolution of the wave words. A receiver calibration finds the module's receiver
// gain that the factory tables do not know.
#include "calkit/rcv_cal.h"
#include "platform/fpga/emulator/wave_model.h"
#include "support/calkit/emulated_cal_host.h"
#include "support/calkit/solt_kit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orbel::test {
namespace {

namespace emu = platform::fpga::emu;

constexpr double kWaveTolerance = 2e-6;

void ExpectNear(Complex got, std::complex<double> want, const std::string& what) {
  EXPECT_NEAR(got.re, want.real(), kWaveTolerance) << what;
  EXPECT_NEAR(got.im, want.imag(), kWaveTolerance) << what;
}

class CalMeasureE2E : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Command("noise 0"));
    ASSERT_TRUE(Command("tables neutral"));
    ASSERT_TRUE(Command("errors identity"));
    ASSERT_TRUE(h.swept.Connect());
  }
  bool Command(const std::string& c) { return h.swept.Command(c); }
  // Measures a standard and runs the engine until its data are stored.
  void Measure(int stdClass, int a, int b, int mode = 0, int sliding = -1) {
    MeasureCalStandard(h.state, h.Channel(), {.stdClass = stdClass, .receiver = a, .source = b, .mode = mode, .slidingPosition = sliding});
    ASSERT_EQ(h.state.State, 1);
    ASSERT_TRUE(h.RunMeasurement());
    ASSERT_FALSE(h.state.Failed);
    ASSERT_FALSE(h.state.Error);
  }
  // The waves the module's model sends at each point of the channel with port s driving.
  std::vector<emu::RawWaves> ModelWaves(const emu::Connection& c, int s) {
    std::vector<emu::RawWaves> w;
    for (int i = 0; i < h.Range().Plan().Count(); ++i) {
      const double f = h.Range().Plan().GetPointFrequency(i);
      w.push_back(emu::ComputeWaves(emu::ConnectedTwoPort(c, f), s, f, ports));
    }
    return w;
  }
  TCalKit& Kit() { return h.kits->SelectedKit(); }
  int AddStd(int type) { return AddWideStandard(Kit(), type); }

  EmulatedCalHost h;
  emu::PortModel ports;  // the module's ports as the commands below set them
};

TEST_F(CalMeasureE2E, StandardsConnectedInTurnAreStoredInTheirClasses) {
  Kit().Reset();
  const int open = AddStd(kStdOpen), shrt = AddStd(kStdShort), load = AddStd(kStdLoad), thru = AddStd(kStdThru);
  for (int p = 0; p < 2; ++p) {
    Kit().SetOpenStd(p, 0, open);
    Kit().SetShortStd(p, 0, shrt);
    Kit().SetLoadStd(p, 0, load);
  }
  Kit().SetThruStd(1, 0, 0, thru);

  // Error boxes over frequency, switch terms and crosstalk, set in the module and mirrored here.
  const std::vector<TableRow> box1 = {{0.5e9, {{0.05, 0.01}, {0.08, -0.02}, {0.95, 0.05}}},
                                      {3.5e9, {{0.02, -0.04}, {0.12, 0.03}, {0.7, -0.3}}}};
  const std::vector<TableRow> box2 = {{1e9, {{-0.03, 0.02}, {0.05, 0.05}, {0.9, -0.1}}},
                                      {3e9, {{0.01, 0.03}, {0.1, -0.06}, {0.8, 0.2}}}};
  ASSERT_TRUE(Command("switch 0.04,0.01 -0.02,0.03"));
  ASSERT_TRUE(Command("errors port1 file=" + WriteTableFile(h.files / "box1.txt", box1).string()));
  ASSERT_TRUE(Command("errors port2 file=" + WriteTableFile(h.files / "box2.txt", box2).string()));
  ports = emu::PortModel::Identity();
  ports.switchTerms = {emu::Complex(0.04, 0.01), emu::Complex(-0.02, 0.03)};
  ASSERT_TRUE(emu::ReadFrequencyTable((h.files / "box1.txt").string(), ports.boxTables[0]));
  ASSERT_TRUE(emu::ReadFrequencyTable((h.files / "box2.txt").string(), ports.boxTables[1]));

  // A lossy offset open at port 1 and an offset short at port 2, as one-port tables.
  const std::vector<TableRow> openRows = {{1e9, {{0.98, -0.1}}}, {2e9, {{0.9, -0.35}}}, {3e9, {{0.75, -0.6}}}};
  const std::vector<TableRow> shortRows = {{1e9, {{-0.99, 0.05}}}, {3e9, {{-0.9, 0.4}}}};
  const auto openFile = WriteTableFile(h.files / "open.txt", openRows);
  const auto shortFile = WriteTableFile(h.files / "short.txt", shortRows);
  ASSERT_TRUE(Command("connect port1=file=" + openFile.string() + " port2=file=" + shortFile.string()));
  emu::Connection reflections;
  reflections.mode = emu::Connection::Mode::Standards;
  ASSERT_TRUE(emu::ReadFrequencyTable(openFile.string(), reflections.reflections[0]));
  ASSERT_TRUE(emu::ReadFrequencyTable(shortFile.string(), reflections.reflections[1]));
  Measure(kCalOpen, 0, 0);
  Measure(kCalShort, 1, 1);
  {
    const auto w0 = ModelWaves(reflections, 0), w1 = ModelWaves(reflections, 1);
    const DataVector& o = h.Cal().Standards().Get(PortKey(StdClass::Open, 0)).Subclass(0).Data;
    const DataVector& s = h.Cal().Standards().Get(PortKey(StdClass::Short, 1)).Subclass(0).Data;
    ASSERT_EQ(o.size(), w0.size());
    ASSERT_EQ(s.size(), w1.size());
    for (std::size_t i = 0; i < o.size(); ++i) {
      ExpectNear(o[i], w0[i].test[0] / w0[i].reference[0], "open, point " + std::to_string(i));
      ExpectNear(s[i], w1[i].test[1] / w1[i].reference[1], "short, point " + std::to_string(i));
    }
    EXPECT_FALSE(h.Cal().IsShortMeasured(0));
  }

  // Loads on both ports in one sweep, with crosstalk that the isolation then measures.
  ASSERT_TRUE(Command("connect port1=load port2=load"));
  ASSERT_TRUE(Command("crosstalk 0.002,0.001 -0.001,0.0005"));
  ports.crosstalk = {emu::Complex(-0.001, 0.0005), emu::Complex(0.002, 0.001)};
  emu::Connection loads;
  loads.mode = emu::Connection::Mode::Standards;
  loads.standards = {emu::Standard::Load, emu::Standard::Load};
  Measure(kCalLoad, 0, 1, 2);
  Measure(kCalIsolation, 1, 0, 2);
  {
    const auto w0 = ModelWaves(loads, 0), w1 = ModelWaves(loads, 1);
    for (std::size_t i = 0; i < w0.size(); ++i) {
      const std::string at = ", point " + std::to_string(i);
      ExpectNear(h.Cal().Standards().Get(PortKey(StdClass::Load, 0)).Subclass(0).Data[i], w0[i].test[0] / w0[i].reference[0], "load 1" + at);
      ExpectNear(h.Cal().Standards().Get(PortKey(StdClass::Load, 1)).Subclass(0).Data[i], w1[i].test[1] / w1[i].reference[1], "load 2" + at);
      ExpectNear(h.Cal().Vectors().Get(PairKey(CalVector::Isolation, 1, 0))[i], w0[i].test[1] / w0[i].reference[0], "isolation 21" + at);
      ExpectNear(h.Cal().Vectors().Get(PairKey(CalVector::Isolation, 0, 1))[i], w1[i].test[0] / w1[i].reference[1], "isolation 12" + at);
    }
  }

  // An asymmetric, lossy thru as a two-port table.
  ASSERT_TRUE(Command("crosstalk 0 0"));
  ports.crosstalk = {};
  const std::vector<TableRow> thruRows = {
      {1e9, {{0.05, 0.02}, {0.9, -0.3}, {0.85, -0.35}, {0.03, -0.04}}},
      {3e9, {{0.1, -0.05}, {0.2, -0.9}, {0.25, -0.8}, {-0.06, 0.02}}},
  };
  const auto thruFile = WriteTableFile(h.files / "thru.txt", thruRows);
  ASSERT_TRUE(Command("connect dut file=" + thruFile.string()));
  emu::Connection network;
  network.mode = emu::Connection::Mode::Table;
  ASSERT_TRUE(emu::ReadFrequencyTable(thruFile.string(), network.network));
  Measure(kCalThru, 1, 0);
  {
    const auto w0 = ModelWaves(network, 0);
    for (std::size_t i = 0; i < w0.size(); ++i) {
      const std::string at = ", point " + std::to_string(i);
      ExpectNear(h.Cal().Standards().Get(PairKey(StdClass::ThruTrans, 1, 0)).Subclass(0).Data[i], w0[i].test[1] / w0[i].reference[0], "thru 21" + at);
      ExpectNear(h.Cal().Standards().Get(PairKey(StdClass::ThruMatch, 1, 0)).Subclass(0).Data[i], w0[i].test[0] / w0[i].reference[0], "match 11" + at);
    }
  }
  // Every measurement left the channel as it was: its four traces and the system correction.
  EXPECT_EQ(h.Channel().TraceCount(), 4);
  EXPECT_TRUE(h.Range().Raw().SystemCorrection);
}

TEST_F(CalMeasureE2E, ReceiverCalibrationFindsTheModulesReceiverGain) {
  ASSERT_TRUE(Command("connect thru"));
  ASSERT_TRUE(Command("gain test port2 1.25,0.3"));
  ASSERT_TRUE(Command("gain reference port1 0.8"));
  h.Range().Plan().SetPortPower(0, -10);
  MeasureTestReceiverCal(h.state, h.Channel(), 1, 0);  // test receiver of port 2, source port 1
  ASSERT_TRUE(h.RunMeasurement());
  MeasureRefReceiverCal(h.state, h.Channel(), 0);
  ASSERT_TRUE(h.RunMeasurement());
  ASSERT_FALSE(h.state.Failed);
  const TRcvCorrRange* test = h.Range().Corrections().GetTestRcvCorrRange(1);
  const TRcvCorrRange* ref = h.Range().Corrections().GetRefRcvCorrRange(0);
  ASSERT_NE(test, nullptr);
  ASSERT_NE(ref, nullptr);
  ASSERT_EQ(test->Count(), h.Range().Plan().Count());
  const double gain = std::abs(std::complex<double>(1.25, 0.3));
  for (int i = 0; i < test->Count(); ++i) {
    SCOPED_TRACE(i);
    const double t = test->Points[static_cast<std::size_t>(i)].Factor;
    const double r = ref->Points[static_cast<std::size_t>(i)].Factor;
    // Against the set source power: within the source's power resolution.
    EXPECT_NEAR(t, gain, 0.02 * gain);
    EXPECT_NEAR(r, 0.8, 0.02 * 0.8);
    // Both receivers saw the same source wave: their ratio is the gains' ratio exactly.
    EXPECT_NEAR(t / r, gain / 0.8, 1e-5);
  }
}

}  // namespace
}  // namespace orbel::test
