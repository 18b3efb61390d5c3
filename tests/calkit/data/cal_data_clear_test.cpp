// Clearing per method touches only its blocks and fires one change when something went; the
// general clear honours the lock; the mixer and user-coefficient clears keep to their data.
#include "calkit/cal_data_fixture.h"

namespace orbel::test {
namespace {

// Fills a store with measured blocks, runs one clear at a time and compares what is gone, what is
// left and how many change events were counted. The fixture assigns the kit standards before
// anything is stored, since the store calls measure against subclass 0 of them. StoreEverything
// sets the event counter back as its last step, so the counts that follow belong to the clear
// alone. The later tests take the lock, the user coefficients and the loss tables.
constexpr int kN = 5;

class ClearTest : public CalDataTest {
protected:
  void SetUp() override {
    CalDataTest::SetUp();
    range = MakeRange(kN, 1e9, 2e9);
    FeedS(*range, Tag);
    // A few standards serve several classes: the short is also the TRL reflect, and the thru is
    // also the TRL thru and the TRL line.
    const int open = AddStd(kStdOpen), shrt = AddStd(kStdShort), load = AddStd(kStdLoad), thru = AddStd(kStdThru);
    for (int p = 0; p < 2; ++p) {
      Kit().SetOpenStd(p, 0, open);
      Kit().SetShortStd(p, 0, shrt);
      Kit().SetLoadStd(p, 0, load);
      Kit().SetTRLReflStd(p, 0, shrt);
    }
    // Only the pair 0, 1 is assigned, yet StoreEverything stores the thru 1, 0 as well: one
    // assignment serves both directions.
    Kit().SetThruStd(0, 1, 0, thru);
    Kit().SetTRLThruStd(0, 1, 0, thru);
    Kit().SetTRLLineStd(0, 1, 0, thru);
  }
  // Every ordinary, TRL, thru-addition and mixer block holds data.
  void StoreEverything() {
    for (int p = 0; p < 2; ++p) {
      data.StoreOpen(p, *range, 0);
      data.StoreShort(p, *range, 0);
      data.StoreLoad(p, *range, 0, 0);
      data.StoreTRLRefl(p, *range, 0);
      // The mixer opens go into set 1 and the power readings further down into set 0, so the mixer
      // clear has to reach both sets.
      data.StoreMixerOpen(p, 1, 0, *range);
    }
    for (auto [r, s] : {std::pair{0, 1}, std::pair{1, 0}}) {
      data.StoreThru(r, s, 0, *range);
      // The getter returns a reference into the store, so assign fills the store itself, with one
      // value per sweep point.
      data.GetIsolationVector(r, s).assign(kN, Complex{0.001, 0});
    }
    data.StoreThruCorrected(0, 1, 0, *range);
    data.StoreTRLThru(0, 1, true, 0, *range);
    data.StoreTRLThruRaw(0, 1, 0, *range);
    data.StoreTRLThruRaw(1, 0, 0, *range);
    data.StoreTRLLine(0, 1, true, 0, *range);
    data.StoreAdditionThruCorrected(0, 1, *range);
    data.GetMixerPowerReadings(0, 0).assign(kN, 1e-3);
    // A user coefficient is no measurement. It is filled so that the lock test can show the
    // general clear leaving it at its five values.
    data.GetCoefED(0).assign(kN, Complex{});
    changes = 0;
  }
  std::unique_ptr<TScanRange> range;
};

// In each row the gone predicate joins its negations with &&, so one block left behind fails the
// row. The kept predicate names neighbours, such as the other port, the other direction or the TRL
// blocks, which a clear that reaches too far would take along.
TEST_F(ClearTest, EachMethodClearsItsBlocksOnly) {
  struct Case {
    const char* what;
    std::function<void()> clear;
    std::function<bool()> gone;  // what the clear empties
    std::function<bool()> kept;  // what stays
  } cases[] = {
      {"short and load", [&] { data.ClearShortLoad(1); },
       [&] { return !data.IsShortMeasured(1) && !data.IsLoadMeasured(1); },
       [&] { return data.IsOpenMeasured(1) && data.IsShortMeasured(0); }},
      {"response open", [&] { data.ClearResponseOpenData(0); },
       [&] { return !data.IsOpenMeasured(0) && !data.IsLoadMeasured(0); },
       [&] { return data.IsShortMeasured(0) && data.IsOpenMeasured(1); }},
      {"one port", [&] { data.ClearOnePortData(0); },
       [&] { return !data.IsOpenMeasured(0) && !data.IsShortMeasured(0) && !data.IsLoadMeasured(0); },
       [&] { return data.IsLoadMeasured(1) && data.IsTRLReflMeasured(0); }},
      {"response thru", [&] { data.ClearResponseThruData(1, 0); },
       [&] { return !data.IsThruMeasured(1, 0) && !data.HasIsolationData(1, 0) && !data.Standards().Get(PairKey(StdClass::ThruMatch, 1, 0)).Measured; },
       [&] { return data.IsThruMeasured(0, 1) && data.HasIsolationData(0, 1) && data.IsOpenMeasured(0); }},
      {"enhanced response", [&] { data.ClearEnhancedResponseData(1, 0); },
       [&] { return !data.IsThruMeasured(1, 0) && !data.IsOpenMeasured(0) && !data.IsLoadMeasured(0); },
       [&] { return data.IsOpenMeasured(1) && data.IsThruMeasured(0, 1); }},
      {"two port", [&] { data.ClearTwoPortData(0, 1); },
       [&] { return !data.IsOpenMeasured(1) && !data.IsThruMeasured(0, 1) && !data.HasIsolationData(1, 0); },
       [&] {
         // The raw thru 0, 1 goes with the two-port clear, but its corrected transmission stays,
         // as do the TRL line and the thru addition.
         return data.IsTRLLineMeasured(0, 1) && data.IsAdditionThruCorrected(0, 1) &&
                data.Standards().Get(PairKey(StdClass::ThruTransCorrected, 0, 1)).Measured;
       }},
      {"three port with a port beyond the store", [&] { data.ClearThreePortData({0, 1, 2}); },
       [&] { return !data.IsLoadMeasured(1) && !data.IsThruMeasured(1, 0); },
       [&] { return data.IsTRLReflMeasured(1); }},
      {"full two port", [&] { data.ClearFullTwoPortData(); },
       [&] { return !data.IsShortMeasured(0) && !data.IsThruMeasured(0, 1); },
       [&] { return data.IsTRLThruMeasured(0, 1); }},
      {"four-port thru addition", [&] { data.ClearFourPortAdditionThru(); },
       [&] { return !data.IsAdditionThruMeasured(0, 1) && data.Vectors().Get(PairKey(CalVector::AdditionThruMatchCorrected, 1, 0)).empty(); },
       [&] { return data.IsThruMeasured(0, 1); }},
      {"trl", [&] { data.ClearTrlData(1, 0); },
       [&] { return !data.IsTRLThruMeasured(0, 1) && !data.IsTRLLineMeasured(1, 0) && !data.IsTRLReflMeasured(0); },
       [&] { return data.IsThruMeasured(0, 1) && data.Standards().Get(PairKey(StdClass::TRLThruRawTrans, 0, 1)).Measured; }},
      {"mixer", [&] { data.ClearMixerData(); },
       [&] { return !data.IsMixerOpenMeasured(0, 1) && data.GetMixerPowerReadings(0, 0).empty(); },
       [&] { return data.IsOpenMeasured(0) && data.IsTRLReflMeasured(1); }},
  };
  for (const Case& c : cases) {
    // Empties what the previous row kept, so that rows do not depend on each other. An event fired
    // here is dropped when StoreEverything resets the counter.
    data.ClearMeasurements();
    StoreEverything();
    c.clear();
    EXPECT_TRUE(c.gone()) << c.what;
    EXPECT_TRUE(c.kept()) << c.what;
    EXPECT_EQ(changes, 1) << c.what;
    c.clear();  // nothing left to clear
    // The counter is not reset between the two calls, so a total still at 1 means that the second
    // clear fired nothing.
    EXPECT_EQ(changes, 1) << c.what;
  }
}

TEST_F(ClearTest, ClearingAllHonoursTheLock) {
  data.ClearMeasurements();
  EXPECT_EQ(changes, 0);  // an empty store
  StoreEverything();
  data.SetClearLock(true);
  data.ClearMeasurements();
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(data.IsOpenMeasured(0));
  data.ClearOnePortData(0);  // a method's clear still works
  EXPECT_FALSE(data.IsOpenMeasured(0));
  // This event is the one-port clear's; the locked general clear before it added none.
  EXPECT_EQ(changes, 1);

  data.SetClearLock(false);
  data.SetActiveSubclass(3);
  data.SetF1Port(1);
  // SetF1Port moves the port from 0 to 1 and so fires an event of its own, which must not count
  // towards the clear.
  changes = 0;
  data.ClearMeasurements();
  // Many blocks go in this call, yet they are reported together as one event.
  EXPECT_EQ(changes, 1);
  for (int p = 0; p < 2; ++p)
    EXPECT_FALSE(data.IsShortMeasured(p) || data.IsTRLReflMeasured(p) || data.IsMixerOpenMeasured(p, 1));
  EXPECT_FALSE(data.Standards().Get(PairKey(StdClass::ThruTransCorrected, 1, 0)).Measured || data.Standards().Get(PairKey(StdClass::TRLThruSwitch, 0, 1)).Measured ||
               data.Standards().Get(PairKey(StdClass::TRLThruRawMatch, 0, 1)).Measured || data.HasIsolationData(0, 1) ||
               data.IsAdditionThruMeasured(0, 1));
  EXPECT_TRUE(data.GetMixerPowerReadings(0, 0).empty());
  // The set-up, the subclass of the next measurement and the user coefficients stay.
  EXPECT_EQ(data.Setup().F1Port, 1);
  EXPECT_EQ(data.GetActiveSubclass(), 3);
  EXPECT_EQ(data.GetCoefED(0).size(), static_cast<size_t>(kN));
}

// The counter is not reset in this test, so 0 covers filling the vectors through their references
// as well as clearing them.
TEST_F(ClearTest, UserCoefficientsClearWithoutAnEvent) {
  data.GetCoefES(1).assign(3, Complex{});
  data.GetCoefEX(1, 0).assign(3, Complex{});
  data.ClearUserCoefficients();
  EXPECT_TRUE(data.Vectors().Get(PortKey(CalVector::CoefES, 1)).empty());
  EXPECT_TRUE(data.Vectors().Get(PairKey(CalVector::CoefEX, 1, 0)).empty());
  EXPECT_EQ(changes, 0);
}

// The table is edited through its own object, not through a setter of the store, so its change has
// to be passed on to the store's event.
TEST_F(ClearTest, ALossTableChangeIsAChangeOfTheStore) {
  data.LossTable(1).AddPoint(0);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace orbel::test
