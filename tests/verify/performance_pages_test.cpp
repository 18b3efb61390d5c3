// The performance test's pages from the match page on: each page's verdict by the family's
// limits over typed or stored cells, the cells its report section keeps, and typed text that is
// no number.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/text/number_text.h"
#include "link/device.h"
#include "support/scoped_field.h"
#include "support/temp_dir.h"
#include "support/verify/scripted_performance_test.h"
#include "verify/perftest/airline_phase.h"
#include "verify/perftest/directivity.h"
#include "verify/perftest/fixed_attenuators.h"
#include "verify/perftest/harmonics.h"
#include "verify/perftest/mismatched_airline.h"
#include "verify/perftest/noise_floor.h"
#include "verify/perftest/performance_test.h"
#include "verify/perftest/phase_degrees.h"
#include "verify/perftest/port_match.h"
#include "verify/perftest/spurious.h"
#include "verify/perftest/step_line.h"
#include "verify/perftest/stepped_attenuator.h"
#include "verify/perftest/trace_noise.h"
#include "verify/report/grid_number_text.h"

namespace orbel::test {
namespace {

class PerformancePages : public ::testing::Test {
protected:
  // Every form gets a pointer to this presenter, so it has to outlive them; as a fixture member it
  // does, because the forms are locals of the test bodies.
  ScriptedPerformanceTest presenter;
};

// In the record, column 3 holds an item's result text and column 4 its conclusion.
std::string PrimaryCell(const TPerformanceTest& form, int col, int row) {
  return form.Record().Primary().SafeGetCell(col, row);
}

// The two columns are posted separately, but the conclusion needs both. With abc in the load
// column the source maximum -16 is still shown and recorded, while the load result and the
// conclusion stay empty. The levels are negative, so the maximum is the one nearest to 0: -16
// beats -20.
TEST_F(PerformancePages, PortMatchShowsEachColumnsMaximumAndJudgesBoth) {
  const struct {
    const char* name;
    int family;
    std::vector<const char*> cells;  // source port 1, port 2, load port 1, port 2
    const char* sourceMax;
    const char* loadMax;
    const char* conclusion;
  } cases[] = {
      {"both within", 1, {"-20", "-16", "-30", "-27"}, "-16", "-27", "Pass"},
      {"source at the limit", 1, {"-15", "-16", "-30", "-27"}, "-15", "-27", "Pass"},
      {"load above", 1, {"-20", "-16", "-30", "-24.9"}, "-16", "-24.9", "Fail"},
      {"source column alone", 1, {"-20", "-16", "", ""}, "-16", "", ""},
      {"abc in the load column", 1, {"-20", "-16", "abc", "-27"}, "-16", "", ""},
      {"decimal comma", 1, {"-20", "-16", "-30", "-27,5"}, "-16", "-27.5", "Pass"},
      {"family 2 judges by -18", 2, {"-18.5", "-17", "-30", "-27"}, "-17", "-27", "Fail"},
  };
  for (const auto& c : cases) {
    // Declared before the form, the override is in place when the form is built and is undone only
    // after the form is gone. Each case thus starts from the device's own family.
    ScopedField family(TDevice::Instance().HardwareFamily, c.family);
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<TPortMatchPage>(PerfPage::Match753);
    // The index runs down the columns: 0 and 1 go to column 1, 2 and 3 to column 2. Typing a cell
    // is enough to have the page judged, so there is no call of Evaluate here.
    for (int i = 0; i < 4; ++i) TypeCell(page.Grid(), 1 + i / 2, i % 2, c.cells[static_cast<std::size_t>(i)]);
    EXPECT_EQ(page.Grid().GetCell(1, 2), c.sourceMax) << c.name;
    EXPECT_EQ(page.Grid().GetCell(2, 2), c.loadMax) << c.name;
    EXPECT_EQ(PrimaryCell(form, 3, 15), c.sourceMax) << c.name;
    EXPECT_EQ(PrimaryCell(form, 3, 16), c.loadMax) << c.name;
    EXPECT_EQ(PrimaryCell(form, 4, 14), c.conclusion) << c.name;
  }
}

TEST_F(PerformancePages, PortMatchMaximaRowTakesNoTyping) {
  TPerformanceTest form({}, &presenter);
  auto& page = form.TestPageOf<TPortMatchPage>(PerfPage::Match753);
  for (int i = 0; i < 4; ++i) TypeCell(page.Grid(), 1 + i / 2, i % 2, "-30");
  // The row below the two ports is computed. Had the 5 been accepted it would stand here as the
  // largest value.
  TypeCell(page.Grid(), 1, 2, "5");
  EXPECT_EQ(page.Grid().GetCell(1, 2), "-30");
}

// The page shows the maximum of whatever numbers it has, but the record waits for both ports. A
// stored inf counts as no number: port 2's -30 is shown and nothing is posted, where taking it as
// a value would have made it the maximum.
TEST_F(PerformancePages, DirectivityShowsTheLargerPortAndPostsOnlyWithBoth) {
  const struct {
    const char* name;
    int family;
    const char* port1;
    const char* port2;
    const char* max;
    const char* result;
    const char* conclusion;
  } cases[] = {
      {"both within", 1, "-30.3", "-26", "-26", "-26", "Pass"},
      {"at the limit", 1, "-25", "-30", "-25", "-25", "Pass"},
      {"port 2 above", 1, "-30", "-20.8", "-20.8", "-20.8", "Fail"},
      {"port 1 alone", 1, "-30", "", "-30", "", ""},
      {"no number stored", 1, "inf", "-30", "-30", "", ""},
      {"family 2 judges by -18", 2, "-19", "-17.9", "-17.9", "-17.9", "Fail"},
  };
  for (const auto& c : cases) {
    ScopedField family(TDevice::Instance().HardwareFamily, c.family);
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<TDirectivityPage>(PerfPage::Directivity754);
    TFastIni store("");
    store.WriteString("7.5.4", "Cell[1][0]", c.port1);
    store.WriteString("7.5.4", "Cell[1][1]", c.port2);
    // Loading judges the page by itself; the test calls neither Evaluate nor any typing after it.
    page.Load(store, "7.5.4");
    EXPECT_EQ(page.Grid().GetCell(1, 2), c.max) << c.name;
    EXPECT_EQ(PrimaryCell(form, 3, 17), c.result) << c.name;
    EXPECT_EQ(PrimaryCell(form, 4, 17), c.conclusion) << c.name;
  }
}

TEST_F(PerformancePages, HarmonicsPostOnlyWithAllTwentyCellsAndJudgeByTheFamilysLimit) {
  const struct {
    const char* name;
    int family;
    int filled;          // cells filled with -40, columns outer
    const char* worst;   // typed into the last filled cell
    const char* label;
    const char* result;
    const char* conclusion;
  } cases[] = {
      {"nineteen of twenty", 1, 19, "-35", "-35", "", ""},
      {"at the limit", 1, 20, "-30", "-30", "-30", "Pass"},
      {"above the limit", 1, 20, "-29.99", "-29.99", "-29.99", "Fail"},
      {"family 2 -25 passes", 2, 20, "-25", "-25", "-25", "Pass"},
      {"family 2 -24 fails", 2, 20, "-24", "-24", "-24", "Fail"},
      {"abc in the last cell", 1, 20, "abc", "-40", "", ""},
  };
  for (const auto& c : cases) {
    ScopedField family(TDevice::Instance().HardwareFamily, c.family);
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<THarmonicsPage>(PerfPage::Harmonics755);
    // Twenty cells are ten columns of two rows, so index 19 lands in column 10, row 1. The worst
    // value is typed last, when all the others are already -40, and the judgement that follows
    // sees the final grid.
    for (int i = 0; i < c.filled; ++i) TypeCell(page.Grid(), 1 + i / 2, i % 2, i + 1 == c.filled ? c.worst : "-40");
    // The label needs no complete grid: it shows -35 with nineteen cells, and -40 when the last
    // one is abc. Only the record and its conclusion wait for all twenty.
    EXPECT_EQ(page.ResultText(), c.label) << c.name;
    EXPECT_EQ(PrimaryCell(form, 3, 19), c.result) << c.name;
    EXPECT_EQ(PrimaryCell(form, 4, 19), c.conclusion) << c.name;
    EXPECT_EQ(form.Record().Periodic().GetCell(4, 11), c.conclusion) << c.name;
  }
  TPerformanceTest form({}, &presenter);
  auto& page = form.TestPageOf<THarmonicsPage>(PerfPage::Harmonics755);
  page.Show();
  EXPECT_EQ(page.FrequencyKeyCaption(0), "0.3");
  EXPECT_EQ(page.FrequencyKeyCaption(9), "3200");
}

TEST_F(PerformancePages, SpuriousJudgesTheTypedDistanceByMinusThirtyOnEveryFamily) {
  const struct {
    int family;
    const char* typed;
    const char* result;
    const char* conclusion;
  } cases[] = {{1, "-30", "-30", "Pass"}, {2, "-30", "-30", "Pass"}, {1, "-29.9", "-29.9", "Fail"},
               {2, "-29,9", "-29.9", "Fail"}, {1, "abc", "", ""}, {1, "1e300", "1E+300", "Fail"}};
  for (const auto& c : cases) {
    ScopedField family(TDevice::Instance().HardwareFamily, c.family);
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<TSpuriousPage>(PerfPage::Spurious756);
    // A decimal comma is read like a point, so -29,9 is recorded as -29.9 and fails. abc leaves
    // both record cells empty, and 1e300 is an ordinary number that is written as 1E+300 and
    // fails.
    TypeCell(page.Grid(), 0, 0, c.typed);
    EXPECT_EQ(PrimaryCell(form, 3, 21), c.result) << c.typed;
    EXPECT_EQ(PrimaryCell(form, 4, 21), c.conclusion) << c.typed;
    EXPECT_EQ(form.Record().Periodic().GetCell(4, 13), c.conclusion) << c.typed;
  }
}

// Every certified value and reading of the stepped attenuator page: the step's nominal value
// certified (0 for the THRU), readings that leave an error of `error`.
void FillAttenuatorSteps(TSteppedAttenuatorPage& page, double error) {
  // The 21 rows are three blocks of the same seven steps: three THRU rows, then 15, 50, 70 and 90
  // dB.
  const double nominal[7] = {0, 0, 0, 15, 50, 70, 90};
  for (int r = 0; r < 21; ++r) {
    const double certified = nominal[r % 7];
    if (r % 7 >= 3) page.Grid().SetCell(3, r, FormatGeneral(certified, 15));
    // A certified attenuation is positive and a reading negative, so the error is their sum: 50
    // certified with an error of 0.05 gives a reading of -49.95. Columns 5 and 7, next to the
    // readings, are left for the page to compute.
    page.Grid().SetCell(4, r, FormatGeneral(-certified + error, 15));
    page.Grid().SetCell(6, r, FormatGeneral(-certified + error, 15));
  }
}

// Each group posts the error of largest size with its sign kept, so -0.2 beats 0.05. On the THRU
// rows the reading is the error itself; in row 20, a 90 dB step, a reading of -91 gives -1. The
// same size can pass in one group and fail in another: -0.2 passes in group A, 0.101 fails in
// group B.
TEST_F(PerformancePages, SteppedAttenuatorJudgesEachGroupOfStepsByItsLimit) {
  const struct {
    const char* name;
    double error;           // every cell
    TGridCell cell;         // one reading typed apart
    const char* reading;
    const char* rowA;
    const char* rowB;
    const char* rowC;
    const char* conclusion;
  } cases[] = {
      {"all within", 0.05, {4, 0}, "0.05", "0.05", "0.05", "0.05", "Pass"},
      {"-0.2 in group A passes", 0.05, {4, 2}, "-0.2", "-0.2", "0.05", "0.05", "Pass"},
      {"0.101 in group B fails", 0.05, {6, 8}, "0.101", "0.05", "0.101", "0.05", "Fail"},
      {"-1 in group C passes", 0.05, {4, 20}, "-91", "0.05", "0.05", "-1", "Pass"},
      {"a missing group-B cell", 0.05, {6, 17}, "", "0.05", "old", "0.05", ""},
  };
  for (const auto& c : cases) {
    TPerformanceTest form({}, &presenter);
    // The text placed here shows what an incomplete group does: it leaves its record row alone,
    // while the conclusion is emptied and the complete groups still post.
    form.Record().Primary().SetCell(3, 26, "old");
    auto& page = form.TestPageOf<TSteppedAttenuatorPage>(PerfPage::TransMagnitude757a);
    FillAttenuatorSteps(page, c.error);
    // SetCell writes past the rules for typed input, which refuse readings, and the test then has
    // to call Evaluate itself.
    page.Grid().SetCell(c.cell.col, c.cell.row, c.reading);
    page.Evaluate();
    EXPECT_EQ(PrimaryCell(form, 3, 25), c.rowA) << c.name;
    EXPECT_EQ(PrimaryCell(form, 3, 26), c.rowB) << c.name;
    EXPECT_EQ(PrimaryCell(form, 3, 27), c.rowC) << c.name;
    EXPECT_EQ(PrimaryCell(form, 4, 25), c.conclusion) << c.name;
  }
}

TEST_F(PerformancePages, SteppedAttenuatorErrorsTypingAndClearing) {
  TPerformanceTest form({}, &presenter);
  auto& page = form.TestPageOf<TSteppedAttenuatorPage>(PerfPage::TransMagnitude757a);
  TTableGrid& grid = page.Grid();
  TypeCell(grid, 3, 4, "50.02");
  grid.SetCell(4, 4, "-50.05");
  page.Evaluate();
  // 50.02 certified and -50.05 read add up to -0.03. The S12 error beside it stays empty because
  // each direction is computed from its own reading.
  EXPECT_EQ(grid.GetCell(5, 4), "-0.03");
  EXPECT_EQ(grid.GetCell(7, 4), "") << "no |S12| reading";
  TypeCell(grid, 3, 5, "abc");
  // Typed text that is no number becomes 0 in a certified cell; it neither keeps the old value nor
  // leaves the cell empty.
  EXPECT_EQ(grid.GetCell(3, 5), "0");
  TypeCell(grid, 3, 6, "90,1");
  EXPECT_EQ(grid.GetCell(3, 6), "90.1");
  TypeCell(grid, 3, 0, "5");
  EXPECT_EQ(grid.GetCell(3, 0), "0") << "the THRU's certified value is fixed";
  TypeCell(grid, 4, 3, "5");
  EXPECT_EQ(grid.GetCell(4, 3), "") << "readings are measured";

  form.ClearReport();
  EXPECT_EQ(grid.GetCell(3, 4), "50.02") << "the certified values stay";
  EXPECT_EQ(grid.GetCell(4, 4), "");
  EXPECT_EQ(grid.GetCell(5, 4), "");
}

TEST_F(PerformancePages, SteppedAttenuatorDataFileKeepsTheCertifiedValuesInItsSection) {
  TempDir dir;
  const std::string path = (std::filesystem::path(dir.path()) / "att.dat").string();
  {
    TFastIni other(path);
    other.WriteString("7.5.8d", "Cell[2][0]", "20.03");
    // The file already has a value of 99 for a cell that the page is about to write. Finding 15
    // there afterwards proves that saving replaces old entries in its own section.
    other.WriteString("7.5.7(1)d", "Cell[3][3]", "99");
    other.Save();
  }
  QueuedDialogs dialogs;
  const FileChooser files(&dialogs);
  PerfTestSession session;
  session.files = &files;
  TPerformanceTest form(session, &presenter);
  auto& page = form.TestPageOf<TSteppedAttenuatorPage>(PerfPage::TransMagnitude757a);
  FillAttenuatorSteps(page, 0.01);
  // The path has to be queued before the click, because the click itself asks the dialogs for a
  // file.
  dialogs.QueueFile(path);
  page.SaveAttenuatorDataClick();
  const TFastIni store(path);
  std::vector<std::string> lines;
  store.ReadSectionValues("7.5.7(1)d", lines);
  // Three blocks with four certified steps each make 12 lines. The THRU rows are not saved; their
  // certified value is fixed.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "Cell[3][3]=15");
  EXPECT_EQ(lines[11], "Cell[3][20]=90");
  EXPECT_EQ(store.ReadString("7.5.8d", "Cell[2][0]", ""), "20.03") << "another page's section stays";

  // One certified value is removed and one falsified, so the recall has to both fill a gap and
  // overwrite. Row 10 is a 15 dB step and row 4 a 50 dB one.
  page.Grid().SetCell(3, 10, "");
  page.Grid().SetCell(3, 4, "1");
  dialogs.QueueFile(path);
  page.RecallAttenuatorDataClick();
  EXPECT_EQ(page.Grid().GetCell(3, 10), "15");
  EXPECT_EQ(page.Grid().GetCell(3, 4), "50");
  // The test never calls Evaluate on this form. Once the two values are back, every error is 0.01
  // again and the item passes.
  EXPECT_EQ(PrimaryCell(form, 4, 25), "Pass") << "recalled values are evaluated";

  // A file without the section, a damaged one and a cancelled dialog change nothing.
  const std::string empty = (std::filesystem::path(dir.path()) / "empty.dat").string();
  writeFile(empty, "[7.5.8d]\r\nCell[2][0]=1\r\n");
  const std::string damaged = (std::filesystem::path(dir.path()) / "damaged.dat").string();
  // The length is given because the bytes contain a zero, at which a plain C string would end
  // after two of the six.
  writeFile(damaged, std::string("\xff\xfe\x00[[[", 6));
  for (const std::string& file : {empty, damaged, std::string()}) {
    // The empty name stands for the cancelled dialog: nothing is queued, so the click gets no
    // file.
    if (!file.empty()) dialogs.QueueFile(file);
    page.RecallAttenuatorDataClick();
    EXPECT_EQ(page.Grid().GetCell(3, 10), "15") << file;
  }
}

// The range is closed at both ends: 180 and -180 are each left as they are, and whole turns keep
// the side they came from, so 540 gives 180 and -540 gives -180. One past the end comes round to
// the other side: 181 gives -179.
TEST_F(PerformancePages, WrapDegreesFoldsEveryFiniteAngleAtOnceAndRefusesTheRest) {
  const struct {
    double x;
    double wrapped;
  } cases[] = {{540, 180}, {180, 180}, {-180, -180}, {181, -179}, {-181, 179}, {-540, -180}, {725, 5}, {12.5, 12.5}};
  for (const auto& c : cases) {
    const std::optional<double> w = WrapDegrees(c.x);
    ASSERT_TRUE(w) << c.x;
    EXPECT_NEAR(*w, c.wrapped, 1e-9) << c.x;
  }
  // At 1e300 neighbouring doubles lie far more than 360 apart, so subtracting one turn changes
  // nothing and a loop of subtractions would not end. The result is only checked for its range, as
  // its exact angle carries no meaning.
  const std::optional<double> huge = WrapDegrees(1e300);
  ASSERT_TRUE(huge);
  EXPECT_LE(std::fabs(*huge), 180);
  for (double x : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()})
    EXPECT_FALSE(WrapDegrees(x)) << x;
  // The plain average of 179 and -179 would be 0, the opposite direction.
  EXPECT_NEAR(*MeanDegrees(179, -179), 180, 1e-9) << "along the shorter arc";
  EXPECT_NEAR(*MeanDegrees(10, 30), 20, 1e-9);
}

// Every phase of the air line page: without the line 0, with it the shift plus `error`.
void FillAirlinePhases(TPerformanceTest& form, double error) {
  auto& page = form.TestPageOf<TAirlinePhasePage>(PerfPage::TransPhase757b);
  // Fifteen rows are three blocks of five, and each block has one calculated shift, found by r /
  // 5.
  for (int r = 0; r < 15; ++r) {
    const double shift = form.Limits().airlinePhase[static_cast<std::size_t>(r / 5)];
    // Columns 3 and 7 take the phase without the line and 4 and 8 the phase with it, once for each
    // direction. With 0 before, the difference is the shift plus the error, and taking off the
    // shift leaves the error alone.
    for (int c : {3, 7}) {
      page.Grid().SetCell(c, r, "0");
      page.Grid().SetCell(c + 1, r, FormatGeneral(shift + error, 15));
    }
  }
}

// The largest error by size is posted with its sign, as -1.5 in group A shows. Group A still
// passes at 1.5 degrees where group B already fails at 1.01, and group C passes at 6, so a row put
// in the wrong group would change a verdict.
TEST_F(PerformancePages, AirlinePhaseJudgesEachGroupOfStepsByItsLimit) {
  const struct {
    const char* name;
    double error;
    TGridCell cell;  // a phase with the line typed apart, the row's shift plus `apart`
    double apart;
    const char* rowA;
    const char* rowB;
    const char* rowC;
    const char* conclusion;
  } cases[] = {
      {"all within", 0.5, {4, 0}, 0.5, "0.5", "0.5", "0.5", "Pass"},
      {"-1.5 in group A passes", 0.5, {8, 3}, -1.5, "-1.5", "0.5", "0.5", "Pass"},
      {"-2.01 in group A fails", 0.5, {4, 13}, -2.01, "-2.01", "0.5", "0.5", "Fail"},
      {"1.01 in group B fails", 0.5, {8, 12}, 1.01, "0.5", "1.01", "0.5", "Fail"},
      {"6 in group C passes", 0.5, {4, 14}, 6, "0.5", "0.5", "6", "Pass"},
  };
  for (const auto& c : cases) {
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<TAirlinePhasePage>(PerfPage::TransPhase757b);
    // The filling writes only phases. The shifts in column 1, which the errors are measured
    // against, have to be put there first.
    page.ResetAirline();
    FillAirlinePhases(form, c.error);
    page.Grid().SetCell(c.cell.col, c.cell.row,
                        FormatGeneral(form.Limits().airlinePhase[static_cast<std::size_t>(c.cell.row / 5)] + c.apart, 15));
    page.Evaluate();
    EXPECT_EQ(PrimaryCell(form, 3, 30), c.rowA) << c.name;
    EXPECT_EQ(PrimaryCell(form, 3, 31), c.rowB) << c.name;
    EXPECT_EQ(PrimaryCell(form, 3, 32), c.rowC) << c.name;
    EXPECT_EQ(PrimaryCell(form, 4, 30), c.conclusion) << c.name;
  }
}

// The difference column keeps the raw value and only the error is folded. Row 0: 175 - (-10) is
// 185, less the shift -0.04 makes 185.04, folded to -174.96. Rows 6 and 8 land exactly on 180 and
// -180 against the shift -240.25, and both ends stay as they are.
TEST_F(PerformancePages, AirlinePhaseDifferencesWrapAndTypedShiftsLandInTheMiddleRow) {
  TPerformanceTest form({}, &presenter);
  auto& page = form.TestPageOf<TAirlinePhasePage>(PerfPage::TransPhase757b);
  TTableGrid& grid = page.Grid();
  page.ResetAirline();
  EXPECT_EQ(grid.GetCell(1, 2), "-0.04");
  EXPECT_EQ(grid.GetCell(1, 7), "-240.25");
  const struct {
    int row;
    const char* without;
    const char* with;
    const char* difference;
    const char* error;
  } rows[] = {{0, "-10", "175", "185", "-174.96"}, {6, "0", "-60.25", "-60.25", "180"}, {8, "0", "-420.25", "-420.25", "-180"}};
  for (const auto& r : rows) {
    grid.SetCell(3, r.row, r.without);
    grid.SetCell(4, r.row, r.with);
  }
  page.Evaluate();
  for (const auto& r : rows) {
    EXPECT_EQ(grid.GetCell(5, r.row), r.difference) << r.row;
    EXPECT_EQ(grid.GetCell(6, r.row), r.error) << r.row;
  }
  // A block's shift is shown in its middle row, here row 2, whichever row of the block is typed
  // into. Row 0's error follows at once: 185 - 12.5 is 172.5.
  TypeCell(grid, 1, 3, "12.5");
  EXPECT_EQ(grid.GetCell(1, 3), "");
  EXPECT_EQ(grid.GetCell(1, 2), "12.5");
  EXPECT_EQ(grid.GetCell(6, 0), "172.5") << "the group's rows judged again against the typed shift";
  TypeCell(grid, 1, 7, "abc");
  EXPECT_EQ(grid.GetCell(1, 7), "0");
  TypeCell(grid, 1, 12, "1e300");
  EXPECT_EQ(grid.GetCell(1, 12), "1E+300") << "a shift of 1e300 is judged at once";

  // S21 complete, S12 not: the record rows keep their texts, no conclusion.
  form.Record().Primary().SetCell(3, 30, "old");
  // Only columns 3 and 4 are written, so one direction is complete and the other has no phases.
  // That is not enough for any group to post, and the conclusion is emptied.
  for (int r = 0; r < 15; ++r) {
    grid.SetCell(3, r, "0");
    grid.SetCell(4, r, "0");
  }
  page.Evaluate();
  EXPECT_EQ(PrimaryCell(form, 3, 30), "old");
  EXPECT_EQ(PrimaryCell(form, 4, 30), "");

  form.ClearReport();
  EXPECT_EQ(grid.GetCell(4, 0), "");
  EXPECT_EQ(grid.GetCell(1, 2), "-0.04") << "clearing resets the calculated shifts";
  EXPECT_EQ(grid.GetCell(1, 7), "-240.25");
}

// A model whose range holds the family's transmission frequencies.
struct ModelRange {
  // The device holds Hz and the pages MHz: 300e3 and 3.2e9 are the 0.3 and 3200 the pages show.
  // Both old values come back when the struct goes out of scope, so a test declares it before its
  // forms.
  ScopedField<double> min{TDevice::Instance().MinFrequency, 300e3};
  ScopedField<double> max{TDevice::Instance().MaxFrequency, 3.2e9};
};

// Certified values at the rated steps and readings that leave the error of the step's group.
void FillFixedAttenuators(TFixedAttenuatorsPage& page, double errorA, double errorB) {
  for (int r = 0; r < 9; ++r) {
    // The steps repeat as 20, 40 and 60 dB. Group B is the 60 dB rows 2, 5 and 8, the first two
    // steps are group A.
    const double rated = 20.0 * (r % 3 + 1);
    const double error = r % 3 == 2 ? errorB : errorA;
    page.Grid().SetCell(2, r, FormatGeneral(rated, 15));
    page.Grid().SetCell(3, r, FormatGeneral(-rated + error, 15));
    page.Grid().SetCell(5, r, FormatGeneral(-rated + error, 15));
  }
}

TEST_F(PerformancePages, FixedAttenuatorsJudgeBothGroupsInThePeriodicRecord) {
  ModelRange range;
  const struct {
    const char* name;
    std::vector<const char*> groupB;  // the S21 errors of rows 2, 5, 8
    const char* rowB;
    const char* conclusion;
  } cases[] = {
      {"-0.19 posted and passes", {"0.15", "-0.19", "0.05"}, "-0.19", "Pass"},
      {"0.2001 is read to 0.001: 0.2 passes", {"0.15", "0.2001", "0.05"}, "0.2", "Pass"},
      {"0.201 fails", {"0.15", "0.201", "0.05"}, "0.201", "Fail"},
      {"a missing reading", {"0.15", "", "0.05"}, "old", ""},
  };
  for (const auto& c : cases) {
    TPerformanceTest form({}, &presenter);
    form.Record().Periodic().SetCell(3, 18, "old");
    auto& page = form.TestPageOf<TFixedAttenuatorsPage>(PerfPage::Transmission758);
    FillFixedAttenuators(page, 0.1, 0.05);
    for (int i = 0; i < 3; ++i) {
      // std::stod throws on an empty text, so the missing reading is written as an empty cell
      // without being converted.
      const std::string e = c.groupB[static_cast<std::size_t>(i)];
      page.Grid().SetCell(3, 2 + 3 * i, e.empty() ? "" : FormatGeneral(-60 + std::stod(e), 15));
    }
    // Errors are rounded to 0.001 before they are judged: 0.2001 becomes 0.2, equal to the limit,
    // and passes, whereas 0.201 survives the rounding and fails. With a reading missing, group B's
    // row keeps its old text while group A still posts 0.1.
    page.Evaluate();
    EXPECT_EQ(form.Record().Periodic().GetCell(3, 17), "0.1") << c.name;
    EXPECT_EQ(form.Record().Periodic().GetCell(3, 18), c.rowB) << c.name;
    EXPECT_EQ(form.Record().Periodic().GetCell(4, 17), c.conclusion) << c.name;
  }
  TPerformanceTest form({}, &presenter);
  auto& page = form.TestPageOf<TFixedAttenuatorsPage>(PerfPage::Transmission758);
  TypeCell(page.Grid(), 2, 0, "20.030");
  page.Grid().SetCell(3, 0, "-20.047");
  page.Evaluate();
  // The sum of 20.030 and -20.047, in the step of 0.001.
  EXPECT_EQ(page.Grid().GetCell(4, 0), "-0.017");
}

// Both ends of the model's range are allowed, since 0.3 and 3200 enable the keys, and a value just
// outside, such as 0.2999 or 3200.001, disables them. Two equal frequencies do not count as
// increasing.
TEST_F(PerformancePages, FixedAttenuatorsEnableTheirKeysOnlyForIncreasingFrequenciesInTheModelsRange) {
  ModelRange range;
  const struct {
    const char* f1;
    const char* f2;
    const char* f3;
    bool enabled;
  } cases[] = {{"0.3", "2000", "3200", true},  {"0.3", "3200", "2000", false}, {"0.3", "2000", "2000", false},
               {"0.2999", "2000", "3200", false}, {"0.3", "2000", "3200.001", false}, {"abc", "2000", "3200", false}};
  for (const auto& c : cases) {
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<TFixedAttenuatorsPage>(PerfPage::Transmission758);
    page.Show();
    EXPECT_TRUE(page.KeysEnabled()) << "the family's frequencies";
    // Rows 1, 4 and 7 are the middle rows of the three blocks. They are typed one after another,
    // so only the state after the last one is compared.
    TypeCell(page.Grid(), 0, 1, c.f1);
    TypeCell(page.Grid(), 0, 4, c.f2);
    TypeCell(page.Grid(), 0, 7, c.f3);
    EXPECT_EQ(page.KeysEnabled(), c.enabled) << c.f1 << " " << c.f2 << " " << c.f3;
  }
  TPerformanceTest form({}, &presenter);
  auto& page = form.TestPageOf<TFixedAttenuatorsPage>(PerfPage::Transmission758);
  TypeCell(page.Grid(), 0, 0, "5");
  EXPECT_EQ(page.Grid().GetCell(0, 0), "") << "only the middle rows hold frequencies";
  TypeCell(page.Grid(), 2, 3, "abc");
  EXPECT_EQ(page.Grid().GetCell(2, 3), "0");
  // The typed frequency and the typed certified value are treated differently by ClearReport: the
  // frequency goes back to the family's 2000, the certified 40.01 survives and the reading goes.
  TypeCell(page.Grid(), 0, 4, "1000");
  TypeCell(page.Grid(), 2, 4, "40.01");
  page.Grid().SetCell(3, 4, "-40");
  form.ClearReport();
  EXPECT_EQ(page.Grid().GetCell(2, 4), "40.01") << "the certified values stay";
  EXPECT_EQ(page.Grid().GetCell(3, 4), "");
  EXPECT_EQ(page.Grid().GetCell(0, 4), "2000") << "the family's frequencies again";
}

// One row of a step line: certified magnitude and phase, and the errors its readings leave.
struct LineRow {
  // Kept as text so that it reaches the grid exactly as written, -25.0 included.
  const char* certified;
  double magnitudeError;
  double phaseError;
};

void FillStepLine(TStepLinePage& page, const std::vector<LineRow>& rows) {
  // The count has to be set before the cells, because leaving the edit resizes the grid to it. It
  // must lie between 3 and 15, or the grid gets another number of rows than the list.
  page.SetRowCountText(std::to_string(rows.size()));
  page.RowCountExit();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i);
    const double m = std::stod(rows[i].certified);
    page.Grid().SetCell(0, r, FormatGeneral(100.0 * (r + 1), 15));
    page.Grid().SetCell(1, r, rows[i].certified);
    // Both readings of a row get the same value, so their mean is that value and the error is the
    // one asked for. The certified phase is 10 in every row.
    page.Grid().SetCell(2, r, FormatGeneral(m + rows[i].magnitudeError, 15));
    page.Grid().SetCell(3, r, FormatGeneral(m + rows[i].magnitudeError, 15));
    page.Grid().SetCell(6, r, "10");
    page.Grid().SetCell(7, r, FormatGeneral(10 + rows[i].phaseError, 15));
    page.Grid().SetCell(8, r, FormatGeneral(10 + rows[i].phaseError, 15));
  }
  page.Evaluate();
}

