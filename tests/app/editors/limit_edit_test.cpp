/*
 * Drives the limit line and ripple limit grids as a user would, then reads the outcome back from
 * the trace's own tables. The fixture holds the frames and both editors. A test writes a table
 * straight into the trace, calls Fill to show it, moves to a cell and double-clicks, then works
 * the list or text editor that opened. Direct changes to the trace or to the security level need a
 * new Fill before the grid is checked against them. The security level is shared by the whole
 * program, so scope guards put it back to None for the tests that follow.
 */
#include "app/editors/limit_edit.h"

#include <gtest/gtest.h>

#include <array>

#include "foundation/settings/security_level.h"
#include "foundation/text/str_mult.h"
#include "frames_fixture.h"

namespace orbel {
namespace {
namespace limit_edit_test {

// Holds a security level for one scope. The destructor sets None and not the level found on entry,
// so an inner guard would also end the effect of an outer one.
struct SecurityLevelFor {
  explicit SecurityLevelFor(Security s) { SetSecurityLevel(s); }
  ~SecurityLevelFor() { SetSecurityLevel(Security::None); }
};

class LimitEditTest : public ::testing::Test {
public:
  LimitEditTest() {
    limit.SetEditorHost(&f.host);
    ripple.SetEditorHost(&f.host);
  }
  TTrace& T() { return f.Trace(0, 0); }
  TLimitLine& Line() { return T().Limits().GetLimitLine(); }
  // Replaces the whole limit table of the first trace and shows it. An empty list leaves no
  // segments, which is how tests get an empty table.
  void Segments(std::initializer_list<LimitSegment> segments) {
    while (Line().SegmentCount() > 0) Line().DeleteSegment(0);
    for (const LimitSegment& s : segments) {
      // The index is that of the current last segment, or -1 for an empty table, and the new
      // segment is then addressed as the last one. This keeps the table in the order of the list.
      Line().InsertSegment(Line().SegmentCount() - 1);
      const int i = Line().SegmentCount() - 1;
      Line().SetSegmentType(i, s.type);
      Line().SetStimulusBegin(i, s.beginStimulus);
      Line().SetStimulusEnd(i, s.endStimulus);
      Line().SetResponseBegin(i, s.beginResponse);
      Line().SetResponseEnd(i, s.endResponse);
    }
    limit.Fill(&T());
  }
  // A double click on a cell (grid coordinates).
  void Open(TTraceTableEdit& frame, int col, int row) {
    // DblClick takes no position and acts on the grid's current cell, so the move has to come
    // first. Row 0 holds the headings and column 0 the segment numbers, so the first segment's
    // cells start at 1, 1.
    frame.Grid().MoveTo(col, row);
    frame.DblClick();
  }

