// The performance test's record and ".prf" report: items posted into both records, marks,
// limits by family, the frequency and output-level pages' verdicts, the file's sections and
// keys read back through the store, reopening, and the files it must leave alone.
#include "verify/perftest/performance_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/security_level.h"
#include "foundation/text/number_text.h"
#include "link/device.h"
#include "support/foundation/recorded_box_texts.h"
#include "support/scoped_field.h"
#include "support/temp_dir.h"
#include "support/verify/scripted_performance_test.h"
#include "verify/perftest/frequency_accuracy.h"
#include "verify/perftest/output_level.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

// Every test works in an emptied performance-test folder. The one presenter outlives the forms
// built on it, so its steps and showings carry over from one opening to the next and are set again
// before a new one.
class PerformanceReport : public ::testing::Test {
protected:
  void SetUp() override {
    folder = GetDataFolder(DataFolder::PerformanceTest, true);
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    // Write permission has to come back first: on POSIX, entries of a folder without it cannot be
    // deleted, and one test takes it away.
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
  }
  // No separator is added, so the folder text must already end with one; otherwise the files would
  // land beside the folder and escape the cleanup.
  std::string Path(const std::string& name) const { return folder + name; }

  std::string folder;
  RecordedBoxTexts boxes;
  ScriptedPerformanceTest presenter;
};

TEST_F(PerformanceReport, MarksCycleInBothRecordsAndAnItemOfOneRecordTouchesOnlyIt) {
  TPerformanceTest form({}, &presenter);
  TPerfRecord& record = form.Record();
  // Clicks step an empty mark to Pass, then Fail, then empty again; the fourth click proves the
  // wrap-around.
  const char* cycle[] = {"Pass", "Fail", "", "Pass"};
  for (const char* mark : cycle) {
    form.MarkClick(0);
    // Cells are addressed column first, then row. Column 2 holds the limit, 3 the result and 4 the
    // mark or conclusion.
    EXPECT_EQ(record.Primary().GetCell(4, 0), mark);
    EXPECT_EQ(record.Periodic().GetCell(4, 0), mark);
  }
  form.MarkClick(3);
  EXPECT_EQ(record.Periodic().GetCell(4, 4), "Pass") << "item 3 sits in row 4 of both";
  // Item 4 exists only in the primary record, at row 6, so the loop below allows periodic marks in
  // rows 0 and 4 alone, left by items 0 and 3.
  form.MarkClick(4);
  EXPECT_EQ(record.Primary().GetCell(4, 6), "Pass");
  for (int r = 0; r < kPeriodicRecordRows; ++r)
    if (r != 0 && r != 4) EXPECT_EQ(record.Periodic().GetCell(4, r), "") << "row " << r;
  // The opposite case: item 13 belongs to the periodic record only, at row 17, and the primary
  // result column must stay empty throughout.
  form.SetResultText(13, "0.1");
  EXPECT_EQ(record.Periodic().GetCell(3, 17), "0.1");
  for (int r = 0; r < kPrimaryRecordRows; ++r) EXPECT_EQ(record.Primary().GetCell(3, r), "") << "row " << r;
}

TEST_F(PerformanceReport, LimitsAndTablesFollowTheFamilyAndOtherFamiliesTakeFamilyOnes) {
  // Families 21 and 0 expect the same values as family 1. The limit texts are compared exactly,
  // including the two spaces before dB.
  const struct {
    int family;
    const char* sourceMatch;
    const char* rfLevel;
    double lastFrequency;
  } cases[] = {{1, "-15 dB", "±1.0  dB", 3.2e9}, {2, "-18 dB", "±1.5  dB", 8e9}, {21, "-15 dB", "±1.0  dB", 3.2e9},
               {0, "-15 dB", "±1.0  dB", 3.2e9}};
  for (const auto& c : cases) {
    // The family is set before the form is built, because the limits are checked straight after
    // construction with no call in between to refresh them.
    ScopedField family(TDevice::Instance().HardwareFamily, c.family);
    TPerformanceTest form({}, &presenter);
    EXPECT_EQ(form.Record().Primary().GetCell(2, 15), c.sourceMatch) << c.family;
    EXPECT_EQ(form.Record().Primary().GetCell(2, 11), c.rfLevel) << c.family;
    EXPECT_EQ(form.Record().Periodic().GetCell(2, 9), c.rfLevel) << c.family;
    EXPECT_EQ(form.Limits().rfLevelFrequencies[9], c.lastFrequency) << c.family;
    EXPECT_EQ(form.Limits().frequencyAccuracyFrequencies[0], 0.3e6) << c.family;
  }
}

