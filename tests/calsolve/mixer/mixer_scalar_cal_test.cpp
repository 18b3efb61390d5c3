// The scalar mixer calibration from data stored in the channel's calibration store: the
// frequency-offset tables carry each plan's terms and the power-sensor factors, failures keep
// the channel's sweep and the stored data as they were.
#include "calsolve/channel_calibration.h"

#include "calkit/data/cal_data.h"
#include "calsolve/mixer/mixer_scalar_cal.h"
#include "calsolve/mixer/mixer_scalar_terms.h"
#include "foundation/abort.h"
#include "model/stages/correction_tables.h"

#include <cmath>

namespace orbel::test {
namespace mixer_scalar_cal_test {

// Saves a scalar mixer calibration from stored standards, stored terms and power-sensor data, then
// inspects the frequency-offset tables it installs. Reference terms come from a plain two-port
// calibration of the same standards, and sensor data are computed backwards from them so that the
// source factor is known beforehand. The offset fixture writes finished terms for both plans
// directly into the store instead. A successful save uses up the stored data, while a failed one
// must leave the data and the sweep as they were and install no tables.
constexpr double kTolerance = 1e-9;
constexpr int kPoints = 11;

class ScalarMixerCalTest : public ChannelCalibrationTest {
protected:
  // Hides the base class's Apply, which takes a method; the plain calibration below therefore
  // calls ApplyCalibration by its full name.
  void Apply(const std::vector<int>& ports = {0, 1}) { ApplyScalarMixerCal(CalibrationRecord{}, *channel, ports); }

  // The mixer standards of plan f measured on the present sweep (the emulator converts no
  // frequency, so both plans lie on the same frequencies).
  void MeasureMixerStandards(int f) {
    // The standards have to be stored as raw readings, so correction is switched off before the
    // first feed.
    Range().SetCorrectionEnabled(false);
    FeedReflections([&](int i) { return Model(shortStd, 0, i); }, [&](int i) { return Model(shortStd, 1, i); });
    // One feed serves both ports, and it must be stored before the next feed replaces the waves.
    for (int p = 0; p < 2; ++p) Store().StoreMixerShort(p, f, 0, Range());
    FeedReflections([&](int i) { return Model(openStd, 0, i); }, [&](int i) { return Model(openStd, 1, i); });
    for (int p = 0; p < 2; ++p) Store().StoreMixerOpen(p, f, 0, Range());
    FeedReflections([&](int i) { return Model(loadStd, 0, i); }, [&](int i) { return Model(loadStd, 1, i); });
    for (int p = 0; p < 2; ++p) Store().StoreMixerLoad(p, f, 0, 0, Range());
    FeedTwoPort([&](int i) { return ThruModel(i); });
    // Both directions are stored from the same feed. Here the plan is the last argument, whereas
    // the reflection standards take it second.
    Store().StoreMixerThru(1, 0, 0, Range(), f);
    Store().StoreMixerThru(0, 1, 0, Range(), f);
  }

  // The pair's terms as a plain two-port calibration of the same standards gives them.
  void ReferenceSolt() {
    MeasureOnePortStandards();
    MeasureThru();
    ApplyCalibration(CalibrationRecord{}, *channel, CalMethod::TwoPort, {0, 1}, false);
    for (int r = 0; r < 2; ++r)
      for (int s = 0; s < 2; ++s) {
        ASSERT_NE(Range().Corrections().GetCorrRange(r, s), nullptr);
        // Copied by receiver and source before the corrections are cleared below, because the
        // tables would be gone afterwards.
        solt[r][s] = Range().Corrections().GetCorrRange(r, s)->Points;
      }
    // Leaves the channel without corrections, so the tables found later come from the mixer
    // calibration.
    Range().Corrections().ClearCorrections();
  }

  // Sensor data of port p on plan f that make the source factor k at every point: the sensor's
  // reflection as the port's raw terms show it, and the power reading that gives k.
  void StoreSensor(int p, int f, double k) {
    // Needs ReferenceSolt to have run: the port's own terms set both the values and the number of
    // points.
    const auto& own = solt[p][p];
    const std::size_t n = own.size();
    auto& power = Store().GetMixerPowerReadings(p, f);
    auto& match = Store().GetMixerReceiverReadings(p, f);
    auto& reference = Store().GetMixerPowerOffsets(p, f);
    power.resize(n);
    match.resize(n);
    reference.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      // The sensor's reflection grows from 0.1 to 0.2 over the 11 points and turns by 0.5 rad per
      // point, so its mismatch differs from point to point.
      const Complex gamma = Polar(0.1 + 0.01 * static_cast<double>(i), 0.5 * static_cast<double>(i));
      const Complex ed = own[i].Directivity, er = own[i].Tracking, es = own[i].Match;
      // The one-port error model applied forwards. Correcting this reading with the same terms
      // gives gamma back.
      match[i] = ed + er * gamma / (Complex{1.0, 0.0} - es * gamma);
      reference[i] = 2.0 + 0.1 * static_cast<double>(i);
      // The factor formula sqrt(power) * |1 - es * gamma| / reference, solved for the root. With k
      // = 0.75, reference 2 and no source mismatch, the root is 1.5 and the power 2.25; the way
      // back gives 1.5 / 2 = 0.75.
      const double root = k * reference[i] / Abs(Complex{1.0, 0.0} - es * gamma);
      power[i] = root * root;
    }
  }

