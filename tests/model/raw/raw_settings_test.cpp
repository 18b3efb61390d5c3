// The raw range's own settings: their keys in the state section, how stored values load,
// the setters' limits and reports, and the frequency-offset mapping and adjustment timer.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "foundation/abort.h"
#include "foundation/settings/fast_ini.h"
#include "model/scan_range.h"
#include "model/section_store.h"

namespace orbel {
namespace raw_settings_test {

const char* kSection = "Channel1";

std::vector<std::string> Lines(const TFastIni& store) { return test::SectionLines(store, kSection); }

TFastIni StoreOf(const std::vector<std::string>& lines) { return test::StoreOfSection(kSection, lines); }

// Save writes only settings that differ from their defaults: FOMOffset[1] and VoltRange[0], left
// alone here, are absent from the expected lines. That is why the setters below move values off
// their defaults first.
TEST(RawRangeSettings, EveryKeyInItsOrderAndBackAgain) {
  TScanRange r;
  r.Raw().SetAveragingEnabled(true);
  r.Raw().SetAveragingFactor(7);
  r.Raw().SetTriggerMode(1);
  r.Raw().SetCalTrigSource(1);
  r.Raw().SetFomState(true);
  r.Raw().SetFomAdjEnable(true);
  r.Raw().SetFomAdjPeriod(30);
  r.Raw().SetFomAdjRcvSrcSelector(0);
  r.Raw().SetFomAdjValue(1234);
  r.Raw().SetFomAdjPath(2);
  r.Raw().SetSystemCorrection(false);
  r.Raw().SetOffsetType(kOffsetSrcR);
  r.Raw().SetReverseSweep(true);
  r.Raw().SetFomOffset(0, -1e9);
  r.Raw().SetFomMultiplier(1, 2.5);
  r.Raw().SetFomDivider(1, 3);
  // Selecting port 0 deselects port 1, which starts selected, so both flags leave their defaults
  // and both FOMAdjPorts lines are written.
  r.Raw().SetFomAdjPort(0, true);
  r.Raw().SetVoltRange(1, 0);
  TFastIni store;
  r.Raw().Save(store, kSection);
  std::vector<std::string> raw;
  // The section may hold keys of other parts of the range, so only the raw ones are kept; rfind
  // with position 0 tests for a prefix.
  for (const std::string& line : Lines(store)) {
    const std::string key = line.substr(0, line.find('='));
    if (key.rfind("FOM", 0) == 0 || key.rfind("Average", 0) == 0 || key == "TriggerMode" || key == "CalTrigSource" ||
        key == "SystemCorrection" || key == "OffsetType" || key == "ReverseSweep" || key.rfind("VoltRange", 0) == 0)
      raw.push_back(line);
  }
  // Compared as a vector, so the order counts: single settings first, then those of port 0, those
  // of port 1, and last the voltage range.
  const std::vector<std::string> want = {
      "AverageEnabled=1", "AverageFactor=7", "TriggerMode=1", "CalTrigSource=1", "FOMStateEnable=1",
      "FOMAdjEnable=1", "FOMAdjPeriod=30", "FOMAdjRcvSrcSelector=0", "FOMAdjValue=1234", "FOMAdjPath=2",
      "SystemCorrection=0", "OffsetType=1", "ReverseSweep=1", "FOMOffset[0]=-1000000000", "FOMAdjPorts[0]=1",
      "FOMMultiplier[1]=2.5", "FOMDivider[1]=3", "FOMAdjPorts[1]=0", "VoltRange[1]=0"};
  EXPECT_EQ(raw, want);

  TScanRange back;
  back.Raw().Load(store, kSection);
  TFastIni again;
  back.Raw().Save(again, kSection);
  // The second save is compared over the whole section, not just the filtered keys, so a saved
  // setting that Load loses or alters shows up.
  EXPECT_EQ(Lines(again), Lines(store));
  EXPECT_TRUE(back.Raw().FomAdjPorts[0]);
  EXPECT_FALSE(back.Raw().FomAdjPorts[1]);
  EXPECT_EQ(back.Raw().GetFomDivider(1), 3);
}

// Values that no setter would store load clamped or as their defaults; the receiver and IF
// switch corrections stay on whatever a file says.
TEST(RawRangeSettings, ImpossibleValuesLoadAsTheSettersWouldStoreThem) {
  // Each reader turns its field into a double, so ints, flags and doubles share one table. Some
  // rows go to the nearest limit (period 3 to 5, multiplier 1e9 to 1000), others to the default
  // (CalTrigSource 9 to 0, multiplier inf to 1). The last row stores port 1 off but reads port 0,
  // which must come on because one port stays selected.
  const struct {
    const char* line;
    double (*get)(const TScanRange&);
    double want;
  } cases[] = {
      {"AverageFactor=5000", [](const TScanRange& r) { return double(r.Raw().AveragingFactor); }, 999},
      {"AverageFactor=-1", [](const TScanRange& r) { return double(r.Raw().AveragingFactor); }, 1},
      {"CalTrigSource=9", [](const TScanRange& r) { return double(r.Raw().CalTrigSource); }, 0},
      {"TriggerMode=7", [](const TScanRange& r) { return double(r.Raw().TriggerMode); }, 2},
      {"TriggerMode=-1", [](const TScanRange& r) { return double(r.Raw().TriggerMode); }, 2},
      {"VoltRange[0]=5", [](const TScanRange& r) { return double(r.Raw().VoltRange[0]); }, 1},
      {"VoltRange[1]=-2", [](const TScanRange& r) { return double(r.Raw().VoltRange[1]); }, 0},
      {"FOMAdjPeriod=3", [](const TScanRange& r) { return double(r.Raw().FomAdjPeriod); }, 5},
      {"FOMAdjPeriod=20000", [](const TScanRange& r) { return double(r.Raw().FomAdjPeriod); }, 10000},
      {"FOMAdjPeriod=-7", [](const TScanRange& r) { return double(r.Raw().FomAdjPeriod); }, 0},
      {"FOMAdjValue=600000", [](const TScanRange& r) { return r.Raw().FomAdjValue; }, 500000},
      {"FOMAdjValue=nan", [](const TScanRange& r) { return r.Raw().FomAdjValue; }, 0},
      {"FOMAdjPath=-3", [](const TScanRange& r) { return double(r.Raw().FomAdjPath); }, 0},
      {"FOMAdjRcvSrcSelector=4", [](const TScanRange& r) { return double(r.Raw().FomAdjRcvSrcSelector); }, 1},
      {"FOMMultiplier[0]=1e9", [](const TScanRange& r) { return r.Raw().FomMultiplier[0]; }, 1000},
      {"FOMMultiplier[1]=inf", [](const TScanRange& r) { return r.Raw().FomMultiplier[1]; }, 1},
      {"FOMDivider[1]=0", [](const TScanRange& r) { return double(r.Raw().FomDivider[1]); }, 1},
      {"FOMDivider[0]=2147483647", [](const TScanRange& r) { return double(r.Raw().FomDivider[0]); }, 1000},
      {"FOMOffset[1]=12.6", [](const TScanRange& r) { return r.Raw().FomOffset[1]; }, 13},
      {"RcvCorrection=0", [](const TScanRange& r) { return double(r.Raw().RcvCorrection); }, 1},
      {"IfswCorrection=0", [](const TScanRange& r) { return double(r.Raw().IfswCorrection); }, 1},
      {"FOMAdjPorts[1]=0", [](const TScanRange& r) { return double(r.Raw().FomAdjPorts[0]); }, 1},
  };
  for (const auto& c : cases) {
    TFastIni store = StoreOf({c.line});
    TScanRange r;
    r.Raw().Load(store, kSection);
    EXPECT_EQ(c.get(r), c.want) << c.line;
  }
  // Port 0 stored on and port 1 off: port 0 is set first (both for a moment, so port 1
  // clears), then port 1 stays off.
  TFastIni store = StoreOf({"FOMAdjPorts[0]=1", "FOMAdjPorts[1]=0"});
  TScanRange r;
  r.Raw().Load(store, kSection);
  EXPECT_TRUE(r.Raw().FomAdjPorts[0]);
  EXPECT_FALSE(r.Raw().FomAdjPorts[1]);
}

TEST(RawRangeSettings, SettersClampAndReportOnlyChanges) {
  TScanRange r;
  std::vector<std::uint32_t> heard;
  r.Plan().OnStimulusChange = [&](TStimulusRange&, std::uint32_t f) { heard.push_back(f); };
  r.Raw().SetAveragingFactor(0);
  EXPECT_EQ(r.Raw().AveragingFactor, 1);
  r.Raw().SetAveragingFactor(5000);
  EXPECT_EQ(r.Raw().AveragingFactor, 999);
  // Drops the reports of the calls above; the four setters that follow must add none.
  heard.clear();
  r.Raw().SetAveragingFactor(999);
  r.Raw().SetFomAdjValue(0.4);  // rounds to the 0 it holds
  r.Raw().SetRcvCorrection(false);
  r.Raw().SetIfswCorrection(false);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(r.Raw().RcvCorrection && r.Raw().IfswCorrection);
  r.Raw().SetFomMultiplier(0, 5000);
  EXPECT_EQ(r.Raw().FomMultiplier[0], 1000);
  r.Raw().SetFomDivider(1, 0);
  EXPECT_EQ(r.Raw().FomDivider[1], 1);
  r.Raw().SetFomAdjValue(600000);
  EXPECT_EQ(r.Raw().FomAdjValue, 500000);
  // 0 passes as it is, while positive values are held between 5 and 10000: 3 becomes 5 and 20000
  // becomes 10000.
  for (auto [in, out] : {std::pair{3, 5}, {0, 0}, {20000, 10000}, {7, 7}}) {
    r.Raw().SetFomAdjPeriod(in);
    EXPECT_EQ(r.Raw().FomAdjPeriod, out) << in;
  }
  r.Raw().SetFomAdjPath(9);
  EXPECT_EQ(r.Raw().FomAdjPath, 2);
  // Values that are not numbers change nothing.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  r.Raw().SetFomMultiplier(0, nan);
  r.Raw().SetFomOffset(1, nan);
  r.Raw().SetFomAdjValue(nan);
  r.Raw().SetFomPortStart(0, nan);
  EXPECT_EQ(r.Raw().FomMultiplier[0], 1000);
  EXPECT_EQ(r.Raw().FomOffset[1], 0);
  EXPECT_EQ(r.Raw().FomAdjValue, 500000);
  // Offset mode off: mapping changes report a setting change and rebuild nothing.
  heard.clear();
  r.Raw().SetFomOffset(0, 5e6);
  ASSERT_EQ(heard.size(), 1u);
  // Equality, not a bit test: no other flag may accompany the setting change while the mode is
  // off.
  EXPECT_EQ(heard[0], std::uint32_t{kChangeSetting});
  r.Raw().SetFomState(true);
  heard.clear();
  r.Raw().SetFomOffset(0, 6e6);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0] & kChangePointList);
  for (auto bad : {-1, 2}) {
    EXPECT_THROW(r.Raw().SetFomOffset(bad, 1), EAbort);
    EXPECT_THROW(r.Raw().GetFomMultiplier(bad), EAbort);
    EXPECT_THROW(r.Raw().SetFomAdjPort(bad, true), EAbort);
  }
  // Case and trailing characters are ignored, and reading back gives the plain name. The shorter
  // SRC below is refused, since it does not contain the whole name.
  r.Raw().SetOffsetTypeText("srcrXYZ");
  EXPECT_EQ(r.Raw().OffsetType, kOffsetSrcR);
  EXPECT_EQ(r.Raw().GetOffsetTypeText(), "SRCR");
  r.Raw().SetOffsetTypeText("Port");
  EXPECT_EQ(r.Raw().OffsetType, kOffsetPort);
  // Caught by hand because the help context is checked as well; ADD_FAILURE covers the path where
  // nothing is thrown.
  try {
    r.Raw().SetOffsetTypeText("SRC");
    ADD_FAILURE();
  } catch (const EAbort& e) {
    EXPECT_EQ(e.HelpContext(), 224);
  }
  EXPECT_EQ(r.Raw().OffsetType, kOffsetPort);
}