TEST_F(PerformanceReport, FrequencyAccuracyPageJudgesTheCounterReadings) {
  // The deviation is |reading - nominal| / nominal and the larger row becomes the result. 300001,5
  // gives 1.5 / 300000 = 5e-6, which still passes, and shows that a decimal comma is accepted.
  // 3200016001 gives 16001 / 3.2e9, about 5.0003e-6: it is displayed as 5E-06 yet fails, so the
  // verdict uses the unrounded value. 1e400 is beyond the range of a double and counts as no
  // number.
  const struct {
    const char* name;
    const char* row0;
    const char* row1;
    const char* cell2;
    const char* result;
    const char* conclusion;
  } cases[] = {
      {"equal readings", "300000", "3200000000", "0E+00", "0E+00", "Pass"},
      {"exactly 5e-6", "300001,5", "3200000000", "5E-06", "5E-06", "Pass"},
      {"above 5e-6", "300000", "3200016001", "0E+00", "5E-06", "Fail"},
      {"abc erases its row", "abc", "3200000000", "", "", ""},
      {"1e400 is no number", "1e400", "3200000000", "", "", ""},
  };
  for (const auto& c : cases) {
    TPerformanceTest form({}, &presenter);
    auto& page = form.TestPageOf<TFrequencyAccuracyPage>(PerfPage::Frequency751);
    // Row 1 already holds a good reading when row 0 is typed, so a bad row 0 must blank the result
    // and conclusion on its own.
    TypeCell(page.Grid(), 1, 1, c.row1);
    TypeCell(page.Grid(), 1, 0, c.row0);
    EXPECT_EQ(page.Grid().GetCell(2, 0), c.cell2) << c.name;
    // Unreadable input is removed from the typed cell as well, not just from the computed one.
    if (std::string(c.cell2).empty()) EXPECT_EQ(page.Grid().GetCell(1, 0), "") << c.name;
    EXPECT_EQ(form.Record().Primary().GetCell(3, 9), c.result) << c.name;
    EXPECT_EQ(form.Record().Primary().GetCell(4, 9), c.conclusion) << c.name;
    EXPECT_EQ(form.Record().Periodic().GetCell(4, 7), c.conclusion) << c.name;
  }
}

// Fills the output-level grid with each level plus `offset`, the 0 dBm rows included.
void FillLevels(TPerformanceTest& form, double offset, bool skipFamilyTwoCells) {
  auto& page = form.TestPageOf<TOutputLevelPage>(PerfPage::OutputLevel752);
  // Columns 2 to 11 are the ten frequencies. Rows 0 to 4 are the five levels of port 0 and rows 5
  // to 9 the same levels for port 1, hence r % 5 below.
  for (int c = 2; c <= 11; ++c)
    for (int r = 0; r < 10; ++r) {
      if (skipFamilyTwoCells && !page.Counts(c, r)) continue;
      // Fifteen digits hide the binary remainder of the sum: -10 + 0.2 is stored as -9.8.
      page.Grid().SetCell(c, r, FormatGeneral(form.Limits().rfLevelPowers[static_cast<std::size_t>(r % 5)] + offset, 15));
    }
  page.Evaluate();
}