// The class borders belong to the class of the weaker reflection's neighbour above: -25.0 is
// already in the second class and -15.0 in the third, while -25.01 and -15.01 are still in the one
// below.
TEST_F(PerformancePages, StepLineRowsFallIntoClassesByTheirCertifiedMagnitude) {
  const struct {
    const char* certified;
    const char* magnitudeLimit;
    const char* phaseLimit;
    int magnitudeRow;  // primary record row of the class's magnitude result
  } cases[] = {{"-25.01", "±3", "±20", 35}, {"-25.0", "±1", "±6", 36}, {"-15.01", "±1", "±6", 36}, {"-15.0", "±0.4", "±3", 37},
               {"-3", "±0.4", "±3", 37}};
  for (const auto& c : cases) {
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<TStepLinePage>(PerfPage::Reflection759n);
    // Three rows of one class, because the page does not go below three rows.
    FillStepLine(page, {{c.certified, 0.1, 1}, {c.certified, 0.1, 1}, {c.certified, 0.1, 1}});
    EXPECT_EQ(page.Grid().GetCell(5, 0), c.magnitudeLimit) << c.certified;
    EXPECT_EQ(page.Grid().GetCell(10, 0), c.phaseLimit) << c.certified;
    for (int row = 35; row <= 41; ++row) {
      // A class has its phase result four rows below its magnitude result: 35 goes with 39, 36
      // with 40, 37 with 41. Row 38 belongs to neither and must stay empty in every case.
      const bool posted = row == c.magnitudeRow || row == c.magnitudeRow + 4;
      EXPECT_EQ(PrimaryCell(form, 3, row), posted ? (row == c.magnitudeRow ? "0.1" : "1") : "") << c.certified << " row " << row;
      // The periodic record holds the same block 14 rows higher.
      EXPECT_EQ(form.Record().Periodic().GetCell(3, row - 14), PrimaryCell(form, 3, row)) << row;
    }
    EXPECT_EQ(PrimaryCell(form, 4, 35), "Pass") << "a class without rows leaves the item passing";
  }
}

