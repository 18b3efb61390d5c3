// The sweep plan and the raw range in state sections, and the segment table in segment files:
// what is written, what reads back, and how impossible values load.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "model/scan_range.h"
#include "section_store.h"
#include "support/temp_dir.h"

namespace orbel {
namespace sweep_plan_settings_test {

const char* kSection = "Channel1";

std::vector<std::string> Lines(const TFastIni& store, const std::string& section) {
  return test::SectionLines(store, section);
}

TFastIni StoreOf(const std::vector<std::string>& lines) { return test::StoreOfSection(kSection, lines); }

void MakeSegments(TScanRange& r) {
  r.Plan().BeginUpdate();
  r.Plan().SetSweepType(kSweepSegm);
  r.Plan().SetSegmentPoints(0, 11);
  r.Plan().SetSegmentStart(0, 1e9);
  r.Plan().SetSegmentStop(0, 2e9);
  r.Plan().InsertSegment(0);
  r.Plan().SetSegmentPoints(1, 1);
  r.Plan().SetSegmentStart(1, 2.5e9);
  r.Plan().SetSegmentIFBW(1, 1000);
  r.Plan().InsertSegment(1);
  r.Plan().SetSegmentPoints(2, 21);
  r.Plan().SetSegmentStop(2, 4e9);
  r.Plan().SetSegmentPower(2, -12.5);
  r.Plan().SetSegmentDelay(2, 1e-6);
  r.Plan().SetListIFBW(true);
  r.Plan().SetListPower(true);
  r.Plan().EndUpdate();
}

bool SameTable(const TStimulusRange& a, const TStimulusRange& b) {
  if (a.GetSegmentCount() != b.GetSegmentCount()) return false;
  for (int i = 0; i < a.GetSegmentCount(); ++i)
    if (!(a.Segment(i) == b.Segment(i))) return false;
  return a.ListPower == b.ListPower && a.ListIFBW == b.ListIFBW && a.ListDelay == b.ListDelay;
}

TEST(SweepPlanSettings, DefaultPlanWritesNothingAndEmptySectionRestoresDefaults) {
  TScanRange plain;
  TFastIni store;
  plain.Raw().Save(store, kSection);
  EXPECT_FALSE(store.SectionExists(kSection));

  TScanRange r;
  MakeSegments(r);
  r.Plan().SetPortCouple(false);
  r.Plan().SetPortPower(1, -7);
  r.Raw().SetAveragingFactor(3);
  r.Raw().SetTriggerMode(0);
  r.Raw().Load(store, kSection);
  TFastIni again;
  r.Raw().Save(again, kSection);
  EXPECT_TRUE(Lines(again, kSection).empty());
  EXPECT_EQ(r.Plan().SweepType, kSweepLin);
  EXPECT_TRUE(r.Plan().IsDefaultSegmentTable());
  EXPECT_EQ(r.Plan().Count(), 201);
}

TEST(SweepPlanSettings, PlanAndSegmentsRoundTrip) {
  TScanRange r;
  MakeSegments(r);
  r.Plan().SetPortCouple(false);
  r.Plan().SetPortPower(1, -7);
  r.Plan().SetPowerSlopeEnable(true);
  r.Plan().SetPowerSlope(0.4);
  r.Plan().SetIFBW(3000);
  r.Raw().SetAveragingEnabled(true);
  r.Raw().SetFomState(true);
  TFastIni store;
  r.Raw().Save(store, kSection);
  // The segment keys follow the plan keys, each row's keys carrying its index.
  const auto lines = Lines(store, kSection);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SegmentCount=3"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SegmentIFBW[1]=1000"), lines.end());

  TScanRange back;
  back.Raw().Load(store, kSection);
  EXPECT_TRUE(SameTable(r.Plan(), back.Plan()));
  EXPECT_EQ(back.Plan().Count(), 33);
  EXPECT_EQ(back.Plan().FixedPower[1], -7);
  EXPECT_FALSE(back.Plan().PortCouple);
  EXPECT_EQ(back.Plan().PowerSlope, 0.4);
  EXPECT_EQ(back.Plan().IFBW, 3000);
  EXPECT_TRUE(back.Raw().AveragingEnabled && back.Raw().FomState);
  EXPECT_EQ(back.Plan().GetSegmentPower(0), CurrentModelLimits().defaultPower);  // key not written
}