TEST_F(PerformanceReport, OutputLevelPageJudgesTheLargestDeviation) {
  // The result keeps its sign, and a deviation equal to the limit passes: -1 against ±1.0, or 1.5
  // against ±1.5 for family 2. 1.01 fails against ±1.0.
  const struct {
    const char* name;
    int family;
    double offset;
    const char* result;
    const char* conclusion;
  } cases[] = {
      {"exactly the limit", 1, -1.0, "-1", "Pass"},
      {"above the limit", 1, 1.01, "1.01", "Fail"},
      {"family 2 without the +10 dBm cells at 8 GHz", 2, 1.5, "1.5", "Pass"},
  };
  for (const auto& c : cases) {
    ScopedField family(TDevice::Instance().HardwareFamily, c.family);
    TPerformanceTest form({}, &presenter);
    // Cells that do not count are left empty here, so the family 2 case also proves that they do
    // not make the page incomplete.
    FillLevels(form, c.offset, true);
    EXPECT_EQ(form.Record().Primary().GetCell(3, 11), c.result) << c.name;
    EXPECT_EQ(form.Record().Primary().GetCell(4, 11), c.conclusion) << c.name;
  }
  TPerformanceTest form({}, &presenter);
  auto& page = form.TestPageOf<TOutputLevelPage>(PerfPage::OutputLevel752);
  FillLevels(form, 0.2, false);
  // Row 7 is the -10 dBm row of port 1, so the typed 99 is dropped and -10 + 0.2 stays.
  TypeCell(page.Grid(), 3, 7, "99");
  EXPECT_EQ(page.Grid().GetCell(3, 7), "-9.8") << "only the 0 dBm rows take typing";
  // Row 5 is the 0 dBm row of port 1. Losing one cell there withdraws the conclusion, while the
  // result still shows 0.2 from the remaining cells and port 0 stays complete.
  TypeCell(page.Grid(), 5, 5, "abc");
  EXPECT_EQ(page.ResultText(), "0.2");
  EXPECT_EQ(form.Record().Primary().GetCell(4, 11), "") << "a missing 0 dBm cell leaves the page incomplete";
  EXPECT_FALSE(page.PortPowerComplete(1));
  EXPECT_TRUE(page.PortPowerComplete(0));
}

// A report with marks and both pages filled, saved by closing its showing.
std::string SaveFilledReport(ScriptedPerformanceTest& presenter, const std::string& path, bool primary) {
  // The kind, serial number and date are put in the file beforehand, so the form takes them up
  // when it opens the report.
  TFastIni seed(path);
  seed.WriteBool("Report", "Primary", primary);
  seed.WriteString("Report", "S/N", "12345678");
  seed.WriteString("Report", "Date", "01.02.26");
  seed.Save();
  // These steps run while OpenReport shows the form, so the file is complete only once that call
  // returns.
  presenter.steps = {[](TPerformanceTest& form) {
    form.MarkClick(0);
    form.MarkClick(2);
    // The second click on item 2 turns Pass into Fail, so the file gets both stored marks: 1 for
    // item 0 and 0 for item 2.
    form.MarkClick(2);
    form.Header(form.IsPrimary()).adapters[5] = "A6";
    auto& f = form.TestPageOf<TFrequencyAccuracyPage>(PerfPage::Frequency751);
    TypeCell(f.Grid(), 1, 0, "300000");
    TypeCell(f.Grid(), 1, 1, "3200000001");
    FillLevels(form, 0.25, false);
  }};
  presenter.showings = 0;
  TPerformanceTest form({}, &presenter);
  form.OpenReport(path, primary);
  return path;
}