TEST_F(PerformancePages, StepLineErrorsTiesAndVerdicts) {
  TPerformanceTest form({}, &presenter);
  auto& page = form.TestPageOf<TStepLinePage>(PerfPage::Reflection759n);
  // Rows 2 and 3 are both in the third class with magnitude errors of 0.3 and -0.3, equal in size,
  // so the sign posted shows which row won. Their phase errors 1 and -2 are no tie.
  FillStepLine(page, {{"-30", 1, 5}, {"-20", 0.5, 2}, {"-10", 0.3, 1}, {"-5", -0.3, -2}});
  EXPECT_EQ(PrimaryCell(form, 3, 37), "-0.3") << "the later row wins a tie";
  EXPECT_EQ(PrimaryCell(form, 3, 41), "-2");
  EXPECT_EQ(PrimaryCell(form, 4, 35), "Pass");
  EXPECT_EQ(form.Record().Periodic().GetCell(4, 21), "Pass");

  TTableGrid& grid = page.Grid();
  grid.SetCell(1, 0, "-25.00");
  grid.SetCell(2, 0, "-24.80");
  grid.SetCell(3, 0, "-24.90");
  grid.SetCell(6, 0, "179.5");
  grid.SetCell(7, 0, "179");
  grid.SetCell(8, 0, "-179");
  // The two readings are averaged before the certified value is taken off: the mean of -24.80 and
  // -24.90 is -24.85, which is 0.15 above -25.00. The phases are averaged on the circle; a plain
  // mean would give 0 and an error of -179.5.
  page.Evaluate();
  EXPECT_EQ(grid.GetCell(4, 0), "0.15");
  EXPECT_EQ(grid.GetCell(9, 0), "0.5") << "the mean of 179 and -179 is 180";

  grid.SetCell(2, 3, "-4.5");
  grid.SetCell(3, 3, "-4.5");
  // The mean -4.5 is 0.5 above the certified -5, and the third class allows 0.4.
  page.Evaluate();
  EXPECT_EQ(PrimaryCell(form, 3, 37), "0.5");
  EXPECT_EQ(PrimaryCell(form, 4, 35), "Fail") << "a class-3 row 0.5 dB off";

  // Being incomplete outranks failing: row 3 is still outside its limit, yet the conclusion goes
  // from Fail to empty.
  grid.SetCell(8, 2, "abc");
  page.Evaluate();
  EXPECT_EQ(grid.GetCell(9, 2), "");
  EXPECT_EQ(PrimaryCell(form, 4, 35), "") << "a row without its phase error leaves the item incomplete";
  EXPECT_EQ(PrimaryCell(form, 3, 37), "0.5") << "the other rows still post";
}

