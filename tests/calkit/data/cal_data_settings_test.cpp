// The calibration settings clamp, fire one change when they really change, and the
// measured-state queries answer for a new store, check their indexes and follow multiline TRL.
#include "calkit/cal_data_fixture.h"

#include <cmath>

namespace orbel::test {
namespace {

using SettingsTest = CalDataTest;

// On an empty store the measured-state queries answer false and raise nothing, unlike the value
// getters, which raise when there is no measurement to read.
TEST_F(SettingsTest, ANewStoreHasItsDefaultsAndNothingMeasured) {
  // Both ports follow from the stored pair, which starts at 0: port 1 is the pair itself and port
  // 2 is 1 - 0 = 1.
  EXPECT_EQ(data.GetRTPairPort2(), 1);
  EXPECT_EQ(data.GetRTPairPort1(), 0);
  EXPECT_EQ(data.Setup().AdapterCutoff, 3e9);
  EXPECT_EQ(data.Setup().AdapterEpsilon, 1.000649);
  EXPECT_EQ(data.Setup().RcvSourcePort, 1);
  EXPECT_TRUE(data.Setup().VMCSetupOption);
  for (int p = 0; p < 2; ++p) {
    EXPECT_FALSE(data.IsOpenMeasured(p) || data.IsShortMeasured(p) || data.IsLoadMeasured(p) ||
                 data.IsTRLReflMeasured(p));
    // The last argument of the sliding query is a position, and 7 is the highest it accepts; 8
    // raises an error.
    for (int k = 0; k < kCalSubclasses; ++k)
      EXPECT_FALSE(data.IsOpenSubclassUsed(p, k) || data.IsLoadSubclassUsed(p, k) ||
                   data.IsTRLReflSubclassUsed(p, k) || data.IsLoadSlidingMeasured(p, k, 7));
  }
  EXPECT_FALSE(data.IsThruMeasured(0, 1) || data.IsTRLThruMeasured(1, 0) || data.IsTRLLineMeasured(0, 1) ||
               data.HasIsolationData(1, 0));
  // Clear returns whether there was anything to clear, which lets a caller decide about firing a
  // change.
  EXPECT_FALSE(data.Standards().Get(PortKey(StdClass::Load, 0)).Clear());  // nothing to clear
  // Complete alone, with no measurement behind it, already counts as something to clear.
  data.Standards().Get(PortKey(StdClass::Load, 0)).Complete = true;
  EXPECT_TRUE(data.Standards().Get(PortKey(StdClass::Load, 0)).Clear());
}

// The event depends on the value after clamping. F2Pair 3 becomes 0, which is what the store
// holds, so nothing fires; SMCDirection 5 becomes 2, a new value, and fires once. NaN has no
// nearest limit and leaves the setting as it was.
TEST_F(SettingsTest, SettersClampAndFireOnlyOnARealChange) {
  // The rows share one store and build on each other: the two NaN rows expect the 1e6 and the 100
  // left by earlier rows, so their order matters.
  struct Case {
    const char* what;
    std::function<void()> set;
    std::function<double()> get;
    double want;
    int events;
  } cases[] = {
      {"F2Pair 3 stays 0", [&] { data.SetF2Pair(3); }, [&] { return data.Setup().F2Pair; }, 0, 0},
      {"SMCPair 1 stays 0", [&] { data.SetSMCPair(1); }, [&] { return data.GetSMCPair(); }, 0, 0},
      {"SMCDirection 5", [&] { data.SetSMCDirection(5); }, [&] { return data.GetSMCDirection(); }, 2, 1},
      {"AdapterEpsilon 0.5", [&] { data.SetAdapterEpsilon(0.5); }, [&] { return data.Setup().AdapterEpsilon; }, 1, 1},
      {"AdapterEpsilon 2e6", [&] { data.SetAdapterEpsilon(2e6); }, [&] { return data.Setup().AdapterEpsilon; }, 1e6, 1},
      {"F1Port -4", [&] { data.SetF1Port(-4); }, [&] { return data.Setup().F1Port; }, 0, 0},
      {"VMCPort 9", [&] { data.SetVMCPort(9); }, [&] { return data.Setup().VMCPort; }, 1, 1},
      {"F3Triplet 2", [&] { data.SetF3Triplet(2); }, [&] { return data.Setup().F3Triplet; }, 0, 0},
      {"RcvPowerOffset 150", [&] { data.SetRcvPowerOffset(150); }, [&] { return data.Setup().RcvPowerOffset; }, 100, 1},
      {"RcvSourcePort 0", [&] { data.SetRcvSourcePort(0); }, [&] { return data.Setup().RcvSourcePort; }, 0, 1},
      {"AdapterDelay 1e-9 then 16th digit", [&] { data.SetAdapterDelay(1e-9); data.SetAdapterDelay(1e-9 * (1 + 4e-16)); },
       [&] { return data.Setup().AdapterDelay; }, 1e-9, 1},
      {"AdapterEpsilon NaN", [&] { data.SetAdapterEpsilon(std::nan("")); }, [&] { return data.Setup().AdapterEpsilon; }, 1e6, 0},
      {"RcvPowerOffset NaN", [&] { data.SetRcvPowerOffset(std::nan("")); }, [&] { return data.Setup().RcvPowerOffset; }, 100, 0},
      {"ActiveSubclass 7 fires nothing", [&] { data.SetActiveSubclass(7); }, [&] { return data.GetActiveSubclass(); }, 7, 0},
  };
  for (const Case& c : cases) {
    changes = 0;
    c.set();
    EXPECT_EQ(c.get(), c.want) << c.what;
    // The AdapterDelay row sets two values and expects one event. The second differs by about
    // 4e-16 of its size, which counts as no change, and the exact comparison above shows that the
    // first value is kept.
    EXPECT_EQ(changes, c.events) << c.what;
  }
  // The receiver offset compares exactly: the last bit is a change.
  changes = 0;
  data.SetRcvPowerOffset(100);
  EXPECT_EQ(changes, 0);
  // The step has to go down: 100 is the upper limit, so the next number above it would be clamped
  // back to 100 and fire nothing.
  data.SetRcvPowerOffset(std::nextafter(100.0, 0.0));
  EXPECT_EQ(changes, 1);
  // The subclass is refused when out of range, not clamped, and the 7 set by the last row
  // survives.
  EXPECT_EQ(ErrorOf([&] { data.SetActiveSubclass(8); }), 222);
  EXPECT_EQ(data.GetActiveSubclass(), 7);
}

TEST_F(SettingsTest, ResponseThruPairFromItsPorts) {
  struct Case {
    int receiver, source, pair;
  } cases[] = {{1, 0, 0}, {0, 1, 1}, {1, 1, 0}, {5, -2, 0}};
  // The row 1, 1 comes after one that leaves pair 1, so it shows that equal ports select pair 0
  // and do not just keep the old pair. The ports 5 and -2 give the same pair as 1 and 0.
  for (const Case& c : cases) {
    data.SetRTPairPorts(c.receiver, c.source);
    EXPECT_EQ(data.Setup().RTPair, c.pair) << c.receiver << c.source;
    // Port 1 of the pair is the source and port 2 the receiver: receiver 0 with source 1 is pair
    // 1, which reads back as ports 1 and 0.
    EXPECT_EQ(data.GetRTPairPort1(), c.pair);
    EXPECT_EQ(data.GetRTPairPort2(), 1 - c.pair);
  }
}

// The given text must begin with the whole token, not the other way round: "Waveguide" begins with
// WAV and is accepted, while "RF" is only a part of RFMLO and is refused. An empty text matches
// nothing.
TEST_F(SettingsTest, SpecifiersMatchByPrefixInAnyCase) {
  struct Case {
    std::function<void(const std::string&)> set;
    std::function<std::string()> get;
    const char* text;
    int error;  // 0: accepted
    const char* answer;
  } cases[] = {
      {[&](auto& t) { data.SetAdapterMediaToken(t); }, [&] { return data.GetAdapterMediaToken(); }, "Waveguide", 0, "WAV"},
      {[&](auto& t) { data.SetAdapterMediaToken(t); }, [&] { return data.GetAdapterMediaToken(); }, "coaxial", 0, "COAX"},
      {[&](auto& t) { data.SetVMCIFToken(t); }, [&] { return data.GetVMCIFToken(); }, "rfmlo", 0, "RFMLO"},
      {[&](auto& t) { data.SetVMCIFToken(t); }, [&] { return data.GetVMCIFToken(); }, "RF", 220, "RFMLO"},
      {[&](auto& t) { data.SetSMCDirectionToken(t); }, [&] { return data.GetSMCDirectionToken(); }, "both", 0, "BOTH"},
      {[&](auto& t) { data.SetSMCDirectionToken(t); }, [&] { return data.GetSMCDirectionToken(); }, "UP", 224, "BOTH"},
      {[&](auto& t) { data.SetAdapterUnitToken(t); }, [&] { return data.GetAdapterUnitToken(); }, "METERS", 0, "MET"},
      {[&](auto& t) { data.SetAdapterUnitToken(t); }, [&] { return data.GetAdapterUnitToken(); }, "", 224, "MET"},
  };
  for (const Case& c : cases) {
    // ErrorOf returns -1 when nothing is raised, so the table's 0 for an accepted text is turned
    // into -1 here.
    EXPECT_EQ(ErrorOf([&] { c.set(c.text); }), c.error ? c.error : -1) << c.text;
    // After a refusal the answer is still the one set by the row before, so these rows depend on
    // their order too.
    EXPECT_EQ(c.get(), c.answer) << c.text;
  }
  data.SetAdapterUnit(7);  // read from a file unclamped
  // A unit without a token reads as an empty text and raises no error.
  EXPECT_EQ(data.GetAdapterUnitToken(), "");
}

// The error number shows which check came first: port 2 together with subclass 9 gives 221, the
// port error, and not 260. Sliding queries answer a bad position or subclass with 200 instead of
// 260.
TEST_F(SettingsTest, QueriesCheckPortsBeforeSubclasses) {
  struct Case {
    const char* what;
    std::function<void()> fn;
    int error;
  } cases[] = {
      {"thru r = s", [&] { data.IsThruMeasured(1, 1); }, 221},
      {"thru port 2 and subclass 9", [&] { data.IsThruSubclassUsed(2, 0, 9); }, 221},
      {"subclass 8", [&] { data.IsOpenSubclassUsed(0, 8); }, 260},
      {"frequency of subclass -1", [&] { data.GetTRLLineMinFrequency(0, 1, -1); }, 260},
      {"sliding position 8", [&] { data.IsLoadSlidingMeasured(1, 0, 8); }, 200},
      {"sliding subclass 8", [&] { data.IsTRLMatchSlidingMeasured(0, 1, 8, 0); }, 200},
      {"standard at an unmeasured point", [&] { data.GetMeasuredOpenStd(0, 0); }, 200},
      {"merged value of nothing", [&] { data.GetMeasuredLoadData(0, 0); }, 223},
      {"merged value at port 2", [&] { data.GetMeasuredLoadData(2, 0); }, 221},
      {"trl thru pair 1, 1", [&] { data.GetMeasuredTRLThruTransData(1, 1, 0); }, 221},
      {"coefficient ET 0, 0", [&] { data.GetCoefET(0, 0); }, 221},
      {"mixer readings of set 2", [&] { data.GetMixerPowerReadings(0, 2); }, 221},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.fn), c.error) << c.what;
  EXPECT_NO_THROW(data.GetMixerPowerReadings(1, 1));
  // Compares addresses: the named getter hands out the stored vector itself, so writing through it
  // changes the store.
  EXPECT_EQ(&data.GetCoefES(1), &data.Vectors().Get(PortKey(CalVector::CoefES, 1)));
}

TEST_F(SettingsTest, MultilineTrlCountsAPartlyCoveringLineAsMeasured) {
  auto range = MakeRange(11, 1e9, 6e9);
  FeedS(*range, Tag);
  // The line is specified from 1 to 3 GHz only, while the sweep runs on to 6 GHz.
  const int line = AddStd(kStdThru, 1e9, 3e9);
  Kit().SetTRLLineStd(0, 1, 0, line);
  data.StoreTRLLine(0, 1, true, 0, *range);
  // Without multiline TRL a line has to cover the whole sweep to count as measured, and its upper
  // frequency is the standard's 3 GHz.
  EXPECT_FALSE(data.IsTRLLineMeasured(0, 1));
  EXPECT_DOUBLE_EQ(data.GetTRLLineMaxFrequency(0, 1, 0), 3e9);
  // Nothing is measured again; the same stored data are judged differently once the setting is on.
  data.SetMultilineTRL(true);
  EXPECT_TRUE(data.IsTRLLineMeasured(0, 1));
  EXPECT_TRUE(data.IsTRLLineSubclassUsed(1, 0, 0));
  EXPECT_DOUBLE_EQ(data.GetTRLLineMinFrequency(0, 1, 0), 1e9);
  EXPECT_DOUBLE_EQ(data.GetTRLLineMaxFrequency(0, 1, 0), 6e9);  // the range it was measured over
  // Settings leave the measured data alone.
  data.SetRTPair(1);
  data.SetVMCPort(1);
  EXPECT_TRUE(data.Standards().Get(PairKey(StdClass::TRLLineTrans, 0, 1)).Measured);
}

}  // namespace
}  // namespace orbel::test