// Keys that are not in range or not numbers load through their setters: clamped, rounded
// or read as the default, never stored as they stand.
TEST(SweepPlanSettings, ImpossibleValuesLoadClampedOrAsDefaults) {
  const ModelLimits m = CurrentModelLimits();
  struct Case {
    const char* line;
    double (*get)(const TScanRange&);
    double want;
  } cases[] = {
      {"Points=-5", [](const TScanRange& r) { return double(r.Plan().Points); }, 2},
      {"Points=1000000000", [](const TScanRange& r) { return double(r.Plan().Points); }, double(m.maxPoints)},
      {"Points=many", [](const TScanRange& r) { return double(r.Plan().Points); }, 201},
      {"SweepType=9", [](const TScanRange& r) { return double(r.Plan().SweepType); }, kSweepLin},
      {"FrequencyStart=1e30", [](const TScanRange& r) { return r.Plan().FrequencyStop; }, m.maxFrequency},
      {"FrequencyStart=1e999", [](const TScanRange& r) { return r.Plan().FrequencyStart; }, m.minFrequency},
      {"FrequencyStop=nan", [](const TScanRange& r) { return r.Plan().FrequencyStop; }, m.maxFrequency},
      {"IFBW=-3", [](const TScanRange& r) { return r.Plan().IFBW; }, m.minIFBW},
      {"Delay=1e9", [](const TScanRange& r) { return r.Plan().Delay; }, m.maxPointDelay},
      {"PowerSlope=9", [](const TScanRange& r) { return r.Plan().PowerSlope; }, 2},
      {"AverageFactor=0", [](const TScanRange& r) { return double(r.Raw().AveragingFactor); }, 1},
      {"OffsetType=5", [](const TScanRange& r) { return double(r.Raw().OffsetType); }, 0},
      {"FixedPower=-10\r", [](const TScanRange& r) { return r.Plan().FixedPower[1]; }, -10},
  };
  for (const Case& c : cases) {
    TFastIni store = StoreOf({"PortCouple=0", c.line});
    TScanRange r;
    r.Raw().Load(store, kSection);
    EXPECT_EQ(c.get(r), c.want) << c.line;
  }
}

TEST(SegmentFile, RoundTripDefaultTableAndOtherFiles) {
  TScanRange r;
  MakeSegments(r);
  r.Plan().SaveSegmentFile("three");
  const std::string path = GetDataFolder(DataFolder::Segment, false) + "three.seg";
  ASSERT_TRUE(std::filesystem::exists(path));
  TFastIni file(path);
  EXPECT_EQ(file.ReadInteger("Segment Sweep Data", "SegmentCount", 0), 3);

  TScanRange back;
  back.Plan().LoadSegmentFile("three");
  EXPECT_TRUE(SameTable(r.Plan(), back.Plan()));

  // The default table keeps a file of its own, without a row count, and loads as default.
  TScanRange plain;
  plain.Plan().SaveSegmentFile("plain.seg");
  EXPECT_FALSE(TFastIni(GetDataFolder(DataFolder::Segment, false) + "plain.seg")
                   .ValueExists("Segment Sweep Data", "SegmentCount"));
  back.Plan().LoadSegmentFile("plain");
  EXPECT_TRUE(back.Plan().IsDefaultSegmentTable());

  // A missing file loads the default table; a file of another kind changes nothing; a name
  // that leaves the data root is refused.
  back.Plan().LoadSegmentFile("three");
  back.Plan().LoadSegmentFile("missing");
  EXPECT_TRUE(back.Plan().IsDefaultSegmentTable());
  back.Plan().LoadSegmentFile("three");
  test::writeFile(GetDataFolder(DataFolder::Segment, false) + "state.seg", "[Channel1]\r\nPoints=3\r\n");
  EXPECT_THROW(back.Plan().LoadSegmentFile("state"), EAbort);
  EXPECT_TRUE(SameTable(r.Plan(), back.Plan()));
  for (const char* name : {"../../../../outside", "/etc/hostname"}) {
    try {
      back.Plan().LoadSegmentFile(name);
      ADD_FAILURE() << name;
    } catch (const EAbort& e) {
      EXPECT_EQ(e.HelpContext(), 257) << name;
    }
    EXPECT_THROW(r.Plan().SaveSegmentFile(name), EAbort) << name;
  }
  EXPECT_TRUE(SameTable(r.Plan(), back.Plan()));
}