// A number is pulled into 3 to 15, so 2 gives 3 and 40 gives 15, while text that is no number
// gives the default of 10. The same rule holds for a stored count, where 2147483647 and -5 must
// not reach the grid as they are.
TEST_F(PerformancePages, StepLineRowCountIsClampedFromTheEditTheReportAndTheDataFile) {
  const struct {
    const char* typed;
    int rows;
  } edits[] = {{"2", 3}, {"40", 15}, {"abc", 10}, {"", 10}, {"12", 12}};
  for (const auto& e : edits) {
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<TStepLinePage>(PerfPage::Reflection759n);
    page.SetRowCountText(e.typed);
    page.RowCountExit();
    EXPECT_EQ(page.Grid().RowCount(), e.rows) << e.typed;
    // The edit is corrected along with the grid, so it does not go on showing 40 over 15 rows.
    EXPECT_EQ(page.RowCountText(), std::to_string(e.rows)) << e.typed;
  }
  const struct {
    const char* stored;  // empty: no key
    int rows;
  } stored[] = {{"2147483647", 15}, {"-5", 3}, {"", 10}, {"7", 7}, {"x", 10}};
  for (const auto& c : stored) {
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<TStepLinePage>(PerfPage::Reflection759n);
    TFastIni store("");
    if (*c.stored) store.WriteString("7.5.9n", "RowCount", c.stored);
    // Row 2 exists even at the smallest count, so this cell can be checked in every case.
    store.WriteString("7.5.9n", "Cell[0][2]", "300");
    page.Load(store, "7.5.9n");
    EXPECT_EQ(page.Grid().RowCount(), c.rows) << c.stored;
    EXPECT_EQ(page.Grid().GetCell(0, 2), "300") << c.stored;
  }
  TPerformanceTest form({}, &presenter);
  auto& page = form.TestPageOf<TStepLinePage>(PerfPage::Reflection759n);
  for (const int n : {10, 4}) {
    page.SetRowCountText(std::to_string(n));
    page.RowCountExit();
    // One filled cell gives the page something to save.
    page.Grid().SetCell(0, 0, "100");
    TFastIni store("");
    ASSERT_TRUE(page.Save(store, "7.5.9n"));
    // The default count is left out of the report and any other is written, which matches the load
    // above: a missing key means 10 rows.
    EXPECT_EQ(store.ValueExists("7.5.9n", "RowCount"), n != 10) << n;
    if (n != 10) EXPECT_EQ(store.ReadInteger("7.5.9n", "RowCount", 0), n);
  }
}

