// The factory acceptance test's protocol and ".fct" report: the sections and keys of a filled
// report read back through the store, reopening recomputes every result and conclusion, the
// files it must leave alone, the visual inspection's toggle and the limits by family.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/security_level.h"
#include "link/device.h"
#include "support/foundation/queued_boxes.h"
#include "support/scoped_field.h"
#include "support/temp_dir.h"
#include "support/verify/scripted_factory_test.h"
#include "support/verify/scripted_performance_test.h"
#include "verify/factorytest/connector_size.h"
#include "verify/factorytest/connector_stress.h"
#include "verify/factorytest/needle_run.h"
#include "verify/factorytest/receiver_flatness.h"
#include "verify/factorytest/temperature_drift.h"
#include "verify/factorytest/trace_noise_groups.h"

namespace orbel::test {
namespace {
namespace factory_report_test {

namespace fs = std::filesystem;


// Drives reports through real files: a form opens a path, a scripted step works on it while it is
// shown, and the file left behind is read back or opened by a second form. The steps run inside
// OpenReport, so the presenter's count of showings tells whether their checks ran at all. Message
// boxes land in a queue where their texts can be compared. The box presenter, the security level
// and the device's fields are shared by the whole process, so a change to them must not outlast
// its test.
class FactoryReport : public ::testing::Test {
protected:
  // Emptying the folder keeps a report of an earlier run from being loaded in place of a new one.
  void SetUp() override {
    folder = GetDataFolder(DataFolder::PerformanceTest, true);
    fs::remove_all(folder);
    fs::create_directories(folder);
    SetMessageBoxPresenter(&boxes);
  }
  // The box presenter is unhooked because it points into this fixture. Resetting the security
  // level here covers a test that ends early, for example by an exception, while the level is
  // High.
  void TearDown() override {
    SetMessageBoxPresenter(nullptr);
    SetSecurityLevel(Security::None);
    fs::remove_all(folder);
  }
  // Joins without a separator, so the folder text has to end in one.
  std::string Path(const std::string& name) const { return folder + name; }

  // Every stored cell of pages 2 to 9 filled through the pages, item 1 pressed once.
  static void Fill(TFactoryTest& form) {
    // The click toggles, so one press on an empty item gives Pass and a second would give Fail.
    form.ExecuteClick(0);
    auto& p2 = form.TestPageOf<TConnectorSizePage>(FactoryPage::ConnectorSize2);
    // Typing evaluates page 2 on the spot, which is why the evaluation loop at the end omits it.
    // The comma in the second size shows later that the text is saved as typed.
    TypeCell(p2.Grid(), 1, 0, "5.26");
    TypeCell(p2.Grid(), 1, 1, "5,19");
    auto& p3 = form.TestPageOf<TReceiverFlatnessPage>(FactoryPage::Flatness3);
    for (int r = 0; r < 6; ++r) p3.Grid().SetCell(1, r, r < 4 ? "2" : "0.1");
    auto& p4 = form.TestPageOf<TTraceNoiseGroupsPage>(FactoryPage::TraceNoise4);
    for (int r = 0; r < 20; ++r) p4.Grid().SetCell(3, r, "0.0001");
    for (FactoryPage page : {FactoryPage::ReflectionDrift5, FactoryPage::TransmissionDrift8}) {
      auto& p = form.TestPageOf<TTemperatureDriftPage>(page);
      // Temperatures climb one degree a row, from 30 to 42, so a coefficient equals the larger
      // drift, 0.005. Row 0 gets no drifts, as it has no row before it.
      for (int r = 0; r < 13; ++r) {
        p.Grid().SetCell(1, r, std::to_string(30 + r));
        if (r > 0) p.Grid().SetCell(2, r, "0.005");
        if (r > 0) p.Grid().SetCell(3, r, "0.004");
      }
    }
    auto& p7 = form.TestPageOf<TNeedleRunPage>(FactoryPage::NeedleRun7);
    p7.Grid().SetCell(0, 0, "8:00:00");
    p7.Grid().SetCell(1, 0, "0");
    auto& p9 = form.TestPageOf<TConnectorStressPage>(FactoryPage::ConnectorStress9);
    p9.Grid().SetCell(1, 0, "0.003");
    p9.Grid().SetCell(1, 1, "0.0049");
    for (FactoryPage page : {FactoryPage::Flatness3, FactoryPage::TraceNoise4, FactoryPage::ReflectionDrift5,
                             FactoryPage::NeedleRun7, FactoryPage::TransmissionDrift8, FactoryPage::ConnectorStress9})
      form.TestPage(page)->Evaluate();
  }