  // The frames are declared before the editors because both editors are built from f.views.
  // Members are destroyed in reverse order, so the frames also outlive the editors.
  test::FramesFixture f;
  TLimitEdit limit{*f.views};
  TRippleLimitEdit ripple{*f.views};
};

// Two segments give four rows: headings, two segments and the empty last row. The single segment
// leaves End Stimulus blank but still shows both responses.
TEST_F(LimitEditTest, FillShowsEverySegmentAndAnEmptyLastRow) {
  Segments({{kSegmentMax, 1.1e9, 1.5e9, 1, 2}, {kSegmentSingle, 1.7e9, 1.7e9, -3, -3}});
  const TEmiStringGrid& g = limit.Grid();
  ASSERT_EQ(g.RowCount(), 4);
  const std::vector<std::vector<std::string>> want = {
      {" ", "Type", "Begin Stimulus", "End Stimulus", "Begin Response", "End Response"},
      {"1", "MAX", Str_Mult(1.1e9) + "Hz", Str_Mult(1.5e9) + "Hz", Str_Mult(1) + "dB", Str_Mult(2) + "dB"},
      {"2", "SINGLE", Str_Mult(1.7e9) + "Hz", "", Str_Mult(-3) + "dB", Str_Mult(-3) + "dB"},
      {"", "", "", "", "", ""}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(g.Cell(c, r), want[r][c]) << r << ',' << c;
  Segments({});
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.Cell(1, 1), "");
}

// Column 1 opens a list and the value columns a text editor, unless the cell is closed by a single
// segment's missing end or by hidden stimuli. Opening a cell in the empty last row adds a segment
// at once, before anything is chosen or typed.
TEST_F(LimitEditTest, EditorsOpenByTheCellsRules) {
  struct Case {
    const char* name;
    std::vector<LimitSegment> table;
    Security security;
    int col, row;
    bool list, editor;
    int segmentsAfter;
  };
  const Case cases[] = {
      {"the empty table's type cell makes segment 1", {}, Security::None, 1, 1, true, false, 1},
      {"the empty table's response cell too", {}, Security::None, 4, 1, false, true, 1},
      {"a single segment has no end", {{kSegmentSingle, 1.5e9, 1.5e9, 0, 0}}, Security::None, 3, 1, false, false, 1},
      {"a single segment's begin", {{kSegmentSingle, 1.5e9, 1.5e9, 0, 0}}, Security::None, 2, 1, false, true, 1},
      {"hidden stimuli open nothing", {{kSegmentMax, 1e9, 2e9, 0, 0}}, Security::Low, 2, 1, false, false, 1},
      {"hidden stimuli, end", {{kSegmentMax, 1e9, 2e9, 0, 0}}, Security::High, 3, 1, false, false, 1},
      {"types stay editable", {{kSegmentMax, 1e9, 2e9, 0, 0}}, Security::High, 1, 1, true, false, 1},
      {"responses stay editable", {{kSegmentMax, 1e9, 2e9, 0, 0}}, Security::Low, 5, 1, false, true, 1},
      {"the last row appends a copy", {{kSegmentMax, 1e9, 2e9, 0, 0}}, Security::None, 5, 2, false, true, 2},
  };
  for (const Case& c : cases) {
    // The level is set before the table is filled, so the grid is written under it, and it drops
    // back to None at the end of each pass.
    SecurityLevelFor level(c.security);
    while (Line().SegmentCount() > 0) Line().DeleteSegment(0);
    Segments({});
    for (const LimitSegment& s : c.table) {
      Line().InsertSegment(0);
      Line().SetSegmentType(0, s.type);
      Line().SetStimulusBegin(0, s.beginStimulus);
      Line().SetStimulusEnd(0, s.endStimulus);
    }
    limit.Fill(&T());
    Open(limit, c.col, c.row);
    EXPECT_EQ(limit.List() != nullptr, c.list) << c.name;
    EXPECT_EQ(limit.Editor() != nullptr, c.editor) << c.name;
    EXPECT_EQ(Line().SegmentCount(), c.segmentsAfter) << c.name;
    if (c.security != Security::None) {
      EXPECT_EQ(limit.Grid().Cell(2, 1), "******") << c.name;
    }
    if (limit.List()) {
      EXPECT_EQ(limit.List()->Items(), (std::vector<std::string>{" OFF ", " MIN ", " MAX ", " SINGLE "}));
      // The list's item index doubles as the segment type's number, so choosing item 3, " SINGLE
      // ", must store kSegmentSingle.
      EXPECT_EQ(limit.List()->ItemIndex(), Line().GetSegmentType(0));
      test::FramesFixture::Choose(*limit.List(), 3);
      EXPECT_EQ(Line().GetSegmentType(0), kSegmentSingle) << c.name;
    }
    // Whatever opened is closed and the loop pumped before the next case, because that case checks
    // List() and Editor() for null.
    if (limit.Editor()) limit.Editor()->Close(false);
    f.loop.Pump();
  }
}

// Covers the ways in other than a double click: a typed character, Enter on a type cell, and a
// second click on the current cell.
TEST_F(LimitEditTest, TypingAndClicksOpenTheEditorOfTheCell) {
  Segments({{kSegmentMax, 1e9, 2e9, 0, 0}});
  limit.Grid().MoveTo(4, 1);
  limit.KeyPress(U'5');
  ASSERT_NE(limit.Editor(), nullptr);
  // The key that opens the editor is also its first character, so the 5 must not be lost.
  EXPECT_EQ(limit.Editor()->Text(), "5");
  test::FramesFixture::Commit(*limit.Editor());
  EXPECT_EQ(Line().GetResponseBegin(0), 5);
  f.loop.Pump();

  limit.Grid().MoveTo(1, 1);
  limit.KeyPress(U'x');  // other keys do nothing
  EXPECT_EQ(limit.List(), nullptr);
  limit.KeyPress(U'\r');
  EXPECT_NE(limit.List(), nullptr);
  limit.List()->KeyDown(kKeyEscape);
  f.loop.Pump();

  int selects = 0;
  limit.OnSelect = [&] { ++selects; };
  // The current cell is still 1, 1 here, so this click only moves to 4, 1. The next moves to 5, 1,
  // and the third finds 5, 1 already current and opens the editor. OnSelect counts all three
  // clicks.
  limit.ClickCell(4, 1);
  limit.ClickCell(5, 1);  // another cell: no editor
  EXPECT_EQ(limit.Editor(), nullptr);
  limit.ClickCell(5, 1);  // the same cell again
  EXPECT_NE(limit.Editor(), nullptr);
  EXPECT_EQ(selects, 3);
}

TEST_F(LimitEditTest, SteppedStimuliStayInTheTracesStimulusRange) {
  Segments({{kSegmentMax, 1.9e9, 1.95e9, 0, 0}});
  struct Case {
    bool transform;
    int key;
  };
  for (const Case c : {Case{false, kKeyUp}, Case{false, kKeyDown}, Case{true, kKeyUp}, Case{true, kKeyDown}}) {
    // The transform is switched before the range is read, so that end is the limit that holds in
    // the mode under test.
    T().TimeDomain().SetTransform(c.transform);
    const double end = c.key == kKeyUp ? T().GetStimulusMax() : T().GetStimulusMin();
    // Near the end of the range, then three steps past it.
    Line().SetStimulusBegin(0, end + (c.key == kKeyUp ? -1e-6 : 1e-6) * std::abs(end));
    limit.Fill(&T());
    Open(limit, 2, 1);
    ASSERT_NE(limit.Editor(), nullptr);
    for (int i = 0; i < 3; ++i) limit.Editor()->KeyDown(c.key);
    limit.Editor()->Close(true);
    f.loop.Pump();
    const double v = Line().GetStimulusBegin(0);
    EXPECT_GE(v, T().GetStimulusMin()) << c.transform;
    EXPECT_LE(v, T().GetStimulusMax()) << c.transform;
    // The start lies 1e-6 of end away and the tolerance is 1e-8. With an end of 3e9, that is 3000
    // Hz against 30 Hz, so an editor that ignored the keys would fail, as would one that stopped
    // short of the end.
    EXPECT_NEAR(v, end, 1e-8 * std::abs(end)) << c.transform;
  }
}

TEST_F(LimitEditTest, ALimitEditedInTheGridChangesTheTestAtTheNextSweep) {
  Segments({{kSegmentMax, 1e9, 2e9, 0, 0}});
  T().Limits().SetLimitTest(true);
  T().RecalculateAll();
  // The limit passes at 0 dB first, so the later failure can only come from the two edits.
  EXPECT_FALSE(T().LimitFailed());
  Open(limit, 5, 1);
  limit.Editor()->KeyPress(U'-');
  for (const char32_t ch : U"300") limit.Editor()->KeyPress(ch);
  test::FramesFixture::Commit(*limit.Editor());
  // The begin response is lowered as well, so that the limit lies at -300 dB at both ends of the
  // segment and not just at the far one.
  Open(limit, 4, 1);
  for (const char32_t ch : U"-300") limit.Editor()->KeyPress(ch);
  test::FramesFixture::Commit(*limit.Editor());
  EXPECT_EQ(Line().GetResponseEnd(0), -300);
  T().RecalculateAll();  // the values of the next sweep: -200 dB above the limit
  EXPECT_TRUE(T().LimitFailed());
}

TEST_F(LimitEditTest, TheRippleFrameEditsBandsAndAddsNoneBeyondTwelve) {
  TRippleLimit& r = T().Limits().GetRippleLimit();
  ripple.Fill(&T());
  EXPECT_EQ(ripple.Grid().ColCount(), 5);
  EXPECT_EQ(ripple.Grid().Cell(4, 0), "Ripple Limit");
  Open(ripple, 1, 1);
  ASSERT_NE(ripple.List(), nullptr);
  EXPECT_EQ(ripple.List()->Items(), (std::vector<std::string>{" OFF ", " ON "}));
  test::FramesFixture::Choose(*ripple.List(), 1);
  EXPECT_EQ(r.GetBandType(0), 1);
  f.loop.Pump();
  Open(ripple, 4, 1);
  for (const char32_t ch : U"0.5") ripple.Editor()->KeyPress(ch);
  test::FramesFixture::Commit(*ripple.Editor());
  EXPECT_EQ(r.GetRippleLimit(0), 0.5);
  f.loop.Pump();

  while (r.BandCount() < TRippleLimit::kMaxBands) r.InsertBand(r.BandCount() - 1);
  ripple.Fill(&T());
  // Twelve bands, the headings and the empty last row make 14. Row 13 would normally add a band,
  // but with a full table it must neither add one nor open anything in the type, stimulus or limit
  // column.
  ASSERT_EQ(ripple.Grid().RowCount(), 14);
  for (const int col : {1, 2, 4}) {
    Open(ripple, col, 13);
    EXPECT_EQ(r.BandCount(), TRippleLimit::kMaxBands);
    EXPECT_EQ(ripple.List(), nullptr);
    EXPECT_EQ(ripple.Editor(), nullptr);
  }
  // The guard lasts to the end of the test, and the refill is what puts the asterisks in the grid.
  // Row 12 is the last real band, so the editor stays shut because of the hidden stimulus and not
  // because the table is full.
  SecurityLevelFor low(Security::Low);
  ripple.Fill(&T());
  EXPECT_EQ(ripple.Grid().Cell(2, 12), "******");
  EXPECT_EQ(ripple.Grid().Cell(3, 12), "******");
  Open(ripple, 3, 12);
  EXPECT_EQ(ripple.Editor(), nullptr);
}

// Each value column commits into its own field of its own table, and into no other.
TEST_F(LimitEditTest, EveryValueColumnCommitsIntoItsOwnField) {
  using Fields = std::array<double, 5>;
  // Both lambdas share one layout: stimulus begin and end, response begin and end, then ripple
  // limit. A slot that a table lacks is 0, and Case::field indexes this layout.
  auto limitFields = [&] {
    const TLimitLine& l = Line();
    return Fields{l.GetStimulusBegin(0), l.GetStimulusEnd(0), l.GetResponseBegin(0), l.GetResponseEnd(0), 0};
  };
  auto rippleFields = [&] {
    const TRippleLimit& r = T().Limits().GetRippleLimit();
    return Fields{r.GetStimulusBegin(0), r.GetStimulusEnd(0), 0, 0, r.GetRippleLimit(0)};
  };
  struct Case {
    bool ripple;
    int col;
    const char32_t* typed;
    int field;
    double value;
  };
  const Case cases[] = {
      {false, 2, U"1500000000", 0, 1.5e9}, {false, 3, U"1500000000", 1, 1.5e9}, {false, 4, U"-7", 2, -7},
      {false, 5, U"-8", 3, -8},            {true, 2, U"1500000000", 0, 1.5e9},  {true, 3, U"1500000000", 1, 1.5e9},
      {true, 4, U"0.25", 4, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.ripple ? "ripple " : "limit ") << c.col);
    // Both tables are reset for each case to values that differ from the typed one, so an earlier
    // commit cannot hide a missing one.
    Segments({{kSegmentMax, 1e9, 2e9, 1, 2}});
    TRippleLimit& r = T().Limits().GetRippleLimit();
    if (r.BandCount() == 0) r.InsertBand(0);
    r.SetStimulusBegin(0, 1e9);
    r.SetStimulusEnd(0, 2e9);
    r.SetRippleLimit(0, 3);
    TTraceTableEdit& frame = c.ripple ? static_cast<TTraceTableEdit&>(ripple) : limit;
    frame.Fill(&T());
    const Fields beforeLimit = limitFields(), beforeRipple = rippleFields();
    Open(frame, c.col, 1);
    ASSERT_NE(frame.Editor(), nullptr);
    // The loop stops at the terminating zero, so the editor receives just the typed characters.
    for (const char32_t* ch = c.typed; *ch; ++ch) frame.Editor()->KeyPress(*ch);
    test::FramesFixture::Commit(*frame.Editor());
    f.loop.Pump();
    // One slot of one table changes. Typing 0.25 in ripple column 4 expects 1e9, 2e9, 0, 0, 0.25
    // there, while the limit table must stay at 1e9, 2e9, 1, 2, 0.
    Fields wantLimit = beforeLimit, wantRipple = beforeRipple;
    (c.ripple ? wantRipple : wantLimit)[static_cast<std::size_t>(c.field)] = c.value;
    EXPECT_EQ(limitFields(), wantLimit);
    EXPECT_EQ(rippleFields(), wantRipple);
  }
}

TEST_F(LimitEditTest, FocusLookAndColours) {
  limit.Enter(1.115);
  EXPECT_EQ(limit.Color(), RGB(216, 212, 200));
  const int want[] = {33, 66, 156, 156, 144, 144};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(limit.Grid().ColWidth(c), want[c]) << c;
  EXPECT_EQ(limit.Grid().DefaultRowHeight(), 15);  // 11-pixel font plus 4
  limit.Exit();
  EXPECT_EQ(limit.Color(), RGB(130, 127, 120));
}

TEST_F(LimitEditTest, AnEditorLeftOpenOnATraceThatWentChangesNothing) {
  f.channels[0]->SetTraceCount(2);
  Segments({});
  // The first trace gets a segment too, so a commit that went to the wrong trace would have a
  // place to land and be noticed.
  Line().InsertSegment(0);
  TTrace& second = f.Trace(0, 1);
  second.Limits().GetLimitLine().InsertSegment(0);
  limit.Fill(&second);
  Open(limit, 4, 1);
  ASSERT_NE(limit.Editor(), nullptr);
  limit.Editor()->KeyPress(U'7');
  // From here on the reference second is no longer valid; the commit must find its trace gone and
  // drop the typed 7.
  f.channels[0]->SetTraceCount(1);  // a remote command deletes the trace
  test::FramesFixture::Commit(*limit.Editor());
  f.loop.Pump();
  EXPECT_EQ(Line().GetResponseBegin(0), 0);

  // A table shortened under the open list.
  limit.Fill(&T());
  Open(limit, 1, 1);
  ASSERT_NE(limit.List(), nullptr);
  // The open list now refers to a segment that no longer exists. Choosing an item must not bring
  // it back, so the count stays 0.
  Line().DeleteSegment(0);
  test::FramesFixture::Choose(*limit.List(), 2);
  EXPECT_EQ(Line().SegmentCount(), 0);
  f.loop.Pump();
}

}  // namespace limit_edit_test
}  // namespace
}  // namespace orbel
