// The limit-line table: its row rules and setters, its state keys and ".lim" files, stored
// tables that are damaged, and the trace's limit test over it with the fail state and the beep.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "trace/limit_tables.h"
#include "model/scan_range.h"
#include "trace/limits/limit_line.h"
#include "trace/trace_fixture.h"
#include "trace/warning_beeps.h"
#include "support/special_values.h"

namespace orbel {
namespace {

using test::FillLimitLine;
using test::TraceFixture;

using ::orbel::test::kNaN;
using ::orbel::test::kInf;

// Tests the limit-line table at three levels: its own editing rules, its storage in state sections
// and files, and the limit test a trace runs over it. Tables are filled with FillLimitLine, which
// goes through the public setters and so fires change events. Tests that count events therefore
// reset the counter after filling. Segments and ExpectSegments read a table back for comparison.
// In the trace tests the limit test is switched on first, and later changes to the table or the
// data update the failed points and segments that are then checked.
std::vector<LimitSegment> Segments(const TLimitLine& line) {
  std::vector<LimitSegment> v;
  for (int i = 0; i < line.SegmentCount(); ++i) v.push_back(line.Segment(i));
  return v;
}

// The comparison is exact because the expected values have already been rounded and ordered the
// way the setters store them.
void ExpectSegment(const LimitSegment& got, const LimitSegment& want) {
  EXPECT_EQ(got.type, want.type);
  EXPECT_EQ(got.beginStimulus, want.beginStimulus);
  EXPECT_EQ(got.endStimulus, want.endStimulus);
  EXPECT_EQ(got.beginResponse, want.beginResponse);
  EXPECT_EQ(got.endResponse, want.endResponse);
}

void ExpectSegments(const TLimitLine& line, const std::vector<LimitSegment>& want) {
  // Stops before reading rows that do not exist. The segment index is then added to the messages
  // of each comparison.
  ASSERT_EQ(line.SegmentCount(), static_cast<int>(want.size()));
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSegment(line.Segment(static_cast<int>(i)), want[i]);
  }
}

// The two segments differ in every field, so a copied or removed row can be told from its
// neighbour.
const std::vector<LimitSegment> kTwo = {{kSegmentMin, 1e9, 2e9, -3, -4}, {kSegmentMax, 2e9, 3e9, 5, 6}};

TEST(LimitLine, NewTableIsEmptyAndItsTestPasses) {
  TraceFixture f(5);
  TTrace& t = f.RealValues({1, 2, 3, 4, 5});
  const TLimitLine& line = t.Limits().GetLimitLine();
  EXPECT_TRUE(line.IsEmpty());
  EXPECT_FALSE(line.ShowLimit);
  EXPECT_EQ(line.StimulusOffset, 0);
  EXPECT_EQ(line.ResponseOffset, 0);
  EXPECT_TRUE(line.FailedPoints().empty());
  EXPECT_TRUE(line.FailedSegments().empty());
  // A test with no segments has nothing to fail, so switching it on leaves both the table and the
  // trace passing.
  t.Limits().SetLimitTest(true);
  EXPECT_FALSE(line.Failed());
  EXPECT_FALSE(t.LimitFailed());
}

TEST(LimitLine, InsertCopiesTheSegmentItFollows) {
  struct Case {
    const char* name;
    std::vector<LimitSegment> before;
    // The new row goes below this one and starts as its copy: index 0 on {a, b} gives {a, a, b}.
    // An index past the end takes the last row instead, so 5 gives {a, b, b}. With no row to copy,
    // the new one holds zeros.
    int index;
    std::vector<LimitSegment> after;
  };
  const LimitSegment a = kTwo[0], b = kTwo[1], zero{};
  const Case cases[] = {
      {"empty table, any index", {}, 7, {zero}},
      {"after the first", kTwo, 0, {a, a, b}},
      {"after the last appends", kTwo, 1, {a, b, b}},
      {"beyond the table copies the last", kTwo, 5, {a, b, b}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::CountedTable<TLimitLine> t;
    // Filling relies on the same rule: at step i the table has i rows, so the insert appends a
    // copy of the last one and the setters then overwrite all its fields.
    FillLimitLine(t.table, c.before);
    t.events = 0;
    t.table.InsertSegment(c.index);
    ExpectSegments(t.table, c.after);
    EXPECT_EQ(t.events, 1);
  }
}

TEST(LimitLine, DeleteRemovesOneSegmentAndLeavesIndicesOutsideAlone) {
  test::CountedTable<TLimitLine> t;
  t.table.DeleteSegment(0);
  EXPECT_EQ(t.events, 0) << "an empty table";
  FillLimitLine(t.table, kTwo);
  t.events = 0;
  // Indices just past the end and below 0 are ignored and fire no event.
  t.table.DeleteSegment(2);  // the editor's empty last row
  t.table.DeleteSegment(-1);
  EXPECT_EQ(t.events, 0);
  ExpectSegments(t.table, kTwo);
  t.table.DeleteSegment(0);
  EXPECT_EQ(t.events, 1);
  ExpectSegments(t.table, {kTwo[1]});
  t.table.Clear();
  t.table.Clear();
  // One event comes from the deletion and two from the clears.
  EXPECT_EQ(t.events, 3) << "clearing fires also on an empty table";
}

TEST(LimitLine, SettersRoundOrderAndFireOncePerChange) {
  struct Case {
    const char* name;
    // A pointer to the setter under test, so one loop covers the four value setters.
    void (TLimitLine::*set)(int, double);
    double value;
    LimitSegment want;  // starting from (MIN, 2e9, 2e9, 1, 2)
    int events;
  };
  // The start segment has equal stimuli, so moving the begin up or the end down would break their
  // order. The other one then follows: a begin of 3e9 also moves the end to 3e9, with one event
  // for both. Responses are neither ordered nor rounded, which is why a begin of 7 may stand above
  // an end of 2. Stimuli are rounded to 9 digits before they are compared, so 2.0000000001e9
  // counts as the stored 2e9 and fires nothing. Values that are not finite are ignored.
  const Case cases[] = {
      {"begin to 9 digits", &TLimitLine::SetStimulusBegin, 1.23456789012e9, {kSegmentMin, 1.23456789e9, 2e9, 1, 2}, 1},
      {"begin above the end raises it", &TLimitLine::SetStimulusBegin, 3e9, {kSegmentMin, 3e9, 3e9, 1, 2}, 1},
      {"end below the begin lowers it", &TLimitLine::SetStimulusEnd, 1e9, {kSegmentMin, 1e9, 1e9, 1, 2}, 1},
      {"the same end", &TLimitLine::SetStimulusEnd, 2e9, {kSegmentMin, 2e9, 2e9, 1, 2}, 0},
      {"the same after rounding", &TLimitLine::SetStimulusEnd, 2.0000000001e9, {kSegmentMin, 2e9, 2e9, 1, 2}, 0},
      {"response begin above the end", &TLimitLine::SetResponseBegin, 7, {kSegmentMin, 2e9, 2e9, 7, 2}, 1},
      {"response unrounded", &TLimitLine::SetResponseEnd, 1.23456789012345, {kSegmentMin, 2e9, 2e9, 1, 1.23456789012345}, 1},
      {"no number", &TLimitLine::SetResponseEnd, kNaN, {kSegmentMin, 2e9, 2e9, 1, 2}, 0},
      {"no finite stimulus", &TLimitLine::SetStimulusBegin, kInf, {kSegmentMin, 2e9, 2e9, 1, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::CountedTable<TLimitLine> t;
    FillLimitLine(t.table, {{kSegmentMin, 2e9, 2e9, 1, 2}});
    t.events = 0;
    (t.table.*c.set)(0, c.value);
    ExpectSegment(t.table.Segment(0), c.want);
    EXPECT_EQ(t.events, c.events);
    (t.table.*c.set)(1, c.value);  // no such segment
    // The same setter called on a missing row adds no event.
    EXPECT_EQ(t.events, c.events);
  }

  test::CountedTable<TLimitLine> t;
  FillLimitLine(t.table, {{kSegmentMin, 2e9, 2e9, 1, 2}});
  t.events = 0;
  t.table.SetSegmentType(0, 7);  // any code is stored
  t.table.SetSegmentType(0, 7);
  t.table.SetStimulusOffset(1e6);
  t.table.SetStimulusOffset(1e6);
  t.table.SetResponseOffset(-0.5);
  t.table.SetShowLimit(true);
  t.table.SetShowLimit(true);
  // One event each for the type, the two offsets and the switch. The three repeated calls change
  // nothing and stay silent.
  EXPECT_EQ(t.events, 4);
  EXPECT_EQ(t.table.GetSegmentType(0), 7);
  // The getters ending in Ofs add the offsets on reading: the responses 1 and 2 become 0.5 and 1.5
  // with an offset of -0.5.
  EXPECT_EQ(t.table.GetStimulusBeginOfs(0), 2e9 + 1e6);
  EXPECT_EQ(t.table.GetStimulusEndOfs(0), 2e9 + 1e6);
  EXPECT_EQ(t.table.GetResponseBeginOfs(0), 0.5);
  EXPECT_EQ(t.table.GetResponseEndOfs(0), 1.5);
  EXPECT_EQ(t.table.GetStimulusBegin(0), 2e9) << "the stored values hold no offset";
}

TEST(LimitLine, TypeTextsAndSinglePoints) {
  TLimitLine line;
  // Codes 0 to 3 have a text. Other codes can be stored as well and give an empty one.
  const std::pair<int, const char*> cases[] = {{0, "OFF"}, {1, "MIN"}, {2, "MAX"}, {3, "SINGLE"}, {7, ""}, {-1, ""}};
  for (const auto& [type, text] : cases) {
    FillLimitLine(line, {{type, 0, 0, 0, 0}});
    EXPECT_EQ(line.GetSegmentTypeText(0), text) << type;
    EXPECT_EQ(line.IsSinglePoint(0), type == kSegmentSingle) << type;
  }
}

// ---- state keys and files

const std::string kSection = "Trace";

TEST(LimitLine, StateKeysHoldOnlyWhatDiffersAndTheTableAsWritten) {
  TLimitLine line;
  TFastIni store;
  line.Save(store, kSection);
  // A reader therefore has to take missing keys as the defaults.
  EXPECT_FALSE(store.SectionExists(kSection)) << "defaults and no segments write no key";

  line.SetStimulusOffset(1e6);
  line.Save(store, kSection);
  EXPECT_EQ(test::SectionLines(store, kSection), std::vector<std::string>{"StimulusOffset=1000000"});

  FillLimitLine(line, {{kSegmentMax, 1.5e9, 2.5e9, -1.25, 3}, {kSegmentSingle, 2e9, 2e9, 0, 0}});
  line.SetShowLimit(true);
  // A fresh store, so the earlier offset key cannot mix with the table's. SaveTable writes the
  // count and the segments only, although an offset and the switch are set on this line.
  TFastIni table;
  line.SaveTable(table, kSection);
  EXPECT_EQ(test::SectionLines(table, kSection),
            (std::vector<std::string>{"LimitCount=2", "LimitType[0]=2", "LimitStimulusBeg[0]=1500000000",
                                      "LimitStimulusEnd[0]=2500000000", "LimitResponseBeg[0]=-1.25",
                                      "LimitResponseEnd[0]=3", "LimitType[1]=3", "LimitStimulusBeg[1]=2000000000",
                                      "LimitStimulusEnd[1]=2000000000", "LimitResponseBeg[1]=0",
                                      "LimitResponseEnd[1]=0"}));
}

// A trace's section carries the table with its offsets and switch, loaded through the setters.
TEST(LimitLine, TraceStateRoundTrip) {
  TraceFixture f(11);
  TLimitLine& line = f.Trace().Limits().GetLimitLine();
  FillLimitLine(line, {{kSegmentMax, 1.1e9, 1.5e9, 1, 2}, {kSegmentMin, 1.2e9, 1.9e9, -3, -4}});
  line.SetStimulusOffset(2e6);
  line.SetResponseOffset(0.25);
  line.SetShowLimit(true);
  f.Trace().Limits().SetLimitTest(true);
  TFastIni store;
  f.channel->Save(store, "Channel0", kSaveState);

  TraceFixture g(11);
  // The target starts with three other segments, so the load has to shrink the table to two as
  // well as replace the values. Rows left over from before would show in the comparison.
  FillLimitLine(g.Trace().Limits().GetLimitLine(), {{kSegmentSingle, 9, 9, 9, 9}, {}, {}});
  g.channel->Load(store, "Channel0", kSaveState);
  const TLimitLine& back = g.Trace().Limits().GetLimitLine();
  ExpectSegments(back, Segments(line));
  EXPECT_EQ(back.StimulusOffset, 2e6);
  EXPECT_EQ(back.ResponseOffset, 0.25);
  EXPECT_TRUE(back.ShowLimit);
  EXPECT_TRUE(g.Trace().Settings().LimitTest);
}

// Stored counts and values as a damaged or hand-edited file may hold them, read onto a table
// of three segments.
TEST(LimitLine, LoadTableTakesTheStoredCountWithinBounds) {
  // Loading works on the rows already present, so what the stored keys do not mention stays
  // visible in the result.
  const std::vector<LimitSegment> three = {kTwo[0], kTwo[1], {kSegmentSingle, 4e9, 4e9, 0, 1}};
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<LimitSegment> want;
    int events;
  };
  // Reducing the count fires one event however many rows go, and a value fires one when it changes
  // its field. The four-segment case adds up to 5: the insert, the type, the stimulus begin, which
  // takes the end along to 5e9, and two responses. The unordered case gives 3: the shrink from
  // three rows to one, the begin 3e9 raising the end, and the end, rounded to 2e9, lowering the
  // begin again. Four segments on five lines are accepted, while two billion on two lines are
  // refused without touching the table.
  const Case cases[] = {
      {"count 2 without segment keys keeps the first two", {"LimitCount=2"}, {kTwo[0], kTwo[1]}, 1},
      {"a missing count empties the table", {"ShowLimit=1"}, {}, 1},
      {"a count that is no number reads as missing", {"LimitCount=many"}, {}, 1},
      {"a negative count leaves the table", {"LimitCount=-1", "LimitType[0]=2"}, three, 0},
      {"a count the section cannot hold leaves the table", {"LimitCount=2000000000", "LimitType[0]=2"}, three, 0},
      {"four segments on five lines",
       {"LimitCount=4", "LimitType[3]=2", "LimitStimulusBeg[3]=5e9", "LimitResponseBeg[3]=1", "LimitResponseEnd[3]=2"},
       {kTwo[0], kTwo[1], three[2], {kSegmentMax, 5e9, 5e9, 1, 2}},
       5},
      {"values that are no numbers keep the field",
       {"LimitCount=3", "LimitType[0]=max", "LimitStimulusBeg[0]=abc", "LimitResponseEnd[1]=", "LimitType[2]=7"},
       {kTwo[0], kTwo[1], {7, 4e9, 4e9, 0, 1}},
       1},
      {"an unordered stored segment is ordered as when entered",
       {"LimitCount=1", "LimitStimulusBeg[0]=3e9", "LimitStimulusEnd[0]=2.0000000004e9"},
       {{kSegmentMin, 2e9, 2e9, -3, -4}},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::CountedTable<TLimitLine> t;
    FillLimitLine(t.table, three);
    t.events = 0;
    TFastIni store;
    // Raw lines bring malformed values to the loader just as a file would hold them.
    for (const std::string& l : c.lines) store.AddLine(kSection, l);
    t.table.LoadTable(store, kSection);
    ExpectSegments(t.table, c.want);
    EXPECT_EQ(t.events, c.events);
  }
}

TEST(LimitLine, FilesHoldTheSegmentsOnly) {
  TLimitLine line;
  FillLimitLine(line, {{kSegmentMax, 1e9, 2e9, 1, 2}, {kSegmentMin, 3e9, 4e9, -1, -2}, {7, 1, 2, 3, 4}});
  line.SetStimulusOffset(5e6);
  line.SetShowLimit(true);
  // The bare name is placed in the limit folder and gets the ".lim" extension.
  line.SaveToFile("mask");
  const std::filesystem::path path = test::LimitFolderFile("mask.lim");
  ASSERT_TRUE(std::filesystem::exists(path));
  const TFastIni file(path);
  EXPECT_EQ(file.ReadInteger("Limit Line Data", "LimitCount", 0), 3);
  // Offsets and the display switch belong to the trace's state. Leaving them out of the file means
  // a loaded mask brings just its segments, and the fresh table below keeps its defaults.
  EXPECT_FALSE(file.ValueExists("Limit Line Data", "StimulusOffset"));
  EXPECT_FALSE(file.ValueExists("Limit Line Data", "ShowLimit"));

  TLimitLine back;
  back.LoadFromFile(path.string());  // a full path inside the data root is used as it is
  ExpectSegments(back, Segments(line));
  EXPECT_EQ(back.StimulusOffset, 0);
  EXPECT_FALSE(back.ShowLimit);

  // Saving an empty table removes the file; loading a missing file empties the table.
  TLimitLine empty;
  empty.SaveToFile("mask.lim");
  EXPECT_FALSE(std::filesystem::exists(path));
  // The file was removed just above, so this load finds nothing and drops the three segments read
  // earlier.
  back.LoadFromFile("mask");
  EXPECT_TRUE(back.IsEmpty());
}

TEST(LimitLine, DamagedFilesAndBadNames) {
  const std::filesystem::path path = test::LimitFolderFile("damaged.lim");
  // The stream does not create folders, so the limit folder has to exist before the file is
  // written.
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // the load. Its count is far beyond what the section's lines can hold, and the table stays as it
  // was.
  std::ofstream(path) << "[Limit Line Data]\r\nLimitCount=999999999\r\nLimitType[0]=2\r\n";
  TLimitLine line;
  FillLimitLine(line, kTwo);
  line.LoadFromFile("damaged");
  ExpectSegments(line, kTwo);

  try {
    // The name leads out of the data root and is refused with an exception, both here on saving
    // and below on loading. The segments in memory stay unchanged.
    line.SaveToFile("../../../outside");
    FAIL() << "a name outside the data root";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.HelpContext(), 257);
    EXPECT_STREQ(e.what(), "File name error");
  }
  EXPECT_THROW(line.LoadFromFile("/etc/passwd"), EAbort);
  ExpectSegments(line, kTwo);
}

// ---- the trace's limit test

// Points every 0.5 GHz from 1 to 4 GHz with the values 0 1 2 3 2 1 0.
const std::vector<double> kTent = {0, 1, 2, 3, 2, 1, 0};

TEST(LimitLine, TestFindsTheFailedPointsAndSegments) {
  struct Case {
    const char* name;
    std::vector<LimitSegment> segments;
    double stimulusOffset, responseOffset;
    // Upper and lower lines report the indices of failing sweep points, while single points report
    // the index of their segment. A failing single point therefore adds nothing to the first list.
    std::vector<int> points, segmentsFailed;
  };
  // On the upper line from 0 to 3 the limit at 1.5, 2, 2.5 and 3 GHz is 0.5, 1, 1.5 and 2. The
  // values there are 1, 2, 3 and 2, so points 1 to 3 fail and point 4, which lies on the line,
  // passes. A single point at 2.25 GHz takes 2.5, halfway between 2 and 3: it passes the range 2
  // to 3 and fails 2.6 to 3. With offsets of 1 GHz and 1.5 that same place is reached from 1.25
  // GHz, and the range 0 to 0.4 becomes 1.5 to 1.9, so it fails.
  const Case cases[] = {
      {"upper line", {{kSegmentMax, 1e9, 4e9, 2.5, 2.5}}, 0, 0, {3}, {}},
      {"lower line, the sweep's first and last point", {{kSegmentMin, 1e9, 4e9, 0.5, 0.5}}, 0, 0, {0, 6}, {}},
      {"a point on the line passes", {{kSegmentMax, 1e9, 4e9, 3, 3}, {kSegmentMin, 1e9, 4e9, 0, 0}}, 0, 0, {}, {}},
      {"sloped upper line from 0 to 3", {{kSegmentMax, 1e9, 4e9, 0, 3}}, 0, 0, {1, 2, 3}, {}},
      {"sloped lower line from 3 to 0", {{kSegmentMin, 1e9, 4e9, 3, 0}}, 0, 0, {0, 1}, {}},
      {"overlapping segments fail a point twice",
       {{kSegmentMax, 1e9, 2.5e9, 1.5, 1.5}, {kSegmentMax, 2e9, 4e9, 1.5, 1.5}},
       0, 0, {2, 3, 2, 3, 4}, {}},
      {"a segment of one stimulus takes its begin response", {{kSegmentMin, 2.5e9, 2.5e9, 3.5, 0}}, 0, 0, {3}, {}},
      {"segments inside one point step test nothing", {{kSegmentMax, 1.1e9, 1.4e9, -9, -9}}, 0, 0, {}, {}},
      {"beyond the sweep", {{kSegmentMax, 5e9, 6e9, -9, -9}}, 0, 0, {}, {}},
      {"OFF and unknown types are not tested", {{kSegmentOff, 1e9, 4e9, -9, -9}, {7, 1e9, 4e9, -9, -9}}, 0, 0, {}, {}},
      {"single points, interpolated",
       {{kSegmentSingle, 2.25e9, 2.25e9, 2, 3}, {kSegmentSingle, 2.25e9, 2.25e9, 2.6, 3}, {kSegmentSingle, 5e9, 5e9, 10, 11}},
       0, 0, {}, {1}},
      {"single point with response begin above its end", {{kSegmentSingle, 2e9, 2e9, 3, 1}}, 0, 0, {}, {0}},
      {"offsets move the table", {{kSegmentMax, 0, 1e9, 0, 0}, {kSegmentSingle, 1.25e9, 1.25e9, 0, 0.4}}, 1e9, 1.5, {2}, {1}},
      {"a stimulus offset moves a single point off the axis", {{kSegmentSingle, 2e9, 2e9, 8, 9}}, 3e9, 0, {}, {}},
  };
  TraceFixture f(7, 1e9, 4e9);
  TTrace& t = f.RealValues(kTent);
  // Switched on once before the loop. Each later change to the table runs the test again, so the
  // results belong to the last setter called.
  t.Limits().SetLimitTest(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLimitLine& line = t.Limits().GetLimitLine();
    FillLimitLine(line, c.segments);
    // Set in every case, also to 0, because the table is shared and would otherwise carry over the
    // offsets of the case before.
    line.SetStimulusOffset(c.stimulusOffset);
    line.SetResponseOffset(c.responseOffset);
    EXPECT_EQ(line.FailedPoints(), c.points);
    EXPECT_EQ(line.FailedSegments(), c.segmentsFailed);
    const bool failed = !c.points.empty() || !c.segmentsFailed.empty();
    EXPECT_EQ(line.Failed(), failed);
    EXPECT_EQ(f.channel->Trace(0).LimitFailed(), failed);
  }
}

TEST(LimitLine, ValuesThatAreNoNumberFail) {
  TraceFixture f(7, 1e9, 4e9);
  // A NaN compares false with every limit, so a plain check for "above the line" would let it
  // pass. The infinite value has to fail the lower line too, although it lies above it.
  TTrace& t = f.RealValues({0, kNaN, 0, 0, kInf, 0, kNaN});
  t.Limits().SetLimitTest(true);
  const std::pair<LimitSegment, std::vector<int>> lines[] = {
      {{kSegmentMax, 1e9, 4e9, 1, 1}, {1, 4, 6}},
      {{kSegmentMin, 1e9, 4e9, -1, -1}, {1, 4, 6}},
  };
  for (const auto& [segment, failed] : lines) {
    FillLimitLine(t.Limits().GetLimitLine(), {segment});
    EXPECT_EQ(t.Limits().GetLimitLine().FailedPoints(), failed) << segment.type;
    EXPECT_TRUE(t.LimitFailed());
  }
  FillLimitLine(t.Limits().GetLimitLine(),
                {{kSegmentSingle, 1.25e9, 1.25e9, -1, 1}, {kSegmentSingle, 2.5e9, 2.5e9, -1, 1}});
  // At 1.25 GHz the value is interpolated between 0 and the NaN of point 1, so segment 0 fails.
  // The other single point lies exactly on point 3 with the value 0 and passes, although its
  // neighbour is infinite.
  EXPECT_EQ(t.Limits().GetLimitLine().FailedSegments(), std::vector<int>{0}) << "interpolated next to a NaN";
}

// The test reruns on every change while on and reports to the channel; its results stay while
// off; the warning beep sounds once per turn to fail.
TEST(LimitLine, ChangesRerunTheTestAndTurningToFailBeepsOnce) {
  test::WarningBeeps beeps;
  TraceFixture f(7, 1e9, 4e9);
  TTrace& t = f.RealValues(kTent);
  TLimitLine& line = t.Limits().GetLimitLine();
  // A flat line at 5 lies above the highest value 3, so the test starts out passing and the first
  // failure below is a real turn.
  FillLimitLine(line, {{kSegmentMax, 1e9, 4e9, 5, 5}});
  t.Limits().SetLimitTest(true);
  EXPECT_FALSE(t.LimitFailed());

  int changed = f.window.changed;
  // At 2.5 GHz, halfway along, the line is at 2.75 and the value is 3. At 3 GHz both are 2, so
  // point 4 still passes.
  line.SetResponseEnd(0, 0.5);  // sloped from 5 down to 0.5: point 3 lies above
  EXPECT_EQ(f.window.changed, changed + 1);
  EXPECT_EQ(line.FailedPoints(), std::vector<int>{3});
  EXPECT_EQ(beeps.Count(), 1u);
  // From 2.5 to 0.5 the line is at about 1.83 at 2 GHz and 0.83 at 3.5 GHz, below the values 2 and
  // 1, so the failure widens to points 2 to 5.
  line.SetResponseBegin(0, 2.5);
  EXPECT_EQ(line.FailedPoints(), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(beeps.Count(), 1u) << "a test that keeps failing does not beep again";
  changed = f.window.changed;
  line.SetResponseBegin(0, 2.5);
  EXPECT_EQ(f.window.changed, changed) << "no change, no notice";

  // Raised by 3 the line runs from 5.5 to 3.5, above every point. This pass is needed before the
  // next failure can beep again.
  line.SetResponseOffset(3);
  EXPECT_FALSE(line.Failed());
  EXPECT_EQ(beeps.Count(), 1u) << "passing after failing is silent";
  line.SetResponseOffset(0);
  EXPECT_TRUE(line.Failed());
  EXPECT_EQ(beeps.Count(), 2u);

  t.Limits().SetLimitTest(false);
  // This offset would make the test pass, but nothing is recalculated while it is off. The table
  // keeps its old failure and the trace reports none.
  line.SetResponseOffset(3);
  EXPECT_TRUE(line.Failed()) << "while off the results stay as they were";
  EXPECT_FALSE(t.LimitFailed());
  t.Limits().SetLimitTest(true);
  EXPECT_FALSE(line.Failed()) << "switching on runs the test";

  // New points rerun it too: at 2.5 GHz the line lies at 1.5 + 3.
  f.Arrive({{0, 0}, {0, 0}, {0, 0}, {6, 0}, {0, 0}, {0, 0}, {0, 0}}, {{0, 1, 2, 3, 4, 5, 6}});
  // The new value 6 at point 3 is above the limit of 4.5, and the zeros elsewhere are below it.
  // Since the test had passed just before, this is a new turn to fail and gives the third beep.
  EXPECT_EQ(line.FailedPoints(), std::vector<int>{3});
  EXPECT_EQ(beeps.Count(), 3u);
}

}  // namespace
}  // namespace orbel