  std::string folder;
  QueuedBoxes boxes;
  ScriptedFactoryTest presenter;
};

TEST_F(FactoryReport, AFilledReportSavesItsSectionsInOrderAndReopensWithEveryResultRecomputed) {
  const std::string path = Path("12345678.fct");
  presenter.steps = {[](TFactoryTest& form) { Fill(form); }};
  {
    TFactoryTest form({}, {}, &presenter);
    form.OpenReport(path);
  }
  ASSERT_TRUE(fs::exists(path));
  const std::string text = test::readFile(path);
  // Searching on from the last hit makes a section that comes too early count as missing.
  std::size_t at = 0;
  for (const char* section : {"[Report]", "[2]", "[3]", "[4]", "[5]", "[7]", "[8]", "[9]"}) {
    const std::size_t next = text.find(section, at);
    ASSERT_NE(next, std::string::npos) << section << " in order";
    at = next;
  }
  const TFastIni store(path);
  std::vector<std::string> lines;
  store.ReadSectionValues("Report", lines);
  // Keys name the column first, then the row: Cell[4][0] is item 1's conclusion. It is stored
  // because a click made it and no measured cells could rebuild it.
  EXPECT_EQ(lines, (std::vector<std::string>{"S/N=", "Date=", "Cell[4][0]=Pass"}));
  store.ReadSectionValues("2", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Cell[1][0]=5.26", "Cell[1][1]=5,19"}));
  store.ReadSectionValues("3", lines);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[5], "Cell[1][5]=0.1") << "the text as shown";
  store.ReadSectionValues("4", lines);
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[19], "Cell[3][19]=0.0001");
  store.ReadSectionValues("5", lines);
  ASSERT_EQ(lines.size(), 13u + 12u + 12u) << "columns 1 to 3 only";
  EXPECT_EQ(lines[0], "Cell[1][0]=30");
  EXPECT_EQ(lines[13], "Cell[2][1]=0.005");
  store.ReadSectionValues("7", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Cell[0][0]=8:00:00", "Cell[1][0]=0"}));
  store.ReadSectionValues("9", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"Cell[1][0]=0.003", "Cell[1][1]=0.0049"}));

  presenter.showings = 0;
  // Apart from item 1's conclusion, these values come from evaluating the stored cells again:
  // 0.04, for example, is 5.26 less 5.22.
  presenter.steps = {[](TFactoryTest& form) {
    const TFactoryProtocol& p = form.Protocol();
    EXPECT_EQ(p.Conclusion(0), "Pass");
    EXPECT_EQ(p.Result(1), "0.04");
    EXPECT_EQ(p.Conclusion(1), "Pass");
    EXPECT_EQ(p.Grid().GetCell(3, 4), "2");
    EXPECT_EQ(p.Grid().GetCell(3, 5), "0.1");
    EXPECT_EQ(p.Conclusion(2), "Pass");
    EXPECT_EQ(p.Grid().GetCell(3, 15), "0.0001");
    EXPECT_EQ(p.Conclusion(3), "Pass");
    EXPECT_EQ(p.Grid().GetCell(3, 17), "0.005");
    EXPECT_EQ(p.Conclusion(4), "Pass");
    EXPECT_EQ(p.Grid().GetCell(3, 20), "8:00:00");
    EXPECT_EQ(p.Grid().GetCell(3, 21), "0");
    EXPECT_EQ(p.Conclusion(6), "Pass");
    EXPECT_EQ(p.Conclusion(7), "Pass");
    EXPECT_EQ(p.Grid().GetCell(3, 25), "0.0049");
    EXPECT_EQ(p.Conclusion(8), "Pass");
    auto& p4 = form.TestPageOf<TTraceNoiseGroupsPage>(FactoryPage::TraceNoise4);
    EXPECT_EQ(p4.Grid().GetCell(4, 18), "0.0001") << "column 4 rebuilt from column 3";
    auto& p5 = form.TestPageOf<TTemperatureDriftPage>(FactoryPage::ReflectionDrift5);
    EXPECT_EQ(p5.Grid().GetCell(6, 12), "0.005");
    EXPECT_EQ(p5.Label(2), "0.005");
  }};
  const std::string before = test::readFile(path);
  {
    TFactoryTest form({}, {}, &presenter);
    form.OpenReport(path);
  }
  // Without a showing the step's checks would never run, and the test could pass without having
  // compared a single result.
  EXPECT_EQ(presenter.showings, 1);
  EXPECT_EQ(test::readFile(path), before) << "the same report saves the same file";
}

TEST_F(FactoryReport, EdgeCasesOfTheFrame) {
  // No engine: no serial number, a box and no form.
  {
    TFactoryTest form({}, {}, &presenter);
    form.NewReport();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Serial Number is not assigned");
    EXPECT_EQ(boxes.captions[0], "Error");
    EXPECT_EQ(presenter.showings, 0);
  }
  // Nothing to write: an older file of the name (damaged, or another key's) stays whole.
  const std::string damaged = Path("damaged.fct");
  // The length is given because of the zero byte: 3 + 7 + 3 = 13, where a plain C string would end
  // after two bytes.
  writeFile(damaged, std::string("\xff\xfe\x00garbage[[[", 13));
  const std::string bytes = test::readFile(damaged);
  {
    TFactoryTest form({}, {}, &presenter);
    form.OpenReport(damaged);
  }
  EXPECT_EQ(test::readFile(damaged), bytes);

  // Security level High: the file is not plain text, and reopens equal.
  SetSecurityLevel(Security::High);
  const std::string secret = Path("secret.fct");
  presenter.showings = 0;
  presenter.steps = {[](TFactoryTest& form) { Fill(form); }};
  {
    TFactoryTest form({}, {}, &presenter);
    form.OpenReport(secret);
  }
  // A plain report has this key text in its sections, so its absence shows that the cells are not
  // stored readably.
  EXPECT_EQ(test::readFile(secret).find("Cell["), std::string::npos);
  presenter.showings = 0;
  presenter.steps = {[](TFactoryTest& form) {
    EXPECT_EQ(form.Protocol().Conclusion(0), "Pass");
    EXPECT_EQ(form.Protocol().Result(1), "0.04");
  }};
  {
    TFactoryTest form({}, {}, &presenter);
    form.OpenReport(secret);
  }
  EXPECT_EQ(presenter.showings, 1);
  // The level stays High until here, so the file is reopened under the same level that wrote it.
  SetSecurityLevel(Security::None);

  // Item 1: empty -> Pass -> Fail -> Pass.
  TFactoryTest form({}, {}, &presenter);
  for (const char* expected : {"Pass", "Fail", "Pass"}) {
    form.ExecuteClick(0);
    EXPECT_EQ(form.Protocol().Conclusion(0), expected);
  }
  // "Выполнить" of an item shows its page; without a service object its set-up is refused in a
  // box and the form stays.
  boxes.texts.clear();
  // Clicks count from 0, so 8 is the item of page 9. The queue was emptied first because it still
  // held the serial number box.
  form.ExecuteClick(8);
  EXPECT_EQ(form.ActivePage(), FactoryPage::ConnectorStress9);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "No service object");
}