  decltype(TCorrRange::Points) solt[2][2];
};

TEST_F(ScalarMixerCalTest, StandardsWithoutPowerDataGiveTheReflectionTablesOnly) {
  Prepare(kPoints, false);
  ReferenceSolt();
  // Both plans need their standards, even though they lie on the same frequencies here.
  for (int f = 0; f < 2; ++f) MeasureMixerStandards(f);
  Apply();
  for (int p = 0; p < 2; ++p) {
    const TFOMCorrRange* t = Range().Corrections().GetFomCorrRange(p, p);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->Points.size(), static_cast<std::size_t>(kPoints));
    for (std::size_t i = 0; i < t->Points.size(); ++i) {
      EXPECT_LT(Abs(t->Points[i].Tracking - solt[p][p][i].Tracking), kTolerance);
      EXPECT_LT(Abs(t->Points[i].Directivity - solt[p][p][i].Directivity), kTolerance);
      EXPECT_LT(Abs(t->Points[i].Match - solt[p][p][i].Match), kTolerance);
      // Without power data the factor is exactly 1, so it has no effect as a multiplier.
      EXPECT_EQ(t->Points[i].Factor, 1.0);
    }
  }
  // Transmission tables depend on power data of their source port, and neither port has any.
  EXPECT_EQ(Range().Corrections().GetFomCorrRange(1, 0), nullptr);
  EXPECT_EQ(Range().Corrections().GetFomCorrRange(0, 1), nullptr);
  // The successful save has used up the standards, which is why the second attempt ends with 223.
  EXPECT_FALSE(Store().IsMixerShortMeasured(0, 0));
  // Nothing measured any more: a repeated save fails.
  try {
    Apply();
    FAIL() << "a repeated save succeeded";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.HelpContext(), 223);
  }
}

TEST_F(ScalarMixerCalTest, PowerDataOfOneSourcePortGiveThatDirectionItsFactors) {
  Prepare(kPoints, false);
  ReferenceSolt();
  for (int f = 0; f < 2; ++f) MeasureMixerStandards(f);
  const double k = 0.75;
  // Sensor data for port 0 only, on both plans. That gives factors to port 0 and to the path from
  // 0 to 1, while port 1 keeps 1 and the path from 1 to 0 gets no table.
  for (int f = 0; f < 2; ++f) StoreSensor(0, f, k);
  Apply();
  const TFOMCorrRange* r0 = Range().Corrections().GetFomCorrRange(0, 0);
  const TFOMCorrRange* r1 = Range().Corrections().GetFomCorrRange(1, 1);
  const TFOMCorrRange* t10 = Range().Corrections().GetFomCorrRange(1, 0);
  ASSERT_TRUE(r0 && r1 && t10);
  EXPECT_EQ(Range().Corrections().GetFomCorrRange(0, 1), nullptr);
  for (std::size_t i = 0; i < static_cast<std::size_t>(kPoints); ++i) {
    EXPECT_NEAR(r0->Points[i].Factor, k, kTolerance);
    EXPECT_EQ(r1->Points[i].Factor, 1.0);
    // The transmission table keeps only the size of the tracking, divided by the source factor: a
    // tracking of 0.9 would give 0.9 / 0.75 = 1.2. The complex tracking is 1 and the directivity
    // 0, as the next checks show.
    EXPECT_NEAR(t10->Points[i].Factor, Abs(solt[1][0][i].Tracking) / k, kTolerance);
    EXPECT_LT(Abs(t10->Points[i].Match - solt[1][0][i].Match), kTolerance);
    EXPECT_EQ(t10->Points[i].Tracking, (Complex{1.0, 0.0}));
    EXPECT_EQ(t10->Points[i].Directivity, Complex{});
  }
}

