// The band and peak limit tables on their own: defaults, the stimulus setters' snapping and
// window rules, the response setters' bounds and tolerance, what counts as a change, and the
// state keys with damaged stored values.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "foundation/settings/fast_ini.h"
#include "model/plan/model_limits.h"
#include "trace/limits/peak_limits.h"
#include "support/special_values.h"

namespace orbel {
namespace peak_limits_test {

using ::orbel::test::kNaN;
using ::orbel::test::kInf;
// The tests below save both tables into this one section, which works because their key names
// differ. A new key in either table must not reuse a name of the other.
const std::string kSection = "Channel1\\Trace1";

// A table with a counter on its change event.
template <class Table>
struct Counted {
  // The handler captures this object's address, so a Counted has to stay where it was built: a
  // copy that took the handler along would count into the original. It is attached once the table
  // is constructed, so counting starts from a default table.
  Counted() {
    table.OnChange = [this] { ++changes; };
  }
  Table table;
  int changes = 0;
};

// One stimulus window of either table, reached the same way.
struct Window {
  // The functions capture the tables of the loop that builds them by reference, so a Window must
  // not outlive those tables.
  std::function<void(double)> setStart, setStop;
  std::function<double()> start, stop;
  std::function<int()> changes;
};

// Later tests build on these starting values: their first expected windows and change counts hold
// only while a new table spans the model's frequency range and has a response window of 0 to 0.
TEST(PeakLimitTables, NewTablesHoldTheModelRangeAndTheNegativePeak) {
  const ModelLimits lim = CurrentModelLimits();
  const TBandLimit band;
  EXPECT_EQ(band.BandType(), kBandNegative);
  EXPECT_FALSE(band.TestsMaximum());
  EXPECT_EQ(band.BandStart(), lim.minFrequency);
  EXPECT_EQ(band.BandStop(), lim.maxFrequency);
  EXPECT_FALSE(band.ShowBandLines());
  EXPECT_FALSE(band.Failed());

  const TPeakLimits peak;
  EXPECT_EQ(peak.PeakLimitPolarity(), kPeakLimitNegative);
  EXPECT_FALSE(peak.TestsMaximum());
  EXPECT_EQ(peak.PeakLimitType(), kPeakLimitAll);
  EXPECT_EQ(peak.PeakLimitStimulusStart(), lim.minFrequency);
  EXPECT_EQ(peak.PeakLimitStimulusStop(), lim.maxFrequency);
  EXPECT_EQ(peak.PeakLimitResponseBegin(), 0);
  EXPECT_EQ(peak.PeakLimitResponseEnd(), 0);
  EXPECT_FALSE(peak.ShowPeakLimits());
  EXPECT_FALSE(peak.StimulusBelow() || peak.StimulusAbove() || peak.ResponseBelow() || peak.ResponseAbove());
}

TEST(PeakLimitTables, StimulusSettersSnapClampAndKeepStartBelowStop) {
  const ModelLimits lim = CurrentModelLimits();
  // Fatal, because the offsets below are written as fractions and small multiples of one step.
  // With a coarser step fmin + 7 would not be kept as it is, and rows would fail for a reason
  // unrelated to the setters.
  ASSERT_EQ(lim.frequencyStep, 1.0) << "the cases are written for a 1 Hz step";
  const double fmin = lim.minFrequency, fmax = lim.maxFrequency;
  // The flag picks the setter, but both ends are compared after the step, since moving one end can
  // drag the other. The change count is a running total, so a step that changes nothing repeats
  // the number before it.
  struct Step {
    bool start;
    double hz;
    double wantStart, wantStop;
    int changes;  // so far
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // In the first row 1e6 + 0.4 rounds to 1e6 and fires, 1e6 + 0.3 rounds to the value already held
  // and stays silent, and 1e6 + 0.6 rounds to 1e6 + 1 and fires again. Dragging the other end adds
  // no second event: a start of 3e6 over a stop of 2e6 moves both and takes the count from 1 to 2.
  // Infinities clamp as large numbers do, while NaN leaves the window alone.
  const Case cases[] = {
      {"snapped to the step, then within half a step: unchanged",
       {{true, 1e6 + 0.4, 1e6, fmax, 1}, {true, 1e6 + 0.3, 1e6, fmax, 1}, {true, 1e6 + 0.6, 1e6 + 1, fmax, 2}}},
      {"a start above the stop raises the stop",
       {{false, 2e6, fmin, 2e6, 1}, {true, 3e6, 3e6, 3e6, 2}}},
      {"a stop below the start lowers the start",
       {{true, 5e6, 5e6, fmax, 1}, {false, 4e6 - 0.2, 4e6, 4e6, 2}}},
      {"outside the model's range: clamped, without a change at the edge",
       {{false, 1e12, fmin, fmax, 0}, {true, -5, fmin, fmax, 0}, {true, fmin + 7, fmin + 7, fmax, 1},
        {true, -kInf, fmin, fmax, 2}, {false, 1e6, fmin, 1e6, 3}, {false, kInf, fmin, fmax, 4}}},
      {"a value that is no number is ignored", {{true, kNaN, fmin, fmax, 0}, {false, kNaN, fmin, fmax, 0}}},
  };
  for (const Case& c : cases) {
    // New tables per case keep windows and counts from carrying over, while the steps inside a
    // case build on each other.
    Counted<TBandLimit> band;
    Counted<TPeakLimits> peak;
    // Both tables run through the same steps, which holds their stimulus windows to one set of
    // rules. Changing the snapping or clamping in one table alone fails here.
    const Window windows[] = {
        {[&](double x) { band.table.SetBandStart(x); }, [&](double x) { band.table.SetBandStop(x); },
         [&] { return band.table.BandStart(); }, [&] { return band.table.BandStop(); }, [&] { return band.changes; }},
        {[&](double x) { peak.table.SetStimulusStart(x); }, [&](double x) { peak.table.SetStimulusStop(x); },
         [&] { return peak.table.PeakLimitStimulusStart(); }, [&] { return peak.table.PeakLimitStimulusStop(); },
         [&] { return peak.changes; }},
    };
    for (const Window& w : windows) {
      for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        (s.start ? w.setStart : w.setStop)(s.hz);
        EXPECT_EQ(w.start(), s.wantStart) << c.what << ", step " << i;
        EXPECT_EQ(w.stop(), s.wantStop) << c.what << ", step " << i;
        EXPECT_EQ(w.changes(), s.changes) << c.what << ", step " << i;
      }
    }
  }
}

TEST(PeakLimitTables, ResponseSettersBoundTheWindowAndIgnoreTinySteps) {
  struct Step {
    bool begin;
    double value;
    double wantBegin, wantEnd;
    int changes;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // A new value is compared with the stored one, not with the last one offered. At 1e15 the
  // tolerance is 1e15 * 1e-12 = 1000, so + 900 is dropped and + 1100 is measured from 1e15 and
  // accepted; had + 900 been stored, the remaining 200 would have been dropped. At -1 the
  // tolerance is 1e-12, which lies between the offsets 5e-13 and 3e-12.
  const Case cases[] = {
      {"a begin above the end raises the end", {{true, 5, 5, 5, 1}}},
      {"below -1e18: clamped, and the begin follows the end down", {{false, -2e18, -1e18, -1e18, 1}}},
      {"above 1e18 and infinite: clamped", {{false, kInf, 0, 1e18, 1}, {true, 3e18, 1e18, 1e18, 2}}},
      {"within 1e-12 of the smaller magnitude: unchanged",
       {{true, -1, -1, 0, 1}, {true, -1 - 5e-13, -1, 0, 1}, {true, -1 - 3e-12, -1 - 3e-12, 0, 2}}},
      {"near zero the tolerance is 1e-12 absolute",
       {{false, 8e-13, 0, 0, 0}, {false, 2e-12, 0, 2e-12, 1}, {false, 2.5e-12, 0, 2e-12, 1}}},
      {"large values keep the relative tolerance",
       {{false, 1e15, 0, 1e15, 1}, {false, 1e15 + 900, 0, 1e15, 1}, {false, 1e15 + 1100, 0, 1e15 + 1100, 2}}},
      {"a value that is no number is ignored", {{true, kNaN, 0, 0, 0}, {false, kNaN, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    Counted<TPeakLimits> peak;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      if (s.begin) peak.table.SetResponseBegin(s.value);
      else peak.table.SetResponseEnd(s.value);
      // The comparison is exact on purpose: an accepted value is stored without rounding, as -1 -
      // 3e-12 shows, and a dropped one leaves the earlier number untouched.
      EXPECT_EQ(peak.table.PeakLimitResponseBegin(), s.wantBegin) << c.what << ", step " << i;
      EXPECT_EQ(peak.table.PeakLimitResponseEnd(), s.wantEnd) << c.what << ", step " << i;
      EXPECT_EQ(peak.changes, s.changes) << c.what << ", step " << i;
    }
  }
}

TEST(PeakLimitTables, CodesAndSwitchesChangeOnlyWhenDifferent) {
  Counted<TBandLimit> band;
  // Setting what a new table already holds must not fire, so these two calls also confirm the
  // defaults.
  band.table.SetBandType(kBandNegative);
  band.table.SetShowBandLines(false);
  EXPECT_EQ(band.changes, 0);
  band.table.SetBandType(kBandPositive);
  EXPECT_TRUE(band.table.TestsMaximum());
  band.table.SetBandType(7);  // stored as given; tested as the minimum, as the soft key shows it
  EXPECT_EQ(band.table.BandType(), 7);
  EXPECT_FALSE(band.table.TestsMaximum());
  band.table.SetShowBandLines(true);
  // One event each for the positive type, the code 7 and the switch.
  EXPECT_EQ(band.changes, 3);

  Counted<TPeakLimits> peak;
  peak.table.SetPolarity(kPeakLimitNegative);
  peak.table.SetLimitType(kPeakLimitAll);
  peak.table.SetShowPeakLimits(false);
  EXPECT_EQ(peak.changes, 0);
  peak.table.SetPolarity(kPeakLimitPositive);
  EXPECT_TRUE(peak.table.TestsMaximum());
  // An odd code is a change like any other, and here too it selects the minimum instead of being
  // refused.
  peak.table.SetPolarity(-3);
  EXPECT_FALSE(peak.table.TestsMaximum());
  peak.table.SetLimitType(5);
  EXPECT_EQ(peak.table.PeakLimitType(), 5);
  peak.table.SetShowPeakLimits(true);
  EXPECT_EQ(peak.changes, 4);
}

// Which extremes fail, judged on their own: frequency (none off frequency axes) and value.
TEST(PeakLimitTables, WhatFailsTheWindows) {
  // These windows stay fixed for the rows below; the type is the one setting that varies. Each
  // start is set before its stop, and both lie inside the range a new table spans, so neither call
  // drags the other end.
  TPeakLimits peak;
  peak.SetStimulusStart(1e9);
  peak.SetStimulusStop(2e9);
  peak.SetResponseBegin(-3);
  peak.SetResponseEnd(3);
  TBandLimit band;
  band.SetBandStart(1e9);
  band.SetBandStop(2e9);
  // The type applies to the peak table alone. The band table has no such setting, so its expected
  // result depends on the frequency and on whether the value is finite.
  struct Case {
    int type;
    std::optional<double> frequency;
    double value;
    bool peakFails, bandFails;
  };
  // With type response, 0.5e9 passes the peak table but fails the band, which still tests its
  // stimulus. A value that is not finite fails both tables whatever the type, even for the
  // stimulus type and for the band, which has no response window: a check that merely compared
  // against the edges would let NaN through.
  const Case cases[] = {
      {kPeakLimitAll, 1.5e9, 0, false, false},
      {kPeakLimitAll, 1e9, -3, false, false},  // the edges pass
      {kPeakLimitAll, 2e9, 3, false, false},
      {kPeakLimitAll, 2e9 + 1, 0, true, true},
      {kPeakLimitAll, 1.5e9, 3.01, true, false},
      {kPeakLimitStimulus, 1.5e9, 100, false, false},
      {kPeakLimitStimulus, 0.5e9, 0, true, true},
      {kPeakLimitResponse, 0.5e9, 0, false, true},
      {kPeakLimitResponse, 1.5e9, -4, true, false},
      {7, 0.5e9, 0, true, true},  // an unknown type tests both windows
      {7, 1.5e9, 4, true, false},
      {kPeakLimitAll, std::nullopt, 0, false, false},  // no stimulus test off frequency axes
      {kPeakLimitAll, std::nullopt, 4, true, false},
      {kPeakLimitStimulus, std::nullopt, 4, false, false},
      {kPeakLimitAll, 1.5e9, kNaN, true, true},
      {kPeakLimitStimulus, 1.5e9, kInf, true, true},
      {kPeakLimitResponse, std::nullopt, -kInf, true, true},
  };
  for (const Case& c : cases) {
    peak.SetLimitType(c.type);
    // An absent frequency prints as -1 in the message, a placeholder that none of the rows uses as
    // a real frequency.
    EXPECT_EQ(peak.Fails(c.frequency, c.value), c.peakFails)
        << "type " << c.type << " at " << c.frequency.value_or(-1) << " value " << c.value;
    EXPECT_EQ(band.Fails(c.frequency, c.value), c.bandFails)
        << "at " << c.frequency.value_or(-1) << " value " << c.value;
  }
}

TEST(PeakLimitTables, ViolationFlagsComeFromEachWindowWhateverTheType) {
  TPeakLimits peak;
  peak.SetStimulusStart(1e9);
  peak.SetStimulusStop(2e9);
  peak.SetResponseBegin(-3);
  peak.SetResponseEnd(3);
  peak.SetLimitType(kPeakLimitStimulus);
  struct Case {
    // Says whether a failed point is recorded before the update. The flags depend on that record
    // as well as on the extreme passed in.
    bool failed;
    std::optional<double> frequency;
    double value;
    bool below, above, responseBelow, responseAbove;
  };
  // The first and last rows pass the same extreme, 0.5e9 with value 5, and differ only in the
  // recorded failure, which decides whether flags appear. NaN is neither below nor above an edge,
  // so a failed NaN sets no flag.
  const Case cases[] = {
      {true, 0.5e9, 5, true, false, false, true},  // a stimulus-only failure still marks the response
      {true, 2.5e9, -5, false, true, true, false},
      {true, std::nullopt, -5, false, false, true, false},
      {true, 1.5e9, kNaN, false, false, false, false},
      {false, 0.5e9, 5, false, false, false, false},  // nothing failed: no flags
  };
  for (const Case& c : cases) {
    // The order matters: the failed points must be settled before UpdateFailState, which reads
    // that state. The table is reused between rows, so the update also has to take down flags that
    // the previous row raised, such as the stimulus-below flag of row one in row two.
    peak.ClearFailedPoints();
    if (c.failed) peak.AddFailedPoint(3);
    peak.UpdateFailState(c.frequency, c.value);
    EXPECT_EQ(peak.Failed(), c.failed);
    EXPECT_EQ(peak.StimulusBelow(), c.below) << c.value;
    EXPECT_EQ(peak.StimulusAbove(), c.above) << c.value;
    EXPECT_EQ(peak.ResponseBelow(), c.responseBelow) << c.value;
    EXPECT_EQ(peak.ResponseAbove(), c.responseAbove) << c.value;
  }
}

TEST(PeakLimitTables, DefaultsWriteNoKeyAndAMissingKeyRestoresTheDefault) {
  TFastIni store;
  TBandLimit band;
  TPeakLimits peak;
  band.Save(store, kSection);
  peak.Save(store, kSection);
  std::vector<std::string> lines;
  store.ReadSectionValues(kSection, lines);
  // The message is built only when the check fails, so front() is not called on an empty vector.
  EXPECT_TRUE(lines.empty()) << lines.front();

  // These tables are moved off their defaults first, because loading into new ones would pass even
  // if Load skipped missing keys.
  TBandLimit changedBand;
  changedBand.SetBandType(kBandPositive);
  changedBand.SetBandStart(2e9);
  changedBand.SetBandStop(3e9);
  changedBand.SetShowBandLines(true);
  TPeakLimits changedPeak;
  changedPeak.SetPolarity(kPeakLimitPositive);
  changedPeak.SetLimitType(kPeakLimitResponse);
  changedPeak.SetStimulusStart(2e9);
  changedPeak.SetStimulusStop(3e9);
  changedPeak.SetResponseBegin(-1);
  changedPeak.SetResponseEnd(2);
  changedPeak.SetShowPeakLimits(true);
  // The store is still empty here, so each value checked below has to come from the default and
  // not from what the table held before.
  changedBand.Load(store, kSection);
  changedPeak.Load(store, kSection);
  const ModelLimits lim = CurrentModelLimits();
  EXPECT_EQ(changedBand.BandType(), kBandNegative);
  EXPECT_EQ(changedBand.BandStart(), lim.minFrequency);
  EXPECT_EQ(changedBand.BandStop(), lim.maxFrequency);
  EXPECT_FALSE(changedBand.ShowBandLines());
  EXPECT_EQ(changedPeak.PeakLimitPolarity(), kPeakLimitNegative);
  EXPECT_EQ(changedPeak.PeakLimitType(), kPeakLimitAll);
  EXPECT_EQ(changedPeak.PeakLimitStimulusStart(), lim.minFrequency);
  EXPECT_EQ(changedPeak.PeakLimitStimulusStop(), lim.maxFrequency);
  EXPECT_EQ(changedPeak.PeakLimitResponseBegin(), 0);
  EXPECT_EQ(changedPeak.PeakLimitResponseEnd(), 0);
  EXPECT_FALSE(changedPeak.ShowPeakLimits());
}

TEST(PeakLimitTables, KeysRoundTripUnderTheirNames) {
  TBandLimit band;
  band.SetBandType(kBandPositive);
  // The stop is set first and lies below the default stop but above the default start, so the
  // start of 1.25e9 that follows fits under it without moving it.
  band.SetBandStop(4e9);
  band.SetBandStart(1.25e9);
  band.SetShowBandLines(true);
  TPeakLimits peak;
  peak.SetPolarity(kPeakLimitPositive);
  peak.SetLimitType(kPeakLimitStimulus);
  peak.SetStimulusStop(2e6);
  peak.SetStimulusStart(1e6);
  // From 0 to 0, an end of -10 pulls the begin down to -10 as well; the begin of -20.5 then widens
  // the window to its final form.
  peak.SetResponseEnd(-10);
  peak.SetResponseBegin(-20.5);
  peak.SetShowPeakLimits(true);
  TFastIni store;
  band.Save(store, kSection);
  peak.Save(store, kSection);
  // The number and switch fallbacks of 0 and false differ from what was saved, so a key that was
  // renamed or not written fails instead of matching by luck.
  EXPECT_EQ(store.ReadInteger(kSection, "BandType", -1), kBandPositive);
  EXPECT_EQ(store.ReadFloat(kSection, "BandStart", 0), 1.25e9);
  EXPECT_EQ(store.ReadFloat(kSection, "BandStop", 0), 4e9);
  EXPECT_TRUE(store.ReadBool(kSection, "ShowBandLines", false));
  EXPECT_EQ(store.ReadInteger(kSection, "PeakLimitPolarity", -1), kPeakLimitPositive);
  EXPECT_EQ(store.ReadInteger(kSection, "PeakLimitType", -1), kPeakLimitStimulus);
  EXPECT_EQ(store.ReadFloat(kSection, "PeakLimitStimulusStart", 0), 1e6);
  EXPECT_EQ(store.ReadFloat(kSection, "PeakLimitStimulusStop", 0), 2e6);
  EXPECT_EQ(store.ReadFloat(kSection, "PeakLimitResponseBegin", 0), -20.5);
  EXPECT_EQ(store.ReadFloat(kSection, "PeakLimitResponseEnd", 0), -10);
  EXPECT_TRUE(store.ReadBool(kSection, "ShowPeakLimits", false));

  Counted<TBandLimit> band2;
  Counted<TPeakLimits> peak2;
  band2.table.Load(store, kSection);
  peak2.table.Load(store, kSection);
  EXPECT_EQ(band2.table.BandType(), kBandPositive);
  EXPECT_EQ(band2.table.BandStart(), 1.25e9);
  EXPECT_EQ(band2.table.BandStop(), 4e9);
  EXPECT_TRUE(band2.table.ShowBandLines());
  EXPECT_EQ(band2.changes, 4);  // each key through its setter
  EXPECT_EQ(peak2.table.PeakLimitPolarity(), kPeakLimitPositive);
  EXPECT_EQ(peak2.table.PeakLimitType(), kPeakLimitStimulus);
  EXPECT_EQ(peak2.table.PeakLimitStimulusStart(), 1e6);
  EXPECT_EQ(peak2.table.PeakLimitStimulusStop(), 2e6);
  EXPECT_EQ(peak2.table.PeakLimitResponseBegin(), -20.5);
  EXPECT_EQ(peak2.table.PeakLimitResponseEnd(), -10);
  EXPECT_TRUE(peak2.table.ShowPeakLimits());
  // Seven keys, seven events: the values differ from the defaults, and neither response key
  // completes the window alone. A Load that wrote the fields directly would restore the values but
  // leave this count at 0.
  EXPECT_EQ(peak2.changes, 7);
}

TEST(PeakLimitTables, DamagedStoredValuesLoadWithinTheTablesRules) {
  const ModelLimits lim = CurrentModelLimits();
  struct Case {
    std::vector<std::pair<std::string, std::string>> keys;
    double bandStart, bandStop;
    int bandType;
    double responseBegin, responseEnd;
  };
  // The rows with crossed ends fix the loading order: start 5e9 is applied first, then stop 1e9
  // pulls it down, giving 1e9 for both, where the reverse order would give 5e9. Likewise 4 and -4
  // end as -4. Text is read as far as it forms a number, so "5dB" gives 5, while "abc", "x1" and
  // "-" fall back to the default.
  const Case cases[] = {
      {{{"BandStart", "abc"}, {"BandStop", "x1"}}, lim.minFrequency, lim.maxFrequency, kBandNegative, 0, 0},
      {{{"BandStart", "1e30"}}, lim.maxFrequency, lim.maxFrequency, kBandNegative, 0, 0},
      {{{"BandStart", "-1e30"}, {"BandStop", "2000000.4"}}, lim.minFrequency, 2e6, kBandNegative, 0, 0},
      {{{"BandStart", "5e9"}, {"BandStop", "1e9"}}, 1e9, 1e9, kBandNegative, 0, 0},  // start above stop
      {{{"BandStart", "nan"}, {"BandStop", "1e999"}}, lim.minFrequency, lim.maxFrequency, kBandNegative, 0, 0},
      {{{"BandType", "positive"}}, lim.minFrequency, lim.maxFrequency, kBandNegative, 0, 0},
      {{{"BandType", "12"}}, lim.minFrequency, lim.maxFrequency, 12, 0, 0},  // kept as saved
      {{{"PeakLimitResponseBegin", "-1e300"}, {"PeakLimitResponseEnd", "1e300"}},
       lim.minFrequency, lim.maxFrequency, kBandNegative, -1e18, 1e18},
      {{{"PeakLimitResponseBegin", "4"}, {"PeakLimitResponseEnd", "-4"}},
       lim.minFrequency, lim.maxFrequency, kBandNegative, -4, -4},
      {{{"PeakLimitResponseBegin", "-"}, {"PeakLimitResponseEnd", "5dB"}},
       lim.minFrequency, lim.maxFrequency, kBandNegative, 0, 5},
  };
  for (const Case& c : cases) {
    TFastIni store;
    // Written as raw text to get past the setters, which would have corrected the values before
    // they reached the store.
    for (const auto& [key, text] : c.keys) store.WriteString(kSection, key, text);
    TBandLimit band;
    TPeakLimits peak;
    band.Load(store, kSection);
    peak.Load(store, kSection);
    const std::string what = c.keys.front().first + "=" + c.keys.front().second;
    EXPECT_EQ(band.BandStart(), c.bandStart) << what;
    EXPECT_EQ(band.BandStop(), c.bandStop) << what;
    EXPECT_EQ(band.BandType(), c.bandType) << what;
    EXPECT_EQ(peak.PeakLimitResponseBegin(), c.responseBegin) << what;
    EXPECT_EQ(peak.PeakLimitResponseEnd(), c.responseEnd) << what;
  }
}

}  // namespace peak_limits_test
}  // namespace orbel