TEST_F(FactoryReport, LimitsAndTextsByFamily) {
  struct Case {
    int family;
    double minF, maxF;
    std::vector<std::pair<int, std::string>> column2;  // protocol row, text
    std::string band0, band2;
  };
  // Band ends follow the device's range: the third band starts at 6 GHz and stops at 8 GHz in the
  // first case, at 6.5 GHz in the last. Family 1 splits its range differently and has the lower
  // isolation limit in its first band.
  const std::vector<Case> cases = {
      {2, 300e3, 8e9, {{4, "12 dB"}, {5, "8 dB"}, {7, "0.015 dB"}, {8, "0.003 dB"}, {17, "0.03 dB/°C"}, {19, "40 µs"},
                       {32, "8 dB"}, {43, "-60 dBm"}, {47, "0.20 dB"}, {27, "145 dB"}}, "300 kHz - 2.5 MHz", "6 GHz - 8 GHz"},
      {1, 100e3, 3.2e9, {{4, "5 dB"}, {7, "0.010 dB"}, {19, "50 µs"}, {27, "140 dB"}, {28, "145 dB"}, {47, "0.40 dB"}},
       "100 kHz - 2 MHz", "2.5 GHz - 3.2 GHz"},
      // The PXI module: the other families' limits, the bands clamped into 300 kHz .. 6.5 GHz.
      {21, 300e3, 6.5e9, {{4, "5 dB"}, {17, "0.02 dB/°C"}, {32, "3 dB"}, {43, "-55 dBm"}, {27, "145 dB"}, {29, "140 dB"}},
       "300 kHz - 2.5 MHz", "6 GHz - 6.5 GHz"},
  };
  for (const Case& c : cases) {
    // Family and range are set before the form is built, since its texts are read with no later
    // refresh.
    ScopedField family(TDevice::Instance().HardwareFamily, c.family);
    ScopedField minF(TDevice::Instance().MinFrequency, c.minF);
    ScopedField maxF(TDevice::Instance().MaxFrequency, c.maxF);
    TFactoryTest form({}, {}, &presenter);
    const TTableGrid& grid = form.Protocol().Grid();
    for (const auto& [row, text] : c.column2) EXPECT_EQ(grid.GetCell(2, row), text) << "family " << c.family << " row " << row;
    EXPECT_EQ(grid.GetCell(0, 27), c.band0) << c.family;
    EXPECT_EQ(grid.GetCell(0, 29), c.band2) << c.family;
    // The fourth power frequency has to lie inside the device's own range, so for family 1 it may
    // not exceed 3.2 GHz.
    EXPECT_GE(form.Limits().PowerFrequencies[3], c.minF);
    EXPECT_LE(form.Limits().PowerFrequencies[3], c.maxF);
  }
}

}  // namespace factory_report_test
}  // namespace
}  // namespace orbel::test