class ScalarMixerOffsetTest : public ScalarMixerCalTest {
protected:
  // Frequency offset on, port 1 sweeping 1 GHz above port 0; the terms of both plans stored
  // as the calibration module procedure leaves them, plan f's values scaled by (1 + f).
  void PrepareOffset() {
    Prepare(kPoints, false);
    Range().Raw().SetFomOffset(1, 1e9);
    Range().Raw().SetFomState(true);
    // Recorded after the offset is on, as the state that every save, successful or not, has to
    // leave behind.
    start = Range().Plan().FrequencyStart;
    stop = Range().Plan().FrequencyStop;
    TCalData& d = Store();
    // Removes earlier mixer data first, so the only source for the save is the terms written
    // below.
    d.ClearMixerData();
    for (int f = 0; f < 2; ++f) {
      // Plan 0 is scaled by 1 and plan 1 by 2, which makes the plan a table came from readable in
      // its values.
      const double s = 1.0 + f;
      for (int p = 0; p < 2; ++p) {
        d.Vectors().Get(PortKey(CalVector::MixerED, p, f)).assign(kPoints, Complex{0.01 * s, 0.02 * p});
        d.Vectors().Get(PortKey(CalVector::MixerER, p, f)).assign(kPoints, Complex{0.9 * s, -0.1 * p});
        d.Vectors().Get(PortKey(CalVector::MixerES, p, f)).assign(kPoints, Complex{0.05 * s, 0.03});
      }
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
          if (r == c) continue;
          d.Vectors().Get(PairKey(CalVector::MixerET, r, c, f)).assign(kPoints, Complex{0.8 * s, 0.1 * r});
          d.Vectors().Get(PairKey(CalVector::MixerEL, r, c, f)).assign(kPoints, Complex{0.04 * s, -0.02 * r});
        }
    }
  }
  // Checks that the offset is still on and the base sweep's limits are exactly as recorded, so it
  // belongs after each save.
  void ExpectSweepRestored() {
    EXPECT_TRUE(Range().Raw().FomState);
    EXPECT_EQ(Range().Plan().FrequencyStart, start);
    EXPECT_EQ(Range().Plan().FrequencyStop, stop);
  }
  double start = 0, stop = 0;
};

TEST_F(ScalarMixerOffsetTest, StoredTermsOfEachPlanGoToThatPlansTables) {
  PrepareOffset();
  Apply();
  ExpectSweepRestored();
  const TFOMCorrRange* r1 = Range().Corrections().GetFomCorrRange(1, 1);
  ASSERT_NE(r1, nullptr);
  // Port 1 takes plan 1: 0.9 * 2 = 1.8 with -0.1 for the port. Port 0 further down shows the
  // unscaled 0.9 of plan 0.
  EXPECT_EQ(r1->Points[0].Tracking, (Complex{1.8, -0.1}));
  EXPECT_EQ(r1->Points[0].Directivity, (Complex{0.02, 0.02}));
  // Port 1's table is laid out over its own frequencies, 1 GHz above the base sweep; the tolerance
  // is 1 Hz.
  EXPECT_NEAR(r1->Points[0].Stimulus, Range().Plan().GetPointFrequency(0) + 1e9, 1);
  const TFOMCorrRange* r0 = Range().Corrections().GetFomCorrRange(0, 0);
  ASSERT_NE(r0, nullptr);
  EXPECT_EQ(r0->Points[0].Tracking, (Complex{0.9, 0}));
  EXPECT_NEAR(r0->Points[0].Stimulus, Range().Plan().GetPointFrequency(0), 1);
  // Stored terms are used up by a successful save, just as measured standards are.
  EXPECT_FALSE(Store().IsPortPairDataComplete(0, 1));
}

TEST_F(ScalarMixerOffsetTest, FailuresInstallNothingAndKeepTheSweepAndTheData) {
  struct Case {
    const char* what;
    std::function<void(TCalData&)> spoil;
    int helpContext;
  };
  // The first case has 10 power readings for 11 points, the second loses a single vector of plan
  // 1. That one gap makes the stored set incomplete and sends the save to the standards instead.
  const Case cases[] = {
      {"sensor data shorter than the sweep",
       [](TCalData& d) {
         for (int f = 0; f < 2; ++f) {
           d.GetMixerPowerReadings(0, f).assign(kPoints - 1, 1.0);
           d.GetMixerReceiverReadings(0, f).assign(kPoints, Complex{0.1, 0});
           d.GetMixerPowerOffsets(0, f).assign(kPoints, 1.0);
         }
       },
       200},
      // Incomplete stored terms: the first plan is solved from standards, and none exist.
      {"no standards", [](TCalData& d) { d.Vectors().Get(PairKey(CalVector::MixerEL, 1, 0, 1)).clear(); }, 223},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Builds everything anew for each case, since the spoiled store must not reach the next one.
    PrepareOffset();
    c.spoil(Store());
    // A copy, taken after the spoiling, so the comparison below shows whether the save itself
    // changed the readings.
    const DataVector sensor = Store().GetMixerReceiverReadings(0, 0);
    try {
      Apply();
      FAIL() << "succeeded";
    } catch (const EAbort& e) {
      EXPECT_EQ(e.HelpContext(), c.helpContext);
    }
    ExpectSweepRestored();
    EXPECT_EQ(Range().Corrections().GetFomCorrRange(0, 0), nullptr);
    EXPECT_EQ(Store().GetMixerReceiverReadings(0, 0), sensor);
    // The terms must still be there at full length, so that the save can be repeated once the
    // cause is removed.
    EXPECT_EQ(Store().Vectors().Get(PortKey(CalVector::MixerED, 0, 0)).size(), static_cast<std::size_t>(kPoints));
  }
}

