// The ripple-limit table: its bands and readout settings, state keys and ".rlm" files, stored
// tables that are damaged, and the trace's ripple test with known answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/text/text_format.h"
#include "trace/limit_tables.h"
#include "model/scan_range.h"
#include "trace/limits/ripple_limit.h"
#include "trace/trace_fixture.h"
#include "trace/warning_beeps.h"
#include "support/special_values.h"

namespace orbel {
namespace ripple_limit_test {

using test::FillRipple;
using test::TraceFixture;

using ::orbel::test::kNaN;
using ::orbel::test::kInf;

// The size check is fatal so that the loop cannot index past the expected list, but it returns
// from this helper only and the calling test goes on. Stored maxima and minima are not compared;
// tests that care about them read them separately.
void ExpectBands(const TRippleLimit& ripple, const std::vector<RippleBand>& want) {
  ASSERT_EQ(ripple.BandCount(), static_cast<int>(want.size()));
  for (int i = 0; i < ripple.BandCount(); ++i) {
    SCOPED_TRACE(i);
    const RippleBand& b = ripple.Band(i);
    const RippleBand& w = want[static_cast<size_t>(i)];
    EXPECT_EQ(b.type, w.type);
    EXPECT_EQ(b.beginStimulus, w.beginStimulus);
    EXPECT_EQ(b.endStimulus, w.endStimulus);
    EXPECT_EQ(b.limit, w.limit);
  }
}

// Fields run type, begin, end, limit. The two bands differ in each field, so a mixed-up copy or a
// swapped order is noticed.
const std::vector<RippleBand> kTwo = {{kRippleBandOn, 1e9, 2e9, 0.5}, {kRippleBandOff, 3e9, 4e9, 1}};

TEST(RippleLimit, TwelveBandsAtMost) {
  test::CountedTable<TRippleLimit> t;
  for (int i = 0; i < 12; ++i) t.table.InsertBand(i);
  EXPECT_EQ(t.table.BandCount(), 12);
  EXPECT_EQ(t.events, 12);
  t.table.InsertBand(3);
  EXPECT_EQ(t.table.BandCount(), 12);
  EXPECT_EQ(t.events, 12) << "the 13th band changes nothing";
  // With twelve bands the last index is 11, so 12 is the first one outside and must neither delete
  // nor fire.
  t.table.DeleteBand(12);
  EXPECT_EQ(t.events, 12) << "an index outside the table";
  t.table.DeleteBand(0);
  EXPECT_EQ(t.table.BandCount(), 11);
  EXPECT_EQ(t.events, 13);
}

// A new band is a copy of the one at the given index, placed next to it. An index past the end,
// such as 9 with two bands, takes the last band and appends its copy, results included.
TEST(RippleLimit, InsertCopiesTheBandWithItsResults) {
  TRippleLimit ripple;
  FillRipple(ripple, kTwo);
  ripple.SetBandMax(1, 7);
  ripple.SetBandMin(1, -7);
  ripple.InsertBand(9);
  ExpectBands(ripple, {kTwo[0], kTwo[1], kTwo[1]});
  EXPECT_EQ(ripple.GetBandMax(2), 7);
  EXPECT_EQ(ripple.GetBandMin(2), -7);
  ripple.InsertBand(0);
  ExpectBands(ripple, {kTwo[0], kTwo[0], kTwo[1], kTwo[1]});
}

TEST(RippleLimit, SettersRoundOrderAndFireOncePerChange) {
  struct Case {
    const char* name;
    // A member pointer lets one set of rows drive the three setters, which share the signature of
    // index and value.
    void (TRippleLimit::*set)(int, double);
    double value;
    RippleBand want;  // starting from (ON, 2e9, 2e9, 1)
    int events;
  };
  // Rounding comes before the comparison with the stored value: 2.0000001e9 becomes 2e9 at six
  // significant digits and therefore fires nothing. The limit is compared as a magnitude for the
  // same reason, so -1 equals the stored 1. NaN and infinities are dropped here, not clamped.
  const Case cases[] = {
      {"begin to 6 digits", &TRippleLimit::SetStimulusBegin, 1.23456789e9, {kRippleBandOn, 1.23457e9, 2e9, 1}, 1},
      {"begin above the end raises it", &TRippleLimit::SetStimulusBegin, 3e9, {kRippleBandOn, 3e9, 3e9, 1}, 1},
      {"end below the begin lowers it", &TRippleLimit::SetStimulusEnd, 1e9, {kRippleBandOn, 1e9, 1e9, 1}, 1},
      {"the same after rounding", &TRippleLimit::SetStimulusEnd, 2.0000001e9, {kRippleBandOn, 2e9, 2e9, 1}, 0},
      {"a negative limit as its magnitude", &TRippleLimit::SetRippleLimit, -0.5, {kRippleBandOn, 2e9, 2e9, 0.5}, 1},
      {"the same magnitude", &TRippleLimit::SetRippleLimit, -1, {kRippleBandOn, 2e9, 2e9, 1}, 0},
      {"no number", &TRippleLimit::SetRippleLimit, kNaN, {kRippleBandOn, 2e9, 2e9, 1}, 0},
      {"no finite stimulus", &TRippleLimit::SetStimulusEnd, -kInf, {kRippleBandOn, 2e9, 2e9, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::CountedTable<TRippleLimit> t;
    FillRipple(t.table, {{kRippleBandOn, 2e9, 2e9, 1}});
    // Filling the table fires events of its own, so the count restarts before the setter under
    // test.
    t.events = 0;
    (t.table.*c.set)(0, c.value);
    ExpectBands(t.table, {c.want});
    EXPECT_EQ(t.events, c.events);
    (t.table.*c.set)(1, c.value);  // no such band
    EXPECT_EQ(t.events, c.events);
  }

  test::CountedTable<TRippleLimit> t;
  t.table.InsertBand(0);
  t.events = 0;
  t.table.SetBandMax(0, 3);  // the test's results: no event
  t.table.SetBandMin(0, 1);
  EXPECT_EQ(t.table.GetBandMax(0), 3);
  EXPECT_EQ(t.events, 0);
  // The bound is the fixed range 0 to 11 and not the number of bands: this table has one band, yet
  // 4 is stored as given, while 15 becomes 11 and -3 becomes 0.
  const std::pair<int, int> bands[] = {{15, 11}, {-3, 0}, {4, 4}};
  for (const auto& [band, stored] : bands) {
    t.table.SetShowBand(band);
    EXPECT_EQ(t.table.RLimShowBand, stored) << band;
  }
  t.table.SetShowBand(4);
  EXPECT_EQ(t.events, 3) << "one per stored change";
}

TEST(RippleLimit, TextsOfTypesAndReadouts) {
  TRippleLimit ripple;
  for (const auto& [type, text] : {std::pair<int, const char*>{0, "OFF"}, {1, "ON"}, {2, ""}, {-1, ""}}) {
    // The band is filled with the raw type code, so codes outside 0 and 1 reach the text lookup,
    // which answers them with an empty text.
    FillRipple(ripple, {{type, 0, 0, 0}});
    EXPECT_EQ(ripple.GetBandTypeText(0), text) << type;
  }
  // Case is ignored and longer words are accepted by how they begin, as with "Margin" and
  // "OFFSET". The list has to end with a text that gives 1, because the next loop expects that
  // value to survive the bad texts.
  const std::pair<const char*, int> texts[] = {{"abs", 1}, {"Margin", 2}, {"OFFSET", 0}, {"ABS", 1}};
  for (const auto& [text, value] : texts) {
    ripple.SetShowValueText(text);
    EXPECT_EQ(ripple.RLimShowValue, value) << text;
  }
  // "AB" is too short to match, and " ABS" shows that leading blanks are not skipped.
  for (const char* bad : {"X", "", "AB", " ABS"}) {
    try {
      ripple.SetShowValueText(bad);
      // Reached only if the setter did not throw.
      ADD_FAILURE() << bad;
    } catch (const EAbort& e) {
      EXPECT_EQ(e.HelpContext(), 220) << bad;
      EXPECT_STREQ(e.what(), "Parameter error");
    }
    EXPECT_EQ(ripple.RLimShowValue, 1) << "unchanged";
  }
  for (const auto& [value, text] : {std::pair<int, const char*>{0, "OFF"}, {1, "ABS"}, {2, "MAR"}, {5, ""}}) {
    // An unknown readout code such as 5 can be set, but it reads back as an empty text.
    ripple.SetShowValue(value);
    EXPECT_EQ(ripple.GetShowValueText(), text) << value;
  }
}

// ---- state keys and files

const std::string kSection = "Trace";

TEST(RippleLimit, StateKeysHoldOnlyWhatDiffersAndTheBandsAsWritten) {
  TRippleLimit ripple;
  TFastIni store;
  // A default table leaves not even the section behind, so an absent count stands for an empty
  // table; LoadTable reads it that way.
  ripple.Save(store, kSection);
  EXPECT_FALSE(store.SectionExists(kSection));

  ripple.SetShowValue(kRippleShowMargin);
  ripple.SetShowBand(3);
  ripple.SetShowLimit(true);
  FillRipple(ripple, {{kRippleBandOn, 1.5e9, 2.5e9, 0.25}});
  ripple.SetBandMax(0, 9);  // results are not saved
  ripple.Save(store, kSection);
  // The lines are compared as a list, so their order is part of the expectation, and so is the
  // plain form of the frequencies without an exponent. The maximum of 9 must not appear.
  EXPECT_EQ(test::SectionLines(store, kSection),
            (std::vector<std::string>{"RLimShowValue=2", "RLimShowBand=3", "RLimShow=1", "RLimCount=1", "RLimType[0]=1",
                                      "RLimStimulusBeg[0]=1500000000", "RLimStimulusEnd[0]=2500000000",
                                      "RLimValue[0]=0.25"}));
}

TEST(RippleLimit, TraceStateRoundTrip) {
  TraceFixture f(11);
  TRippleLimit& ripple = f.Trace().Limits().GetRippleLimit();
  FillRipple(ripple, {{kRippleBandOn, 1.1e9, 1.5e9, 0.5}, {kRippleBandOff, 1.2e9, 1.9e9, 2}});
  ripple.SetShowValue(kRippleShowAbsolute);
  ripple.SetShowBand(1);
  ripple.SetShowLimit(true);
  // The switch for the test is kept in the trace's settings and not in the table, so it is set and
  // checked apart from the bands.
  f.Trace().Limits().SetRippleLimitTest(true);
  TFastIni store;
  f.channel->Save(store, "Channel0", kSaveState);

  // A second fixture starts without these bands, so what it shows after loading came through the
  // store.
  TraceFixture g(11);
  g.channel->Load(store, "Channel0", kSaveState);
  const TRippleLimit& back = g.Trace().Limits().GetRippleLimit();
  ExpectBands(back, {{kRippleBandOn, 1.1e9, 1.5e9, 0.5}, {kRippleBandOff, 1.2e9, 1.9e9, 2}});
  EXPECT_EQ(back.RLimShowValue, kRippleShowAbsolute);
  EXPECT_EQ(back.RLimShowBand, 1);
  EXPECT_TRUE(back.RLimShow);
  EXPECT_TRUE(g.Trace().Settings().RippleLimitTest);
}

TEST(RippleLimit, LoadTableTakesTheStoredCountWithinBounds) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<RippleBand> want;
  };
  // Stored keys are laid over the bands already present. With count 1 and no band keys, the first
  // band keeps its values and the second is dropped. In the last row "x" leaves the begin at 1e9,
  // -2 is taken as 2, and the unknown type 9 is kept.
  const Case cases[] = {
      {"a missing count empties the table", {"RLimShow=1"}, {}},
      {"a negative count leaves the table", {"RLimCount=-5"}, kTwo},
      {"a huge count leaves the table", {"RLimCount=123456789", "RLimType[0]=0"}, kTwo},
      {"count 1 keeps the first band", {"RLimCount=1"}, {kTwo[0]}},
      {"unknown type and no numbers",
       {"RLimCount=2", "RLimType[1]=9", "RLimStimulusBeg[0]=x", "RLimValue[0]=-2"},
       {{kRippleBandOn, 1e9, 2e9, 2}, {9, 3e9, 4e9, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRippleLimit ripple;
    FillRipple(ripple, kTwo);
    TFastIni store;
    for (const std::string& l : c.lines) store.AddLine(kSection, l);
    ripple.LoadTable(store, kSection);
    ExpectBands(ripple, c.want);
  }

  // A stored table is not held to twelve bands; inserting is.
  TFastIni store;
  // Each limit equals its index, so the last band can be recognized by its value of 13.
  for (int i = 0; i < 14; ++i) store.WriteFloat(kSection, IndexedKey("RLimValue", i), i);
  store.WriteInteger(kSection, "RLimCount", 14);
  TRippleLimit ripple;
  ripple.LoadTable(store, kSection);
  ASSERT_EQ(ripple.BandCount(), 14);
  EXPECT_EQ(ripple.GetRippleLimit(13), 13);
  ripple.InsertBand(13);
  EXPECT_EQ(ripple.BandCount(), 14);
}

TEST(RippleLimit, FilesHoldTheBandsOnly) {
  TRippleLimit ripple;
  FillRipple(ripple, kTwo);
  ripple.SetShowLimit(true);
  ripple.SetShowValue(kRippleShowMargin);
  ripple.SaveToFile("flatness");
  // The name was given without an extension; the table adds ".rlm" and uses the limit folder.
  const std::filesystem::path path = test::LimitFolderFile("flatness.rlm");
  ASSERT_TRUE(std::filesystem::exists(path));
  const TFastIni file(path);
  EXPECT_EQ(file.ReadInteger("Ripple Limit Data", "RLimCount", 0), 2);
  EXPECT_FALSE(file.ValueExists("Ripple Limit Data", "RLimShow"));
  EXPECT_FALSE(file.ValueExists("Ripple Limit Data", "RLimShowValue"));

  TRippleLimit back;
  back.LoadFromFile("flatness");
  ExpectBands(back, kTwo);
  // The readout settings stay at their defaults because the file carries none, although the saved
  // table had them on.
  EXPECT_FALSE(back.RLimShow);
  EXPECT_EQ(back.RLimShowValue, kRippleShowOff);

  // A damaged count changes nothing; an empty table leaves no file; a missing file empties.
  std::ofstream(path, std::ios::trunc) << "[Ripple Limit Data]\r\nRLimCount=-1\r\nRLimValue[0]=5\r\n";
  // The stream above was a temporary and closed with its statement, so the text is on disk by now.
  // The full path is accepted as well as a bare name. With count -1 the stored value 5 is not
  // applied either.
  back.LoadFromFile(path.string());
  ExpectBands(back, kTwo);
  // Saving an empty table removes the file left by the earlier save, which sets up the
  // missing-file load that follows.
  TRippleLimit().SaveToFile("flatness");
  EXPECT_FALSE(std::filesystem::exists(path));
  back.LoadFromFile("flatness");
  EXPECT_TRUE(back.IsEmpty());
  // The table is empty at this point, so a name leading out of the folder is refused even when
  // there would be no bands to write.
  EXPECT_THROW(back.SaveToFile("../../../flatness"), EAbort);
}

// ---- the trace's ripple test

// Points every 0.5 GHz from 1 to 5 GHz.
const std::vector<double> kWavy = {0, 1, 3, 2, 5, 4, 4, 1, 0};

TEST(RippleLimit, TestMeasuresEachBandAndMarksThePointsOutsideItsWindow) {
  struct Case {
    const char* name;
    std::vector<RippleBand> bands;
    std::vector<std::pair<double, double>> extremes;  // max, min per band
    std::vector<int> failed;
  };
  // A band's window is centred between its extremes and is as wide as its limit. For 1 to 5 GHz
  // with limit 3 the extremes 5 and 0 give 2.5 +/- 1.5, so 1 to 4: the values 0, 5 and 0 at points
  // 0, 4 and 8 fail, while 1 and 4 lie on the edges and pass. In the last row the overlapping
  // bands are judged separately, their failures are joined, and type 5 counts as off.
  const Case cases[] = {
      {"a band that is off reports 0", {{kRippleBandOff, 1e9, 5e9, 0.1}}, {{0, 0}}, {}},
      {"a spread equal to the limit passes", {{kRippleBandOn, 1e9, 5e9, 5}}, {{5, 0}}, {}},
      {"the sweep's first and last points", {{kRippleBandOn, 1e9, 5e9, 3}}, {{5, 0}}, {0, 4, 8}},
      {"inside the sweep", {{kRippleBandOn, 2e9, 3e9, 1}}, {{5, 2}}, {3, 4}},
      {"beyond the sweep reports nothing", {{kRippleBandOn, 6e9, 7e9, 0}}, {{0, 0}}, {}},
      {"between two points reports nothing", {{kRippleBandOn, 1.1e9, 1.4e9, 0}}, {{0, 0}}, {}},
      {"band after band",
       {{kRippleBandOn, 1e9, 2e9, 1}, {kRippleBandOn, 3.5e9, 5e9, 10}, {kRippleBandOn, 4e9, 5e9, 2}, {5, 1e9, 5e9, 0}},
       {{3, 0}, {4, 0}, {4, 0}, {0, 0}},
       {0, 2, 6, 8}},
  };
  TraceFixture f(9, 1e9, 5e9);
  TTrace& t = f.RealValues(kWavy);
  // Switched on before the bands are filled, so that filling the table runs the test; no call
  // below starts it directly.
  t.Limits().SetRippleLimitTest(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRippleLimit& ripple = t.Limits().GetRippleLimit();
    FillRipple(ripple, c.bands);
    for (int i = 0; i < ripple.BandCount(); ++i) {
      EXPECT_EQ(ripple.GetBandMax(i), c.extremes[static_cast<size_t>(i)].first) << i;
      EXPECT_EQ(ripple.GetBandMin(i), c.extremes[static_cast<size_t>(i)].second) << i;
    }
    EXPECT_EQ(ripple.FailedPoints(), c.failed);
    EXPECT_EQ(ripple.Failed(), !c.failed.empty());
    EXPECT_EQ(f.channel->Trace(0).RippleLimitFailed(), !c.failed.empty());
  }
}

TEST(RippleLimit, ValuesThatAreNoNumberFailAndLeaveTheExtremes) {
  TraceFixture f(9, 1e9, 5e9);
  TTrace& t = f.RealValues({kNaN, 1, 3, kInf, 2, kNaN, kNaN, 0, 0});
  t.Limits().SetRippleLimitTest(true);
  // The first band covers points 0 to 4 and takes its extremes from 1, 3 and 2, giving a window of
  // -0.5 to 4.5. Points 0 and 3 fail for not being finite. The second band covers points 5 and 6,
  // both NaN.
  FillRipple(t.Limits().GetRippleLimit(), {{kRippleBandOn, 1e9, 3e9, 5}, {kRippleBandOn, 3.5e9, 4e9, 5}});
  EXPECT_EQ(t.Limits().GetRippleLimit().GetBandMax(0), 3);
  EXPECT_EQ(t.Limits().GetRippleLimit().GetBandMin(0), 1);
  EXPECT_EQ(t.Limits().GetRippleLimit().GetBandMax(1), 0) << "a band of no numbers";
  EXPECT_EQ(t.Limits().GetRippleLimit().GetBandMin(1), 0);
  EXPECT_EQ(t.Limits().GetRippleLimit().FailedPoints(), (std::vector<int>{0, 3, 5, 6}));
  EXPECT_TRUE(t.RippleLimitFailed());
}

TEST(RippleLimit, ChangesRerunTheTestAndTurningToFailBeepsOnce) {
  test::WarningBeeps beeps;
  TraceFixture f(9, 1e9, 5e9);
  TTrace& t = f.RealValues(kWavy);
  FillRipple(t.Limits().GetRippleLimit(), {{kRippleBandOn, 1e9, 5e9, 6}});
  t.Limits().SetRippleLimitTest(true);
  EXPECT_FALSE(t.RippleLimitFailed());
  // Taken after the setup, so the check below counts the notifications of a single limit change.
  const int changed = f.window.changed;
  t.Limits().GetRippleLimit().SetRippleLimit(0, 4);
  EXPECT_EQ(f.window.changed, changed + 1);
  EXPECT_EQ(t.Limits().GetRippleLimit().FailedPoints(), (std::vector<int>{0, 4, 8}));  // window 0.5 .. 4.5
  EXPECT_EQ(beeps.Count(), 1u);
  // The narrower window keeps the trace failing. The beep marks the turn from pass to fail, so a
  // rerun that fails again stays silent.
  t.Limits().GetRippleLimit().SetRippleLimit(0, 3);
  EXPECT_TRUE(t.RippleLimitFailed());
  EXPECT_EQ(beeps.Count(), 1u);
  t.Limits().GetRippleLimit().SetStimulusBegin(0, 2e9);  // now 3 2 5 4 4 1 0: still failing
  EXPECT_EQ(beeps.Count(), 1u);
  // Limit 5 equals the spread of 5 - 0, so the trace passes. Without this pass in between, the
  // next failure would not beep.
  t.Limits().GetRippleLimit().SetRippleLimit(0, 5);
  EXPECT_FALSE(t.RippleLimitFailed());
  t.Limits().GetRippleLimit().SetRippleLimit(0, 1);
  EXPECT_EQ(beeps.Count(), 2u);
}

}  // namespace ripple_limit_test
}  // namespace orbel