TEST_F(PerformanceReport, TheReportFileHoldsTheRecordsKeysAndSectionsInOrder) {
  const std::string path = SaveFilledReport(presenter, Path("12345678-1.prf"), true);
  const TFastIni store(path);
  std::vector<std::string> lines;
  store.ReadSectionValues("Report", lines);
  // Unmarked items write no key at all. Adapter keys count from 1, so adapters[5] appears as
  // Adapter6, and untouched adapters are written as 000000.
  const std::vector<std::string> expected = {"Primary=1", "S/N=12345678", "Date=01.02.26", "Adapter1=000000",
                                             "Adapter2=000000", "Adapter3=000000", "Adapter4=000000",
                                             "Adapter5=000000", "Adapter6=A6", "Cell[4][0]=1", "Cell[4][2]=0"};
  EXPECT_EQ(lines, expected);
  store.ReadSectionValues("7.5.1", lines);
  // Only the typed readings are stored; the deviations in column 2 are computed again on loading.
  EXPECT_EQ(lines, (std::vector<std::string>{"Cell[1][0]=300000", "Cell[1][1]=3200000001"}));
  store.ReadSectionValues("7.5.2", lines);
  // Ten columns by ten rows, written column by column. The last line is row 9, level 9 % 5 = 4, so
  // -45 + 0.25 = -44.75. The size is asserted because index 99 is read below.
  ASSERT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines[0], "Cell[2][0]=0.25");
  EXPECT_EQ(lines[1], "Cell[2][1]=10.25");
  EXPECT_EQ(lines[99], "Cell[11][9]=-44.75");

  // Reopened as periodic: the file's primary record shows, every result recomputed.
  presenter.showings = 0;
  presenter.steps = {[](TPerformanceTest& form) {
    EXPECT_TRUE(form.IsPrimary());
    EXPECT_TRUE(form.PageShown(PerfPage::Primary));
    EXPECT_FALSE(form.PageShown(PerfPage::Period));
    EXPECT_FALSE(form.PageShown(PerfPage::Transmission758));
    EXPECT_EQ(form.Record().Primary().GetCell(4, 0), "Pass");
    EXPECT_EQ(form.Record().Primary().GetCell(4, 2), "Fail");
    // 3200000001 is 1 Hz off, and 1 / 3.2e9 = 3.125e-10 is shown with one digit.
    EXPECT_EQ(form.Record().Primary().GetCell(3, 9), "3E-10");
    EXPECT_EQ(form.Record().Primary().GetCell(4, 9), "Pass");
    EXPECT_EQ(form.Record().Primary().GetCell(3, 11), "0.25");
    EXPECT_EQ(form.Header(true).adapters[5], "A6");
    // The serial number reaches the header of the other record too, although the file holds a
    // primary report.
    EXPECT_EQ(form.Header(false).serial, "12345678");
  }};
  TPerformanceTest form({}, &presenter);
  const std::string before = readFile(path);
  form.OpenReport(path, false);
  // The checks above sit inside a step, so without a showing they would be skipped silently and
  // the test would still pass.
  EXPECT_EQ(presenter.showings, 1);
  EXPECT_EQ(readFile(path), before) << "the same record saves the same file";
}

// Under security level High the report is written encrypted: none of its text shows in the file,
// and it reopens with every record cell and page as it was saved.
TEST_F(PerformanceReport, UnderSecurityLevelHighTheReportIsNotPlainTextAndReopensEqual) {
  const std::string plain = SaveFilledReport(presenter, Path("12345678-1.prf"), true);
  std::vector<std::string> primary, page;
  // The returned step keeps references to both vectors, so they must live until the form has been
  // shown. It gathers all record cells, all output-level cells and one adapter text.
  auto readBack = [&](std::vector<std::string>& record, std::vector<std::string>& levels) {
    return [&record, &levels](TPerformanceTest& form) {
      record.clear();
      levels.clear();
      for (int r = 0; r < form.Record().Primary().RowCount(); ++r)
        for (int c = 0; c < form.Record().Primary().ColCount(); ++c) record.push_back(form.Record().Primary().GetCell(c, r));
      auto& grid = form.TestPageOf<TOutputLevelPage>(PerfPage::OutputLevel752).Grid();
      for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c) levels.push_back(grid.GetCell(c, r));
      levels.push_back(form.Header(true).adapters[5]);
    };
  };
  presenter.showings = 0;
  presenter.steps = {readBack(primary, page)};
  {
    TPerformanceTest form({}, &presenter);
    form.OpenReport(plain, true);
  }
  ASSERT_EQ(presenter.showings, 1);

  // The level is High only while saving. The report is reopened under None, so reading must
  // recognise the encrypted file by itself.
  SetSecurityLevel(Security::High);
  const std::string secret = SaveFilledReport(presenter, Path("12345678-2.prf"), true);
  SetSecurityLevel(Security::None);
  const std::string bytes = readFile(secret);
  for (const char* text : {"[Report]", "12345678", "7.5.2", "Cell[", "Adapter6", "Primary"})
    EXPECT_EQ(bytes.find(text), std::string::npos) << text;
  std::vector<std::string> secretPrimary, secretPage;
  presenter.showings = 0;
  presenter.steps = {readBack(secretPrimary, secretPage)};
  {
    TPerformanceTest form({}, &presenter);
    form.OpenReport(secret, true);
  }
  ASSERT_EQ(presenter.showings, 1);
  EXPECT_EQ(secretPrimary, primary);
  EXPECT_EQ(secretPage, page);
  // Two empty records would also compare equal; the Pass of item 0 shows that real contents came
  // back.
  EXPECT_NE(std::find(secretPrimary.begin(), secretPrimary.end(), "Pass"), secretPrimary.end());
}