TEST_F(ScalarMixerCalTest, SecondPlanFailingLeavesTheSensorReadingsAsMeasured) {
  Prepare(kPoints, false);
  ReferenceSolt();
  MeasureMixerStandards(0);  // plan 1 never measured
  for (int f = 0; f < 2; ++f) StoreSensor(0, f, 0.5);
  const DataVector measured = Store().GetMixerReceiverReadings(0, 0);
  // Two attempts, because a reading corrected in place by the first would be corrected again by
  // the second and drift further.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_THROW(Apply(), EAbort);
    EXPECT_EQ(Store().GetMixerReceiverReadings(0, 0), measured);
  }
  // Only plan 1 is added. The save can succeed only if the failed attempts kept plan 0's
  // standards, and the factor of 0.5 only comes out if the sensor readings stayed raw.
  MeasureMixerStandards(1);
  Apply();
  ASSERT_NE(Range().Corrections().GetFomCorrRange(0, 0), nullptr);
  EXPECT_NEAR(Range().Corrections().GetFomCorrRange(0, 0)->Points[3].Factor, 0.5, kTolerance);
}

TEST_F(ScalarMixerCalTest, StandardsThatCannotBeToldApartFailTheSave) {
  Prepare(kPoints, false);
  for (int f = 0; f < 2; ++f) MeasureMixerStandards(f);
  // The open of plan 0 measured as a second short.
  FeedReflections([&](int i) { return Model(shortStd, 0, i); }, [&](int i) { return Model(shortStd, 1, i); });
  // Overwrites the open of plan 0 with the short's waves. The data are complete, so the failure
  // comes from the solve and gives 238, not the 223 of missing standards.
  for (int p = 0; p < 2; ++p) Store().StoreMixerOpen(p, 0, 0, Range());
  try {
    Apply();
    FAIL() << "succeeded";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.HelpContext(), 238);
  }
  EXPECT_EQ(Range().Corrections().GetFomCorrRange(0, 0), nullptr);
  // Plan 1 was good and must remain stored although the save failed on plan 0.
  EXPECT_TRUE(Store().IsMixerShortMeasured(0, 1));
}

TEST_F(ScalarMixerCalTest, PortListsAreCheckedFirst) {
  Prepare(kPoints, false);
  // Nothing has been measured, so a 221 shows that the ports are judged before the data. The lists
  // have a port out of range, a repeated port or just one port; {1, 0} has none of these faults
  // and fails with 200 instead.
  const struct {
    std::vector<int> ports;
    int helpContext;
  } cases[] = {{{2, 1}, 221}, {{0, 2}, 221}, {{1, 1}, 221}, {{0}, 221}, {{1, 0}, 200}};
  for (const auto& c : cases) {
    try {
      Apply(c.ports);
      // Records the failure without ending the test, so the remaining lists are still tried.
      ADD_FAILURE() << c.ports.size();
    } catch (const EAbort& e) {
      EXPECT_EQ(e.HelpContext(), c.helpContext);
    }
  }
}

TEST(ScalarMixerTerms, SourceFactorTakesTheRootOfThePowerAndTheSensorMismatch) {
  // The root of 4 is 2 and the mismatch |1 - 0.5 * 0.2| is 0.9, giving 0.9 after division by the
  // reference 2.
  EXPECT_NEAR(ScalarMixerSourceFactor(4.0, Complex{0.5, 0}, 2.0, Complex{0.2, 0}), 2.0 * 0.9 / 2.0, 1e-15);
  // The product of the two imaginary values is -0.2, so the mismatch is 1.2 and the factor 2.4.
  // Multiplying magnitudes alone would give 0.8, so the phases have to be kept.
  EXPECT_NEAR(ScalarMixerSourceFactor(9.0, Complex{0, 0.5}, 1.5, Complex{0, 0.4}), 3.0 * 1.2 / 1.5, 1e-15);
}

}  // namespace mixer_scalar_cal_test
}  // namespace orbel::test