TEST_F(PerformancePages, StepLineDataFileKeepsTheCertificateAndItsRowCount) {
  ModelRange range;
  TempDir dir;
  const std::string path = (std::filesystem::path(dir.path()) / "line.dat").string();
  QueuedDialogs dialogs;
  const FileChooser files(&dialogs);
  PerfTestSession session;
  session.files = &files;
  TPerformanceTest form(session, &presenter);
  auto& page = form.TestPageOf<TStepLinePage>(PerfPage::Reflection759n);
  FillStepLine(page, {{"-30", 1, 5}, {"-20", 0.5, 2}, {"-10", 0.3, 1}, {"-5", -0.3, -2}});
  // The keys depend on the frequencies lying in the model's range; 100 to 400 MHz do, thanks to
  // the range set at the top.
  ASSERT_TRUE(page.KeysEnabled());
  dialogs.QueueFile(path);
  page.SaveLineDataClick();
  const TFastIni store(path);
  std::vector<std::string> lines;
  store.ReadSectionValues("7.5.9n", lines);
  // The lines run column by column after the count: frequency, certified magnitude, certified
  // phase. Readings, errors and limits are not among them.
  EXPECT_EQ(lines, (std::vector<std::string>{"RowCount=4", "Cell[0][0]=100", "Cell[0][1]=200", "Cell[0][2]=300",
                                             "Cell[0][3]=400", "Cell[1][0]=-30", "Cell[1][1]=-20", "Cell[1][2]=-10",
                                             "Cell[1][3]=-5", "Cell[6][0]=10", "Cell[6][1]=10", "Cell[6][2]=10",
                                             "Cell[6][3]=10"}));
  TPerformanceTest other(session, &presenter);
  auto& recalled = other.TestPageOf<TStepLinePage>(PerfPage::Reflection759n);
  dialogs.QueueFile(path);
  recalled.RecallLineDataClick();
  // The second form starts with 10 rows, so the 4 can only come from the file.
  EXPECT_EQ(recalled.Grid().RowCount(), 4);
  EXPECT_EQ(recalled.Grid().GetCell(1, 3), "-5");
  EXPECT_EQ(recalled.Grid().GetCell(2, 3), "") << "only the certificate";
  EXPECT_TRUE(recalled.KeysEnabled());
}