TEST_F(PerformanceReport, FilesItMustLeaveAlone) {
  // Nothing to write: the older file stays (it may be one this build cannot read).
  const std::string damaged = Path("damaged.prf");
  // The explicit length keeps the zero byte and the text after it; built from the literal alone,
  // the string would end after two bytes.
  writeFile(damaged, std::string("\xff\xfe\x00garbage[[[", 13));
  const std::string bytes = readFile(damaged);
  {
    TPerformanceTest form({}, &presenter);
    form.OpenReport(damaged, true);
  }
  EXPECT_EQ(readFile(damaged), bytes);

  // Another form's file, cells of 10 MB and absurd numbers: loaded as missing cells, no crash.
  const std::string other = Path("other.fct.prf");
  {
    TFastIni store(other);
    store.WriteString("Report", "S/N", std::string(10 << 20, '7'));
    // The trailing x makes ten megabytes of digits unreadable as a number. The inf below is text
    // that common number parsers accept, yet it must load as a missing cell.
    store.WriteString("7.5.1", "Cell[1][0]", std::string(10 << 20, '1') + "x");
    store.WriteString("7.5.1", "Cell[1][1]", "inf");
    store.WriteString("Factory", "Cell[1][0]", "5");
    store.Save();
  }
  presenter.showings = 0;
  presenter.steps = {[](TPerformanceTest& form) {
    auto& page = form.TestPageOf<TFrequencyAccuracyPage>(PerfPage::Frequency751);
    EXPECT_EQ(page.Grid().GetCell(1, 0), "");
    EXPECT_EQ(page.Grid().GetCell(1, 1), "");
    EXPECT_EQ(form.Record().Periodic().GetCell(4, 7), "");
  }};
  {
    TPerformanceTest form({}, &presenter);
    form.OpenReport(other, false);
  }
  EXPECT_EQ(presenter.showings, 1);

  // A folder the store cannot write into: its error in a box, the old file whole.
  const std::string kept = SaveFilledReport(presenter, Path("kept.prf"), false);
  const std::string keptBytes = readFile(kept);
  // Read and execute still let the existing report be found and opened, but no new file can be
  // created in the folder.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  // Boxes from earlier openings are dropped, so the single box expected below belongs to this
  // save.
  boxes.shown.clear();
  presenter.showings = 0;
  // The extra mark changes the record, so a save that went through would show up as different
  // bytes.
  presenter.steps = {[](TPerformanceTest& form) { form.MarkClick(1); }};
  {
    TPerformanceTest form({}, &presenter);
    form.OpenReport(kept, false);
  }
  fs::permissions(folder, fs::perms::owner_all);
  // Root ignores folder permissions and its save succeeds, so the error box and the unchanged file
  // are expected for other users only.
  if (::geteuid() != 0) {
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].find("Cannot create file"), std::string::npos) << boxes.shown[0];
    EXPECT_EQ(readFile(kept), keptBytes);
  }
}

}  // namespace
}  // namespace orbel::test
