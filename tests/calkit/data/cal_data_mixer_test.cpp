// The thru of a thru addition, raw and switch-corrected; the scalar-mixer standards and terms:
// taken from an installed full two-port calibration (and only from one), written into
// correction tables, and complete only when all twenty term vectors agree.
#include "calkit/cal_data_fixture.h"
#include "model/stages/correction_tables.h"
#include "model/raw/raw_sparameters.h"

namespace orbel::test {
namespace cal_data_mixer_test {

// Feeds synthetic waves into a seven-point sweep, stores thrus and mixer standards from it, and
// compares them with ratios worked out from the same waves. For the terms, Install puts four
// tables on the range, TakeMixerTermsFromCalibration copies them into the store's vectors, and
// FillMixerCorrection writes them out to tables again. The order of calls matters: taking terms
// discards the measured mixer standards, and storing a new standard empties the terms.
constexpr int kN = 7;

// The scan range resamples installed tables to the sweep, which costs the last bits.
::testing::AssertionResult Near(Complex got, Complex want) {
  // Neighbouring installed terms differ by at least 0.001, so a tolerance of 1e-12 forgives
  // rounding but not a swapped table, term or point. A NaN fails the comparison and is reported as
  // a mismatch.
  if (Abs(got - want) < 1e-12) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.re << ", " << got.im << ") vs (" << want.re << ", " << want.im
                                       << ")";
}

class MixerTest : public CalDataTest {
protected:
  void SetUp() override {
    CalDataTest::SetUp();
    range = MakeRange(kN, 1e9, 4e9);
    // With s driven, the other port still gets a small reference wave, so a corrected ratio can
    // differ from a plain one. The values change with i, which exposes a wrong point: for s = 0
    // and i = 2, ref[0] is 0.9 + 0.1i and test[1] is 0.66 + 0.1i.
    Feed(*range, [](int s, int i) {
      PointWaves w;
      w.ref[s] = Complex{0.9, 0.05 * i};
      w.ref[1 - s] = Complex{0.03, 0.01 * s};
      w.test[s] = Complex{0.2, -0.1 * s};
      w.test[1 - s] = Complex{0.7 - 0.02 * i, 0.1};
      return w;
    });
  }
  // A set of four tables of one calibration between ports 0 and 1, with terms that name
  // their table, term and point.
  void Install(int type, const std::string& subType) {
    const int ports[2] = {0, 1};
    for (int r = 0; r < 2; ++r)
      for (int s = 0; s < 2; ++s) {
        auto t = std::make_unique<TCorrRange>(type, ports, range->Plan());
        // Type and subtype together decide whether terms are taken: a two-port table with an empty
        // subtype gives them, one marked "TRL/LRL" does not.
        t->CalTypeEx = subType;
        for (int i = 0; i < kN; ++i) {
          TCorrPoint& p = t->Points[static_cast<size_t>(i)];
          // Tables with r = s supply ED, ER and ES from directivity, tracking and match; the other
          // two supply ET from tracking and EL from match. Their directivity is filled too, but is
          // not kept by the store.
          p.Tracking = Term(r, s, 0, i);
          p.Directivity = Term(r, s, 1, i);
          p.Match = Term(r, s, 2, i);
        }
        // Ownership passes to the range here, so t must not be used afterwards.
        range->Corrections().SetCorrection(r, s, std::move(t));
      }
  }
  // For example, receiver 1, source 0, match (term 2) at point 3 gives 2.02 + 0.003i. No two
  // combinations share a value.
  static Complex Term(int r, int s, int term, int i) { return Complex{1.0 + r + 0.1 * s + 0.01 * term, 0.001 * i}; }