TEST_F(PerformancePages, NoiseFloorJudgesTheLargerLevelByTheFamilysLimit) {
  const struct {
    const char* name;
    int family;
    const char* s21;
    const char* s12;
    const char* max;
    const char* result;
    const char* conclusion;
  } cases[] = {
      {"family 1 at its limit", 1, "-121.3", "-120", "-120", "-120", "Pass"},
      {"family 2 above its limit", 2, "-121.3", "-120", "-120", "-120", "Fail"},
      {"family 2 within", 2, "-125", "-130.2", "-125", "-125", "Pass"},
      {"one level only", 1, "-121.3", "", "old", "old", ""},
      {"no number", 1, "nan", "-130", "old", "old", ""},
  };
  for (const auto& c : cases) {
    ScopedField family(TDevice::Instance().HardwareFamily, c.family);
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<TNoiseFloorPage>(PerfPage::NoiseFloor7510);
    // Old texts and a passing conclusion are planted so that an incomplete pair shows both of its
    // effects: the maximum and the results stay as they were, but the conclusion is withdrawn.
    page.Grid().SetCell(2, 0, "old");
    form.SetResultText(15, "old");
    form.SetConclusion(15, true);
    TFastIni store("");
    store.WriteString("7.5.10", "Cell[0][0]", c.s21);
    store.WriteString("7.5.10", "Cell[1][0]", c.s12);
    // The larger level is the one nearer to 0, so -120 is taken over -121.3. That equals family
    // 1's limit and passes, while family 2 fails it and passes -125.
    page.Load(store, "7.5.10");
    EXPECT_EQ(page.Grid().GetCell(2, 0), c.max) << c.name;
    EXPECT_EQ(PrimaryCell(form, 3, 42), c.result) << c.name;
    EXPECT_EQ(form.Record().Periodic().GetCell(3, 28), c.result) << c.name;
    EXPECT_EQ(PrimaryCell(form, 4, 42), c.conclusion) << c.name;
  }
}