// A port frequency is the stimulus times the multiplier plus the offset, the divider being left
// alone here. With multiplier 2 and offset -1e9, the range 1e9 to 2e9 maps to 1e9 to 3e9.
TEST(FrequencyOffset, PortFrequenciesAndTheirSettingByStartOrStop) {
  TScanRange r;
  r.Plan().SetStartFrequency(1e9);
  r.Plan().SetStopFrequency(2e9);
  r.Raw().SetFomMultiplier(0, 2);
  r.Raw().SetFomOffset(0, -1e9);
  EXPECT_DOUBLE_EQ(r.Raw().GetFomPortStart(0), 1e9);
  EXPECT_DOUBLE_EQ(r.Raw().GetFomPortStop(0), 3e9);
  // Moving the start keeps the stop; moving the stop keeps the start.
  r.Raw().SetFomPortStart(1, 2e9);
  EXPECT_DOUBLE_EQ(r.Raw().GetFomPortStart(1), 2e9);
  EXPECT_DOUBLE_EQ(r.Raw().GetFomPortStop(1), 2e9);
  EXPECT_DOUBLE_EQ(r.Raw().FomMultiplier[1], 0);
  r.Raw().SetFomPortStop(1, 5e9);
  EXPECT_DOUBLE_EQ(r.Raw().GetFomPortStart(1), 2e9);
  EXPECT_DOUBLE_EQ(r.Raw().GetFomPortStop(1), 5e9);
  EXPECT_DOUBLE_EQ(r.Raw().FomMultiplier[1], 3);
  // Zero span: only the offset moves.
  r.Plan().SetSweepType(kSweepPow);
  r.Raw().SetFomPortStart(1, 4e9);
  EXPECT_DOUBLE_EQ(r.Raw().FomMultiplier[1], 3);
  EXPECT_DOUBLE_EQ(r.Raw().GetFomPortStart(1), 4e9);
  // A port range beyond the analyzer's is cut and reported.
  const ModelLimits m = CurrentModelLimits();
  r.Plan().SetSweepType(kSweepLin);
  // Port 0 still multiplies by 2, so the largest frequency added to a positive product lies past
  // the limit. The getter returns the cut value, and the validity query tells that it was cut.
  r.Raw().SetFomOffset(0, m.maxFrequency);
  EXPECT_FALSE(r.Raw().IsFomPortStopValid(0));
  EXPECT_DOUBLE_EQ(r.Raw().GetFomPortStop(0), m.maxFrequency);
}