// A ".seg" file whose rows hold their optional columns at and away from their defaults, with
// many digits, as an earlier build of this program wrote it (tests/model/fixtures/
// segment_table.seg): the same table saves the same bytes, and the file loads onto another
// table and saves back byte for byte. ORBEL_WRITE_TABLE_FIXTURES=<folder> writes it anew.
TEST(SegmentFile, FixtureByteForByte) {
  const std::string fixture = std::string(ORBEL_SOURCE_DIR) + "/tests/model/fixtures/segment_table.seg";
  const std::string path = GetDataFolder(DataFolder::Segment, true) + "fixture.seg";
  TScanRange r;
  MakeSegments(r);
  r.Plan().BeginUpdate();
  r.Plan().InsertSegment(2);
  r.Plan().SetSegmentPoints(3, 7);
  r.Plan().SetSegmentStart(3, 4.123456789123e9);
  r.Plan().SetSegmentStop(3, 5.5e9);
  r.Plan().SetSegmentIFBW(3, 12345.678);
  r.Plan().SetSegmentDelay(3, 0.1 + 0.2);
  r.Plan().SetSegmentPower(3, CurrentModelLimits().defaultPower);
  r.Plan().SetListDelay(true);
  r.Plan().EndUpdate();
  r.Plan().SaveSegmentFile("fixture");
  const std::string saved = test::readFile(path);
  if (const char* out = std::getenv("ORBEL_WRITE_TABLE_FIXTURES")) test::writeFile(std::string(out) + "/segment_table.seg", saved);
  const std::string stored = test::readFile(fixture);
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(saved, stored);

  TScanRange back;
  MakeSegments(back);
  test::writeFile(path, stored);
  back.Plan().LoadSegmentFile("fixture");
  back.Plan().SaveSegmentFile("fixture");
  EXPECT_EQ(test::readFile(path), stored);
}

// Rows with impossible values load ordered, clamped and within the model's points; a huge
// row count ends where the points run out.
TEST(SegmentFile, ImpossibleRowsLoadInsideTheInvariants) {
  const ModelLimits m = CurrentModelLimits();
  const std::string section = "Segment Sweep Data";
  auto load = [&](const std::vector<std::string>& lines) {
    TFastIni store;
    std::vector<std::string> text{"[" + section + "]"};
    text.insert(text.end(), lines.begin(), lines.end());
    store.Parse(text);
    auto r = std::make_unique<TScanRange>();
    r->Plan().LoadSegments(store, section);
    return r;
  };
  auto r = load({"SegmentCount=3", "SegmentPoints[0]=-4", "SegmentStart[0]=5e9", "SegmentStop[0]=1e9",
                 "SegmentPoints[1]=x", "SegmentStart[1]=-1e12", "SegmentStop[1]=nan", "SegmentIFBW[1]=1e12",
                 "SegmentDelay[1]=-1", "SegmentPoints[2]=2147483647", "SegmentStart[2]=1e99",
                 "SegmentPower[2]=400"});
  ASSERT_EQ(r->Plan().GetSegmentCount(), 3);
  EXPECT_LE(r->Plan().GetSegmentPointTotal(), m.maxPoints);
  for (int i = 0; i < r->Plan().GetSegmentCount(); ++i) {
    EXPECT_GE(r->Plan().GetSegmentPoints(i), 1);
    EXPECT_LE(r->Plan().GetSegmentStart(i), r->Plan().GetSegmentStop(i)) << i;
    EXPECT_GE(r->Plan().GetSegmentStart(i), r->Plan().GetSegmentLowerLimit(i)) << i;
    EXPECT_LE(r->Plan().GetSegmentStop(i), r->Plan().GetSegmentUpperLimit(i)) << i;
    EXPECT_GE(r->Plan().GetSegmentDelay(i), 0);
    EXPECT_LE(r->Plan().GetSegmentIFBW(i), m.maxIFBW);
    EXPECT_LE(r->Plan().GetSegmentPower(i), r->Plan().GetPowerMax());
  }
  EXPECT_EQ(r->Plan().GetSegmentPoints(0), 1);
  EXPECT_EQ(r->Plan().GetSegmentPoints(2), m.maxPoints - r->Plan().GetSegmentPoints(0) - r->Plan().GetSegmentPoints(1));

  // Far more rows than points: reading stops at the first row for which no point is left.
  r = load({"SegmentCount=2147483647", "SegmentPoints[0]=1", "SegmentPoints[1]=1"});
  EXPECT_EQ(r->Plan().GetSegmentPointTotal(), m.maxPoints);
  r = load({"SegmentCount=-3"});
  EXPECT_TRUE(r->Plan().IsDefaultSegmentTable());
}