  std::unique_ptr<TScanRange> range;
};

TEST_F(MixerTest, AdditionThruKeepsBothDirectionsAtTheSweepsLength) {
  // This one call stores the raw thru as well as the corrected one, both ways.
  data.StoreAdditionThruCorrected(0, 1, *range);
  EXPECT_TRUE(data.IsAdditionThruCorrected(0, 1));
  EXPECT_TRUE(data.IsAdditionThruCorrected(1, 0));
  for (int i = 0; i < kN; ++i) {
    const auto& s = range->ScanPoint(i)->Data;
    // Pair keys read receiver, then source. For 1, 0 the transmission is s[1][0], and the match is
    // the one seen at the source port, s[0][0].
    EXPECT_EQ(data.Vectors().Get(PairKey(CalVector::AdditionThruTrans, 1, 0))[static_cast<size_t>(i)], s[1][0]);
    EXPECT_EQ(data.Vectors().Get(PairKey(CalVector::AdditionThruMatch, 1, 0))[static_cast<size_t>(i)], s[0][0]);
    // With 1, 0 passed, A stands for port 0 and B for port 1: AA is the match at port 0, BB the
    // match at port 1, and AB the transmission from 1 to 0.
    const RawSParameters c = GetRawSParameters(*range->Raw().RawPoint(i), 1, 0);
    EXPECT_EQ(data.Vectors().Get(PairKey(CalVector::AdditionThruMatchCorrected, 1, 0))[static_cast<size_t>(i)], c.AA);
    EXPECT_EQ(data.Vectors().Get(PairKey(CalVector::AdditionThruTransCorrected, 0, 1))[static_cast<size_t>(i)], c.AB);
    EXPECT_EQ(data.Vectors().Get(PairKey(CalVector::AdditionThruMatchCorrected, 0, 1))[static_cast<size_t>(i)], c.BB);
  }
  // A shorter sweep shortens the raw thru and drops the corrected one.
  auto shorter = MakeRange(3, 1e9, 4e9);
  // The ports are given the other way round and the sweep has 3 points instead of 7. Both
  // directions must shrink, and the corrected values, which belong to the old sweep, must go.
  data.StoreAdditionThru(1, 0, *shorter);
  for (CalVector v : {CalVector::AdditionThruTrans, CalVector::AdditionThruMatch})
    for (auto [r, s] : {std::pair{0, 1}, std::pair{1, 0}}) EXPECT_EQ(data.Vectors().Get(PairKey(v, r, s)).size(), 3u);
  EXPECT_TRUE(data.Vectors().Get(PairKey(CalVector::AdditionThruTransCorrected, 0, 1)).empty());
  EXPECT_TRUE(data.IsAdditionThruMeasured(0, 1));
  EXPECT_FALSE(data.IsAdditionThruCorrected(0, 1));
  EXPECT_EQ(ErrorOf([&] { data.StoreAdditionThru(1, 1, *range); }), 221);
  // Leaves 2 values in one direction against 3 in the other.
  data.Vectors().Get(PairKey(CalVector::AdditionThruTrans, 0, 1)).pop_back();
  EXPECT_FALSE(data.IsAdditionThruMeasured(0, 1));  // the directions differ in length
  EXPECT_EQ(changes, 0);
}

TEST_F(MixerTest, TermsComeFromAnInstalledFullTwoPortCalibration) {
  const int open = AddStd(kStdOpen);
  Kit().SetOpenStd(0, 0, open);
  // Gives the take below a measured standard to discard.
  data.StoreMixerOpen(0, 0, 0, *range);
  Install(static_cast<int>(CalMethod::TwoPort), "");
  // Naming the ports as 1, 0 still brings the terms of both ports and both directions, here into
  // set 1.
  data.TakeMixerTermsFromCalibration(1, 0, *range, 1);
  EXPECT_FALSE(data.Standards().Get(PortKey(StdClass::MixerOpen, 0, 0)).Measured);  // the measured standards are discarded
  for (int i = 0; i < kN; ++i) {
    const size_t k = static_cast<size_t>(i);
    EXPECT_TRUE(Near(data.Vectors().Get(PortKey(CalVector::MixerED, 1, 1))[k], Term(1, 1, 1, i)));
    EXPECT_TRUE(Near(data.Vectors().Get(PortKey(CalVector::MixerER, 0, 1))[k], Term(0, 0, 0, i)));
    EXPECT_TRUE(Near(data.Vectors().Get(PortKey(CalVector::MixerES, 0, 1))[k], Term(0, 0, 2, i)));
    EXPECT_TRUE(Near(data.Vectors().Get(PairKey(CalVector::MixerET, 1, 0, 1))[k], Term(1, 0, 0, i)));
    EXPECT_TRUE(Near(data.Vectors().Get(PairKey(CalVector::MixerEL, 0, 1, 1))[k], Term(0, 1, 2, i)));
  }
  // A set has ten vectors: ED, ER and ES for two ports, ET and EL for two directions. Set 1 alone
  // gives ten of the twenty.
  EXPECT_FALSE(data.IsPortPairDataComplete(0, 1));  // set 0 is missing
  data.TakeMixerTermsFromCalibration(0, 1, *range, 0);
  EXPECT_TRUE(data.IsPortPairDataComplete(0, 1));
  data.Vectors().Get(PairKey(CalVector::MixerEL, 1, 0, 0)).pop_back();
  EXPECT_FALSE(data.IsPortPairDataComplete(1, 0));
  // A zero is enough to restore the length. It lands in set 0, so the fill below, which reads set
  // 1, does not meet it.
  data.Vectors().Get(PairKey(CalVector::MixerEL, 1, 0, 0)).push_back(Complex{});

  // Written into four tables, the terms come back as they were installed.
  const int ports[2] = {0, 1};
  TCorrRange r0(5, ports, range->Plan()), r1(5, ports, range->Plan()), t01(5, ports, range->Plan()), t10(5, ports, range->Plan());
  // The reflection table of port 1 goes first and that of port 0 last, with the two transmission
  // tables between them.
  data.FillMixerCorrection(0, 1, r1, t01, t10, r0, 1);
  EXPECT_TRUE(Near(r0.Points[2].Directivity, Term(0, 0, 1, 2)));
  EXPECT_TRUE(Near(r1.Points[2].Match, Term(1, 1, 2, 2)));
  EXPECT_TRUE(Near(t10.Points[3].Tracking, Term(1, 0, 0, 3)));
  EXPECT_TRUE(Near(t01.Points[3].Match, Term(0, 1, 2, 3)));
  EXPECT_EQ(t01.Points[3].Directivity, Complex{});  // isolation is not kept
  // Terms shorter than the tables are refused, not read past their end.
  data.Vectors().Get(PairKey(CalVector::MixerET, 0, 1, 1)).pop_back();
  // One ET vector now has 6 values against 7 table points.
  EXPECT_EQ(ErrorOf([&] { data.FillMixerCorrection(0, 1, r1, t01, t10, r0, 1); }), 200);

  // A refused mixer standard keeps the terms; a new one makes them obsolete.
  EXPECT_EQ(ErrorOf([&] { data.StoreMixerOpen(1, 0, 0, *range); }), 261);
  EXPECT_FALSE(data.Vectors().Get(PortKey(CalVector::MixerED, 0, 1)).empty());
  Kit().SetOpenStd(1, 0, open);
  // The open belongs to port 1 and set 0, yet the terms of port 0 in set 1 are emptied too.
  data.StoreMixerOpen(1, 0, 0, *range);
  EXPECT_FALSE(data.IsPortPairDataComplete(0, 1));
  EXPECT_TRUE(data.Vectors().Get(PortKey(CalVector::MixerED, 0, 1)).empty());
}

TEST_F(MixerTest, OtherCalibrationsGiveNoTerms) {
  struct Case {
    int type;
    const char* subType;
  } cases[] = {{static_cast<int>(CalMethod::OnePath), ""}, {static_cast<int>(CalMethod::TwoPort), "TRL/LRL"}};
  const int load = AddStd(kStdLoad);
  Kit().SetLoadStd(1, 0, load);
  for (const Case& c : cases) {
    // Stored anew in each round, because the take discards the mixer load even when the
    // calibration gives no terms.
    data.StoreMixerLoad(1, 1, 0, 0, *range);
    Install(c.type, c.subType);
    // An unsuitable calibration raises no error; it only leaves the term vectors empty. Equal
    // ports or a set other than 0 and 1 do raise, as checked after the loop.
    data.TakeMixerTermsFromCalibration(0, 1, *range, 0);
    EXPECT_TRUE(data.Vectors().Get(PortKey(CalVector::MixerED, 0, 0)).empty()) << c.type << c.subType;
    EXPECT_FALSE(data.Standards().Get(PortKey(StdClass::MixerLoad, 1, 1)).Measured) << c.type << c.subType;
  }
  EXPECT_EQ(ErrorOf([&] { data.TakeMixerTermsFromCalibration(0, 0, *range, 0); }), 221);
  EXPECT_EQ(ErrorOf([&] { data.TakeMixerTermsFromCalibration(0, 1, *range, 2); }), 221);
}

TEST_F(MixerTest, MixerThruStoresWaveRatiosOfItsSet) {
  const int thru = AddStd(kStdThru);
  Kit().SetThruStd(0, 1, 3, thru);
  // The raw thru is stored one direction at a time, whereas a single corrected call with 0, 1 also
  // fills the direction 1, 0 read below.
  data.StoreMixerThru(1, 0, 3, *range, 1);
  data.StoreMixerThru(0, 1, 3, *range, 1);
  data.StoreMixerThruCorrected(0, 1, 3, *range, 1);
  const TRawScanPoint& p = *range->Raw().RawPoint(2);
  EXPECT_EQ(data.GetMeasuredMixerThruStd(1, 0, 2, 1), thru);
  // The transmission divides the wave received at port 1 by the reference of the driven port 0;
  // the match divides port 0's own test wave by that same reference. At point 2 the transmission
  // is (0.66 + 0.1i) / (0.9 + 0.1i), about 0.737 + 0.029i.
  EXPECT_EQ(data.Standards().Get(PairKey(StdClass::MixerThruTrans, 1, 0, 1)).GetMergedValue(2), p.TestWave[1][0] / p.RefWave[0][0]);
  EXPECT_EQ(data.Standards().Get(PairKey(StdClass::MixerThruMatch, 1, 0, 1)).GetMergedValue(2), p.TestWave[0][0] / p.RefWave[0][0]);
  EXPECT_EQ(data.Standards().Get(PairKey(StdClass::MixerThruTransCorrected, 1, 0, 1)).GetMergedValue(2), GetRawSParameters(*range->Raw().RawPoint(2), 1, 0).BA);
  EXPECT_TRUE(data.IsMixerThruMeasured(0, 1, 1));
  EXPECT_TRUE(data.IsMixerThruSubclassUsed(0, 1, 3, 1));
  // The thrus went into set 1, so set 0 must still answer that it has none.
  EXPECT_FALSE(data.IsMixerThruMeasured(0, 1, 0));
}

}  // namespace cal_data_mixer_test
}  // namespace orbel::test