TEST(FrequencyOffset, AdjustmentValueGoesToTheSelectedPortOrSide) {
  TScanRange r;
  r.Raw().SetFomAdjValue(100);
  EXPECT_EQ(r.Raw().GetFomAdjValueFor(1), 0);  // adjustment off
  r.Raw().SetFomAdjEnable(true);
  EXPECT_EQ(r.Raw().GetFomAdjValueFor(0), 0);
  EXPECT_EQ(r.Raw().GetFomAdjValueFor(1), 100);
  r.Raw().SetFomAdjPort(0, true);  // selecting port 0 leaves only port 0
  EXPECT_TRUE(r.Raw().FomAdjPorts[0] && !r.Raw().FomAdjPorts[1]);
  r.Raw().SetFomAdjPort(0, false);  // deselecting the only one selects the other
  EXPECT_TRUE(!r.Raw().FomAdjPorts[0] && r.Raw().FomAdjPorts[1]);
  r.Raw().SetOffsetType(kOffsetSrcR);
  // With this offset type the index means a side, 0 for the source and 1 for the receiver, and the
  // selector decides instead of the port flags.
  EXPECT_EQ(r.Raw().GetFomAdjValueFor(0), 0);
  EXPECT_EQ(r.Raw().GetFomAdjValueFor(1), 100);  // selector 1: the receiver
  // GetFomAdjValueFor gave 100 with the mode off too: the mode counts here, in whether the
  // adjustment applies.
  EXPECT_FALSE(r.Raw().IsFomAdjApplicable());    // offset mode off
  r.Raw().SetFomState(true);
  EXPECT_TRUE(r.Raw().IsFomAdjApplicable());
}