TEST_F(PerformancePages, TraceNoiseJudgesTheLargestOfFourByAThousandthOfADecibel) {
  const struct {
    const char* name;
    std::vector<const char*> cells;
    const char* max;
    const char* result;
    const char* conclusion;
  } cases[] = {
      {"0.00123 fails", {"0.0002", "0.00123", "0.0001", "0.0003"}, "0.00123", "0.00123", "Fail"},
      {"0.001 passes", {"0.0002", "0.001", "0.0001", "0.0003"}, "0.001", "0.001", "Pass"},
      {"three of four", {"0.0002", "", "0.0001", "0.0003"}, "0.0003", "", ""},
      {"none", {"", "", "", ""}, "", "", ""},
  };
  for (const auto& c : cases) {
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<TTraceNoisePage>(PerfPage::TraceNoise7511);
    TFastIni store("");
    for (int i = 0; i < 4; ++i) store.WriteString("7.5.11", CellKey(i, 0), c.cells[static_cast<std::size_t>(i)]);
    // The maximum is shown from however many numbers are there, 0.0003 out of three, but result
    // and conclusion need all four. This differs from the noise floor page, whose maximum stays
    // untouched until both levels are present.
    page.Load(store, "7.5.11");
    EXPECT_EQ(page.Grid().GetCell(4, 0), c.max) << c.name;
    EXPECT_EQ(PrimaryCell(form, 3, 45), c.result) << c.name;
    EXPECT_EQ(form.Record().Periodic().GetCell(4, 31), c.conclusion) << c.name;
  }
  // The second argument is the step the number is rounded to, and trailing zeros are dropped:
  // -119.96 rounds to -120.0 and prints as -120.
  EXPECT_EQ(GridNumberText(0.0012345, 0.00001), "0.00123") << "the deviation's step";
  EXPECT_EQ(GridNumberText(-121.34, 0.1), "-121.3") << "the noise level's step";
  EXPECT_EQ(GridNumberText(-119.96, 0.1), "-120");
}

// Both measurements of every block: the nominal value plus `error` each.
void FillMismatchedLine(TMismatchedAirlinePage& page, double magnitudeError, double phaseError) {
  TTableGrid& grid = page.Grid();
  for (int i = 0; i < 6; ++i)
    for (int c : {2, 3, 6, 7, 12, 13, 16, 17}) {
      // Columns 2, 3, 6 and 7 are magnitudes against the nominal value in column 1; 12, 13, 16 and
      // 17 are phases against column 11. The nominal values are read from the grid, so they must
      // be there before this runs.
      const bool phase = c >= 12;
      grid.SetCell(c, i, FormatGeneral(grid.GetValues(phase ? 11 : 1, i) + (phase ? phaseError : magnitudeError), 15));
    }
  page.Evaluate();
}

