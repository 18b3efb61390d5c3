// Raw data arrival: factors, the phase reference of the driven port, averaging over passes,
// the offset-mode, VCO, intermodulation and voltmeter forms, playback of loaded rows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "foundation/abort.h"
#include "link/link_records.h"
#include "model/scan_range.h"
#include "raw_services_fake.h"

namespace orbel {
namespace {

void ExpectNear(Complex got, Complex want, double tol = 1e-12) {
  EXPECT_NEAR(got.re, want.re, tol);
  EXPECT_NEAR(got.im, want.im, tol);
}

struct ArrivalTest : ::testing::Test {
  ArrivalTest() { range.Plan().SetPoints(3); }
  // A record whose incident waves are real, so the phase reference is 1.
  static TRawPointData Record(Complex t0, Complex t1, double a = 2) {
    TRawPointData d;
    d.test[0] = t0;
    d.test[1] = t1;
    d.ref[0] = d.ref[1] = Complex{a, 0};
    return d;
  }
  void Pass(Complex t1) {
    range.Raw().StoreWaves(0, 1, Record({0, 0}, t1));
    range.Raw().SweepCompleted();
  }
  test::FakeSweepServices services;
  TScanRange range;
};

TEST_F(ArrivalTest, AveragingIsTheMeanUntilTheFactorThenWeighsEachPassOneOverFactorPlusOne) {
  range.Raw().SetAveragingEnabled(true);
  range.Raw().SetAveragingFactor(3);
  const Complex passes[] = {{1, 1}, {4, -2}, {7, 4}, {10, 0}, {22, 11}};
  Complex want{};
  int counts[5];
  for (int k = 0; k < 5; ++k) {
    const Complex old = range.Raw().RawPoint(1)->TestWave[1][0];
    Pass(passes[k]);
    counts[k] = range.Raw().AveragingCount;
    // The mean of the passes so far while fewer than the factor were averaged, then the
    // weight 1/(factor + 1).
    const int n = k < 3 ? k : 3;
    want = (old * n + passes[k]) / (n + 1);
    ExpectNear(range.Raw().RawPoint(1)->TestWave[1][0], want);
  }
  ExpectNear(range.Raw().RawPoint(1)->TestWave[1][0], want);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[2], 3);
  EXPECT_EQ(counts[4], 3);
  // After the third pass the stored value was the plain mean of the three.
  range.Raw().AveragingCount = 0;
  Pass({5, 5});
  ExpectNear(range.Raw().RawPoint(1)->TestWave[1][0], {5, 5});  // the first pass after a restart replaces
}

// Past the factor each pass enters with the weight w = 1/(F + 1): a noisy wave's stored value
// then scatters with the variance w / (2 - w) of the noise's.
TEST_F(ArrivalTest, SteadyAveragingNarrowsTheNoiseAsItsWeightSays) {
  range.Raw().SetAveragingEnabled(true);
  range.Raw().SetAveragingFactor(10);
  std::mt19937 random(20261216);
  std::normal_distribution<double> noise(0, 1);
  double sum = 0, sum2 = 0;
  int n = 0;
  for (int pass = 0; pass < 6000; ++pass) {
    Pass({1 + noise(random), 0});
    if (pass < 100) continue;
    const double v = range.Raw().RawPoint(1)->TestWave[1][0].re;
    sum += v;
    sum2 += v * v;
    ++n;
  }
  const double mean = sum / n, variance = sum2 / n - mean * mean;
  const double w = 1.0 / 11;
  EXPECT_NEAR(mean, 1, 0.05);
  EXPECT_NEAR(variance, w / (2 - w), 0.2 * w / (2 - w));
}

TEST_F(ArrivalTest, WithAveragingOffEachRecordOverwritesAndTheCountStays) {
  Pass({1, 2});
  Pass({3, 4});
  ExpectNear(range.Raw().RawPoint(1)->TestWave[1][0], {3, 4});
  EXPECT_EQ(range.Raw().AveragingCount, 0);
}

TEST_F(ArrivalTest, ChangesThatRestartAveraging) {
  const struct {
    std::uint32_t flags;
    bool restarts;
  } cases[] = {{kChangeSetting, false}, {kChangeAveraging, true}, {kChangeMeasRequests, true},
               {kChangePointList, true}, {kChangePointPowers, true}, {kChangeTiming, true},
               {kChangePowerPlan, true}, {kChangeAutoExtension, false}, {kChangeSimulator, false}};
  for (const auto& c : cases) {
    range.Raw().AveragingCount = 2;  // averaging on or off alike
    range.Plan().Notify(c.flags);
    EXPECT_EQ(range.Raw().AveragingCount, c.restarts ? 0 : 2) << std::hex << c.flags;
  }
  range.Raw().AveragingCount = 2;
  range.Raw().RequestSweep(0);
  EXPECT_EQ(range.Raw().AveragingCount, 0);
  // RestartAveraging reports a plain setting change, and only when there is a count to clear.
  std::uint32_t heard = 0;
  range.Plan().OnStimulusChange = [&](TStimulusRange&, std::uint32_t f) { heard |= f; };
  range.Raw().SetAveragingEnabled(true);
  heard = 0;
  range.Raw().RestartAveraging();
  EXPECT_EQ(heard, 0u);
  range.Raw().AveragingCount = 1;
  range.Raw().RestartAveraging();
  EXPECT_EQ(range.Raw().AveragingCount, 0);
  EXPECT_EQ(heard, std::uint32_t{kChangeSetting});
}

TEST_F(ArrivalTest, PhasesReferToTheDrivenPortsIncidentWave) {
  TRawPointData d;
  d.ref[1] = Complex{0, 2};  // incident wave of source port 1 at +90 degrees
  d.ref[0] = Complex{1, 1};
  d.test[0] = Complex{1, 0};
  d.test[1] = Complex{0, 4};
  range.Raw().StoreWaves(1, 0, d);
  const TRawScanPoint& p = *range.Raw().RawPoint(0);
  ExpectNear(p.RefWave[1][1], {2, 0});
  ExpectNear(p.TestWave[0][1], {0, -1});
  ExpectNear(p.TestWave[1][1], {4, 0});
  ExpectNear(p.RefWave[0][1], {1, -1});
  ExpectNear(MeasuredRatio(p, 0, 1), d.test[0] / d.ref[1]);  // ratios keep their phase
}

TEST_F(ArrivalTest, AZeroIncidentWaveStoresNotANumber) {
  range.Raw().StoreWaves(0, 2, Record({1, 0}, {1, 1}, 0));
  const TRawScanPoint& p = *range.Raw().RawPoint(2);
  for (int j = 0; j < 2; ++j) {
    EXPECT_TRUE(std::isnan(p.TestWave[j][0].re) && std::isnan(p.TestWave[j][0].im));
    EXPECT_TRUE(std::isnan(p.RefWave[j][0].re) && std::isnan(p.RefWave[j][0].im));
  }
}

// Test waves times A, the gain-range factor B when the test receiver's flag is set and the
// device switches gains, and the IF switch factor of the point's position when the device has
// that calibration and the position is 1..3; reference waves likewise with the magnitude, C.
TEST_F(ArrivalTest, ReceiverGainAndIfSwitchFactors) {
  services.rcvA[1] = {2, 0};
  services.rcvB[1] = {0, 3};
  services.rcvC[0] = {5, 0};
  services.rcvMag[0] = 0.5;
  services.ifSwitch[0][2][1][0] = {7, 0};
  services.ifSwitch[1][2][1][0] = {11, 0};
  services.ifSwitch[0][2][0][1] = {13, 0};
  services.ifSwitch[1][2][0][1] = {17, 0};
  range.Plan().PowerPlanChanged(true);  // the factors come from the tables
  const struct {
    bool gainFlags, variableGain, ifCal;
    int position;
    Complex test1, ref0;  // the stored waves of record test (1, 0), reference (1, 0) at port 1
  } cases[] = {
      {false, true, true, 0, {2, 0}, {0.5, 0}},
      {true, true, true, 0, {0, 6}, {2.5, 0}},
      {true, false, true, 0, {2, 0}, {0.5, 0}},  // flags without gain switching: no factor
      {false, true, true, 2, {14, 0}, {6.5, 0}},
      {true, true, true, 2, {0, 66}, {42.5, 0}},
      {true, false, true, 2, {14, 0}, {6.5, 0}},  // and the flag-clear IF switch factor
      {true, true, false, 2, {0, 6}, {2.5, 0}},
  };
  for (const auto& c : cases) {
    services.variableGain = c.variableGain;
    services.ifSwitchingCal = c.ifCal;
    TRawScanPoint& p = *range.Raw().RawPoint(0);
    p.LoWords[0][5] = static_cast<std::uint8_t>(c.position << 6 | 0x15);
    TRawPointData d = Record({0, 0}, {1, 0}, 1);
    d.testGain[1] = d.refGain[0] = c.gainFlags;
    d.ref[1] = Complex{1, 0};
    range.Raw().StoreWaves(1, 0, d);
    // The driven port 1 has neither flag nor factor, so its incident wave sets phase 0.
    ExpectNear(p.TestWave[1][1], c.test1);
    ExpectNear(p.RefWave[0][1], c.ref0);
  }
}

TEST_F(ArrivalTest, OffsetPortWavesOfTheOtherPortAverageAsMagnitudes) {
  TRawPointData d = Record({3, -4}, {0, 0});
  range.Raw().StorePortWaves(0, 1, d, 0);
  ExpectNear(range.Raw().RawPoint(0)->TestWave[0][1], {3, -4});  // averaging off: as measured
  range.Raw().SetAveragingEnabled(true);
  range.Raw().StorePortWaves(0, 1, d, 0);
  ExpectNear(range.Raw().RawPoint(0)->TestWave[0][1], {5, 0});
  range.Raw().AveragingCount = 1;
  range.Raw().StorePortWaves(0, 1, Record({-6, 8}, {0, 0}), 0);
  ExpectNear(range.Raw().RawPoint(0)->TestWave[0][1], {(5 + 10) / 2.0, 0});
  EXPECT_GE(range.Raw().RawPoint(0)->RefWave[0][1].re, 0);
  EXPECT_EQ(range.Raw().RawPoint(0)->RefWave[0][1].im, 0);
  // The driven port's own receivers keep the phase reference.
  d.ref[1] = Complex{0, 1};
  d.test[1] = Complex{0, 1};
  range.Raw().AveragingCount = 0;
  range.Raw().StorePortWaves(1, 1, d, 0);
  ExpectNear(range.Raw().RawPoint(0)->TestWave[1][1], {1, 0});
}

TEST_F(ArrivalTest, VcoCalibrationForms) {
  range.Raw().StoreTestWord(1, 0, 40000);
  for (int j = 0; j < 2; ++j) {
    ExpectNear(range.Raw().RawPoint(0)->TestWave[j][1], {40000, 0});
    ExpectNear(range.Raw().RawPoint(0)->RefWave[j][1], {1, 0});
  }
  TReply rec;
  const std::uint8_t bytes[] = {36, 37, 40, 41};
  for (std::uint8_t b : bytes) rec.SetU8(b, b);
  rec.SetU16(38, 3800);
  rec.SetU16(42, 4200);
  const TRawPointData d = DecodeRawPointData(rec);
  range.Raw().StoreTestBytes(0, 1, d);
  range.Raw().StoreTestBytes(1, 1, d);
  const TRawScanPoint& p = *range.Raw().RawPoint(1);
  ExpectNear(p.TestWave[0][0], {41, 37});
  ExpectNear(p.TestWave[1][0], {40, 36});
  ExpectNear(p.RefWave[0][0], {4200, 3800});
  ExpectNear(p.TestWave[0][1], {37, 41});  // source port 1 swaps the parts
  ExpectNear(p.TestWave[1][1], {36, 40});
  ExpectNear(p.RefWave[0][1], {3800, 4200});
  ExpectNear(p.RefWave[1][1], {1, 0});
}

TEST_F(ArrivalTest, MagnitudeUpdateKeepsThePhaseOfTheUndrivenPortOnly) {
  services.rcvA[1] = {0, 2};
  range.Plan().PowerPlanChanged(true);
  TRawScanPoint& p = *range.Raw().RawPoint(0);
  p.TestWave[1][0] = Polar(1, 0.5);
  p.TestWave[0][0] = Complex{9, 9};
  range.Raw().UpdateTestMagnitudes(0, 0, Record({1, 1}, {3, 4}));
  ExpectNear(p.TestWave[1][0], Polar(10, 0.5));
  ExpectNear(p.TestWave[0][0], {9, 9});
  range.Raw().SetAveragingEnabled(true);
  range.Raw().AveragingCount = 4;
  range.Raw().UpdateTestMagnitudes(0, 0, Record({0, 0}, {0, 0.5}));
  ExpectNear(p.TestWave[1][0], Polar((1 + 4 * 10) / 5.0, 0.5));
}

TEST_F(ArrivalTest, VoltmeterReadingsAreSigned32BitFixedPointWithTheRangesCalibration) {
  services.voltGain[0][0] = 2;
  services.voltOffset[0][0] = 0.5;
  services.voltGain[1][1] = 4;
  services.voltOffset[1][1] = -1;
  range.Raw().SetVoltRange(0, 0);
  TReply rec;
  rec.SetI32(36, -3 * 65536 - 32768);  // -3.5: beyond 16 bits and negative
  rec.SetI32(40, 30000 * 65536);  // 30000: far beyond 16 bits
  const TRawPointData d = DecodeRawPointData(rec);
  EXPECT_EQ(d.volt[0], -3 * 65536 - 32768);
  range.Raw().StoreVoltReadings(1, 2, d.volt);
  EXPECT_DOUBLE_EQ(range.Raw().RawPoint(2)->VoltReading[0][1], 2 * (-3.5 - 0.5));
  EXPECT_DOUBLE_EQ(range.Raw().RawPoint(2)->VoltReading[1][1], 4 * (30000 + 1));
  EXPECT_THROW(range.Raw().SetVoltRange(2, 0), EAbort);
  EXPECT_THROW(range.Raw().GetVoltRange(-1), EAbort);
}

TEST_F(ArrivalTest, DecodedRecordsCarryGainFlagsAndWidenedWaves) {
  TReply rec;
  rec.SetF32(12, 0.25f);
  rec.SetF32(32, -1.5f);
  rec.SetU8(45, 1);
  rec.SetU8(46, 7);
  rec.SetU16(4, 0xBEEF);
  const TRawPointData d = DecodeRawPointData(rec);
  EXPECT_EQ(d.test[1].re, 0.25);
  EXPECT_EQ(d.ref[1].im, -1.5);
  EXPECT_FALSE(d.testGain[0]);
  EXPECT_TRUE(d.refGain[0]);
  EXPECT_TRUE(d.testGain[1]);
  EXPECT_FALSE(d.refGain[1]);
  EXPECT_EQ(d.testWord, 0xBEEF);
}

TEST_F(ArrivalTest, LoadedRowsPlayBackUntilTheyNoLongerMatchThePoints) {
  std::vector<std::vector<double>> rows;
  for (int i = 0; i < 3; ++i) {
    std::vector<double> row(17, 0.0);
    row[0] = range.Plan().GetPointFrequency(i);
    for (int k = 1; k < 17; ++k) row[k] = 10 * i + k;
    rows.push_back(row);
  }
  range.Raw().RawDataRows = rows;
  range.Raw().RawDataFileName = "meas.raw";
  range.Raw().StoreWaves(1, 2, Record({9, 9}, {9, 9}));
  const TRawScanPoint& p = *range.Raw().RawPoint(2);
  ExpectNear(p.TestWave[0][1], {29, 30});
  ExpectNear(p.RefWave[0][1], {31, 32});
  ExpectNear(p.TestWave[1][1], {33, 34});
  ExpectNear(p.RefWave[1][1], {35, 36});
  EXPECT_TRUE(range.Raw().HasRawData());
  rows.pop_back();
  range.Raw().RawDataRows = rows;  // a count that differs ends the playback for good
  range.Raw().StoreWaves(1, 2, Record({9, 9}, {9, 9}));
  EXPECT_FALSE(range.Raw().HasRawData());
  EXPECT_EQ(range.Raw().RawDataFileName, "meas.raw");
  ExpectNear(p.TestWave[0][1], {9, 9});
}

// A requested sweep's end handler may clear its own slot (the end of a calibration sweep does);
// its captures must outlive the call.
TEST(RequestedSweep, AnEndHandlerMayClearItsOwnSlot) {
  struct Case {
    const char* end;
    bool done;
  };
  for (const Case c : {Case{"done", true}, Case{"aborted", false}}) {
    TScanRange range;
    auto calls = std::make_shared<int>(0);
    const auto handler = [&range, calls] {
      range.Raw().ClearSweepCallbacks();
      ++*calls;  // reads a capture after its own function was cleared
    };
    range.Raw().RequestSweep(0, handler, handler);
    c.done ? range.Raw().NotifySweepDone() : range.Raw().NotifySweepAborted();
    EXPECT_EQ(*calls, 1) << c.end;
    EXPECT_FALSE(range.Raw().OnSweepDone) << c.end;
  }
}

}  // namespace
}  // namespace orbel