// The adjustment is due once a period has passed since the last one, counted modulo 2^32:
// a tick below the period and the tick's wrap leave the period running.
TEST(FrequencyOffset, AdjustmentTimerCountsThePeriodAcrossTheTicksWrap) {
  struct Range : TScanRange {
    void RequestOffsetAdjust() override { ++due; }
    int due = 0;
  };
  // The period is 5 s, or 5000 ticks. From 0xFFFFF000 the tick wraps after 4096, so 0x388 (904) is
  // exactly 5000 later and due, while 0x100 (256) is only 4352 later and not due.
  const struct {
    std::uint32_t start, at;
    bool due;
  } cases[] = {
      {100, 100 + 4999, false}, {100, 100 + 5000, true},       {0xFFFFF000u, 0xFFFFF000u + 4999, false},
      {0xFFFFF000u, 0x00000388u, true}, {0xFFFFF000u, 0x00000100u, false}, {10, 20, false},
  };
  for (const auto& c : cases) {
    Range r;
    std::uint32_t now = c.start;
    // A clock the test moves by hand, as the lambda reads now by reference. It must be in place
    // before SetFomAdjPeriod, which takes the start tick from it.
    r.Raw().MillisecondTick = [&] { return now; };
    r.Raw().SetFomState(true);
    r.Raw().SetFomAdjEnable(true);
    r.Raw().SetFomAdjPeriod(5);  // restarts the period at the start tick
    now = c.at;
    // The elapsed time is checked when a sweep completes, so the clock has to be moved before this
    // call.
    r.Raw().SweepCompleted();
    EXPECT_EQ(r.due, c.due ? 1 : 0) << c.start << " " << c.at;
    if (c.due) {
      // A due adjustment also records the current tick as the time of the last one, from which the
      // next period counts.
      EXPECT_EQ(r.Raw().GetFomAdjTime(), c.at);
    }
  }
}

}  // namespace raw_settings_test
}  // namespace orbel