TEST_F(PerformancePages, MismatchedAirlineMeansBothConnectorsAndJudgesSixGroups) {
  TPerformanceTest form({}, &presenter);
  auto& page = form.TestPageOf<TMismatchedAirlinePage>(PerfPage::Reflection759);
  TTableGrid& grid = page.Grid();
  const char* frequencies[6] = {"14.9239", "153.1665", "1933.5618", "1995.8562", "2134.2859", "2971.362"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(grid.GetCell(0, i), frequencies[i]) << i;
  EXPECT_EQ(grid.GetCell(1, 5), "-4.436");
  EXPECT_EQ(grid.GetCell(11, 0), "-92.37");

  FillMismatchedLine(page, 0.1, 1);
  // Offsets 0 to 2 are the three magnitude groups and 4 to 6 the phase groups; offset 3 lies
  // between them and takes nothing.
  for (int offset = 0; offset <= 6; ++offset) {
    const char* expected = offset == 3 ? "" : offset < 3 ? "0.1" : "1";
    EXPECT_EQ(PrimaryCell(form, 3, 35 + offset), expected) << offset;
    EXPECT_EQ(form.Record().Periodic().GetCell(3, 21 + offset), expected) << offset;
  }
  EXPECT_EQ(PrimaryCell(form, 4, 35), "Pass");

  // The mean of 178 and -176 along the shorter arc is 181, shown as -179, and against the nominal
  // phase this leaves -8.24. The two magnitudes give -35.05, which is 0.05 below the nominal -35.
  grid.SetCell(12, 4, "178");
  grid.SetCell(13, 4, "-176");
  grid.SetCell(2, 0, "-35.20");
  grid.SetCell(3, 0, "-34.90");
  page.Evaluate();
  EXPECT_EQ(grid.GetCell(14, 4), "-179");
  EXPECT_EQ(grid.GetCell(15, 4), "-8.24");
  EXPECT_EQ(grid.GetCell(4, 0), "-35.05");
  EXPECT_EQ(grid.GetCell(5, 0), "-0.05");
  EXPECT_EQ(PrimaryCell(form, 3, 41), "-8.24");
  EXPECT_EQ(PrimaryCell(form, 4, 35), "Fail") << "one -15 dB row 5 degrees off and more";

  // One missing reading empties its mean, its group's result and the conclusion, although another
  // group is still failing. The group's earlier 1 is cleared from both records, unlike on the
  // pages that keep an old text.
  grid.SetCell(17, 2, "");
  page.Evaluate();
  EXPECT_EQ(grid.GetCell(18, 2), "");
  EXPECT_EQ(PrimaryCell(form, 3, 40), "") << "the -25 dB phase group without a reading";
  EXPECT_EQ(form.Record().Periodic().GetCell(3, 26), "");
  EXPECT_EQ(PrimaryCell(form, 3, 41), "-8.24") << "the other groups still post";
  EXPECT_EQ(PrimaryCell(form, 4, 35), "");
}

TEST_F(PerformancePages, MismatchedAirlineLoadsIncompleteBlocksWithoutEvaluatingAndResetsOnClear) {
  TPerformanceTest form({}, &presenter);
  auto& page = form.TestPageOf<TMismatchedAirlinePage>(PerfPage::Reflection759);
  TTableGrid& grid = page.Grid();
  FillMismatchedLine(page, 0.1, 1);
  TFastIni store("");
  ASSERT_TRUE(page.Save(store, "7.5.9"));
  std::vector<std::string> lines;
  store.ReadSectionValues("7.5.9", lines);
  EXPECT_EQ(lines.size(), 6u * 11) << "eight measured columns and three data columns";
  // A single measured cell is taken out, so 65 of the 66 remain and the load has to treat the
  // report as incomplete.
  store.EraseKey("7.5.9", "Cell[16][5]");
  form.ClearReport();
  EXPECT_EQ(grid.GetCell(2, 0), "");
  EXPECT_EQ(grid.GetCell(4, 0), "");
  page.Load(store, "7.5.9");
  // The same expression as in the filling gives the same 15-digit text, so the stored cell is
  // compared without a tolerance.
  EXPECT_EQ(grid.GetCell(2, 0), FormatGeneral(-35 + 0.1, 15));
  EXPECT_EQ(grid.GetCell(4, 0), "") << "an incomplete report is shown, not evaluated";
  EXPECT_EQ(PrimaryCell(form, 3, 35), "");

  TypeCell(grid, 0, 5, "abc");
  EXPECT_EQ(grid.GetCell(0, 5), "0");
  page.ResetAirlineClick();
  EXPECT_EQ(grid.GetCell(0, 5), "2971.362");
}

// The cells each page keeps in its section, and what Clear leaves.
TEST_F(PerformancePages, EachPageSavesItsInputCellsAndClearEmptiesThem) {
  TPerformanceTest form({}, &presenter);
  auto& match = form.TestPageOf<TPortMatchPage>(PerfPage::Match753);
  for (int i = 0; i < 4; ++i) TypeCell(match.Grid(), 1 + i / 2, i % 2, std::to_string(-20 - i));
  TFastIni store("");
  ASSERT_TRUE(match.Save(store, "7.5.3"));
  std::vector<std::string> lines;
  store.ReadSectionValues("7.5.3", lines);
  // The maxima in row 2 are not saved, as they can be computed again from these cells.
  EXPECT_EQ(lines, (std::vector<std::string>{"Cell[1][0]=-20", "Cell[1][1]=-21", "Cell[2][0]=-22", "Cell[2][1]=-23"}));
  match.Clear();
  // Row 2 is included: clearing removes the computed maxima as well as the typed cells.
  for (int c = 1; c <= 2; ++c)
    for (int r = 0; r <= 2; ++r) EXPECT_EQ(match.Grid().GetCell(c, r), "") << c << "," << r;
  // Save returns false when there is no cell to keep, which is also what the untouched directivity
  // page below does.
  EXPECT_FALSE(match.Save(store, "7.5.3"));

  auto& directivity = form.TestPageOf<TDirectivityPage>(PerfPage::Directivity754);
  EXPECT_FALSE(directivity.Save(store, "7.5.4")) << "nothing measured";

  auto& harmonics = form.TestPageOf<THarmonicsPage>(PerfPage::Harmonics755);
  TypeCell(harmonics.Grid(), 10, 1, "-41");
  ASSERT_TRUE(harmonics.Save(store, "7.5.5"));
  // The vector still holds the four lines of 7.5.3, so the single line expected next also shows
  // that reading a section replaces its content.
  store.ReadSectionValues("7.5.5", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Cell[10][1]=-41"}));
  harmonics.Clear();
  EXPECT_EQ(harmonics.ResultText(), "");

  auto& spurious = form.TestPageOf<TSpuriousPage>(PerfPage::Spurious756);
  TypeCell(spurious.Grid(), 0, 0, "-45");
  ASSERT_TRUE(spurious.Save(store, "7.5.6"));
  store.ReadSectionValues("7.5.6", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Cell[0][0]=-45"}));
}

}  // namespace
}  // namespace orbel::test