// Rows the section names no key of read as if every key were absent (the copied row and the
// defaults); a row after them still reads its own keys, a key as written counts only (an index
// with a leading zero is another key) and the last line of a key wins.
TEST(SegmentFile, RowsBetweenListedRowsReadAsAbsentKeys) {
  const ModelLimits m = CurrentModelLimits();
  const std::string section = "Segment Sweep Data";
  TFastIni store = test::StoreOfSection(section, {"SegmentCount=4", "SegmentPoints[0]=3", "SegmentStart[0]=1e9",
                                                  "SegmentStop[0]=2e9", "SegmentPower[0]=-3", "SegmentStart[03]=9e9",
                                                  "SegmentPower[3]=-7", "SegmentStop[3]=3e9", "SegmentPower[3]=-5"});
  TScanRange r;
  r.Plan().LoadSegments(store, section);
  ASSERT_EQ(r.Plan().GetSegmentCount(), 4);
  for (int i : {1, 2}) {
    EXPECT_EQ(r.Plan().GetSegmentPoints(i), 3) << i;
    EXPECT_EQ(r.Plan().GetSegmentStart(i), 2e9) << i;
    EXPECT_EQ(r.Plan().GetSegmentStop(i), 2e9) << i;
    EXPECT_EQ(r.Plan().GetSegmentPower(i), m.defaultPower) << i;
  }
  EXPECT_EQ(r.Plan().GetSegmentPoints(3), 3);
  EXPECT_EQ(r.Plan().GetSegmentStart(3), 2e9);
  EXPECT_EQ(r.Plan().GetSegmentStop(3), 3e9);
  EXPECT_EQ(r.Plan().GetSegmentPower(3), -5);
  EXPECT_EQ(r.Plan().GetSegmentPointTotal(), 12);
}

// A count of rows far beyond what the model holds loads as many two-point rows as fit, and
// the point list is rebuilt from them in one pass: from a segment file and from the key in a
// range's state section alike.
TEST(SegmentFile, AHugeRowCountLoadsTheRowsThatFit) {
  test::TempDir dir;
  const std::string file = test::writeFile(dir / "huge.seg", "[Segment Sweep Data]\r\nSegmentCount=200000\r\n");
  const ModelLimits m = CurrentModelLimits();
  for (const bool fromState : {false, true}) {
    TScanRange r;
    r.Plan().SetSweepType(kSweepSegm);
    if (fromState) {
      TFastIni store = StoreOf({"SweepType=2", "SegmentCount=200000"});
      r.Load(store, kSection, 0);
    } else {
      r.Plan().LoadSegmentsFromFile(file);
    }
    ASSERT_EQ(r.Plan().GetSegmentPointTotal(), m.maxPoints) << fromState;
    EXPECT_EQ(r.Plan().GetSegmentCount(), (m.maxPoints + 1) / 2);  // the last row takes the one point left
    ASSERT_EQ(r.Plan().Count(), r.Plan().GetSegmentPointTotal());
    EXPECT_EQ(r.Plan().GetPointFrequency(r.Plan().Count() - 1), m.minFrequency);
    for (int i = 0; i < r.Plan().Count(); i += 997) EXPECT_EQ(r.Plan().Point(i)->Stimulus, m.minFrequency) << i;
  }
}

// Points find their rows by index: first, inner and last points of rows of different sizes.
TEST(SegmentTable, PointsTakeTheirOwnRowsValues) {
  TScanRange r;
  r.Plan().BeginUpdate();
  r.Plan().SetSweepType(kSweepSegm);
  r.Plan().SetListIFBW(true);
  r.Plan().SetSegmentPoints(0, 3);
  r.Plan().SetSegmentStart(0, 1e9);
  r.Plan().SetSegmentStop(0, 2e9);
  r.Plan().SetSegmentIFBW(0, 100);
  r.Plan().InsertSegment(0);
  r.Plan().SetSegmentPoints(1, 1);
  r.Plan().SetSegmentStart(1, 2.5e9);
  r.Plan().SetSegmentIFBW(1, 200);
  r.Plan().InsertSegment(1);
  r.Plan().SetSegmentPoints(2, 2);
  r.Plan().SetSegmentStart(2, 3e9);
  r.Plan().SetSegmentStop(2, 4e9);
  r.Plan().SetSegmentIFBW(2, 300);
  r.Plan().EndUpdate();
  const std::vector<std::pair<double, double>> want{{1e9, 100}, {1.5e9, 100}, {2e9, 100}, {2.5e9, 200}, {3e9, 300}, {4e9, 300}};
  ASSERT_EQ(r.Plan().Count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(r.Plan().Point(i)->Stimulus, want[static_cast<size_t>(i)].first) << i;
    EXPECT_EQ(r.Plan().Point(i)->IFBW, want[static_cast<size_t>(i)].second) << i;
  }
  r.Plan().SetSegmentPoints(0, 2);  // the rows after it move one point down
  ASSERT_EQ(r.Plan().Count(), 5);
  EXPECT_EQ(r.Plan().Point(2)->Stimulus, 2.5e9);
  EXPECT_EQ(r.Plan().Point(2)->IFBW, 200);
  r.Plan().DeleteSegment(1);
  ASSERT_EQ(r.Plan().Count(), 4);
  EXPECT_EQ(r.Plan().Point(2)->IFBW, 300);
}

// Row indexes outside the table insert or delete nothing (the last row is a valid place to
// insert after; one past it is not).
TEST(SegmentTable, OutOfRangeRowsChangeNothing) {
  TScanRange r;
  MakeSegments(r);
  ASSERT_EQ(r.Plan().GetSegmentCount(), 3);
  TScanRange before;
  MakeSegments(before);
  for (int index : {-1, 3, 4, 1 << 30, -(1 << 30)}) {
    EXPECT_FALSE(r.Plan().InsertSegment(index)) << index;
    r.Plan().DeleteSegment(index);
    r.Plan().SetSegmentPoints(index, 5);
    r.Plan().SetSegmentStart(index, 1e9);
    r.Plan().SetSegmentStop(index, 2e9);
    r.Plan().SetSegmentCenter(index, 1.5e9);
    r.Plan().SetSegmentSpan(index, 1e6);
    r.Plan().SetSegmentPower(index, -5);
    r.Plan().SetSegmentIFBW(index, 100);
    r.Plan().SetSegmentDelay(index, 1e-3);
    EXPECT_TRUE(SameTable(r.Plan(), before.Plan())) << index;
    EXPECT_EQ(r.Plan().GetSegmentPointTotal(), before.Plan().GetSegmentPointTotal()) << index;
  }
  EXPECT_TRUE(r.Plan().InsertSegment(2));
  EXPECT_EQ(r.Plan().GetSegmentCount(), 4);
  EXPECT_EQ(r.Plan().Segment(3).start, r.Plan().Segment(2).stop);
}

}  // namespace sweep_plan_settings_test
}  // namespace orbel
