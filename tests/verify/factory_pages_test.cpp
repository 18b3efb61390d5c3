// The factory test's pages 2, 3, 4, 5, 7, 8 and 9: each page's verdict over cells filled
// directly, as one table of the edge cases per page; cells that are no number; page 7's run
// over a service object whose spur search the test drives, with a counter clock.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "instrument/analyzer_context.h"
#include "support/instrument/storing_service.h"
#include "support/verify/scripted_factory_test.h"
#include "support/verify/scripted_performance_test.h"
#include "verify/factorytest/connector_size.h"
#include "verify/factorytest/connector_stress.h"
#include "verify/factorytest/elapsed_time.h"
#include "verify/factorytest/factory_measure.h"
#include "verify/factorytest/needle_run.h"
#include "verify/factorytest/receiver_flatness.h"
#include "verify/factorytest/temperature_drift.h"
#include "verify/factorytest/trace_noise_groups.h"

namespace orbel::test {
namespace {
namespace factory_pages_test {

// Cells go in at one end and verdicts are read at the other: a test writes a page's grid, has the
// page evaluate it, then reads the page's own results and the rows and conclusions that reached
// the form's protocol. A case table runs through one page in turn, so a blank expectation also
// shows that the previous value was taken away. Protocol items count from 0, which puts page 2 at
// item 1. The last two tests work without the fixture.
class FactoryPages : public ::testing::Test {
protected:
  // Declared before the form, which takes its address: members are destroyed in reverse order, so
  // the presenter outlives the form.
  ScriptedFactoryTest presenter;
  TFactoryTest form{{}, {}, &presenter};
  const TFactoryProtocol& protocol = form.Protocol();
};

// Expected deviations are the typed size minus 5.22, so 5.26 gives 0.04 and 5.19 gives -0.03. The
// one larger in size is shown with its sign; 0.04 passes and 0.05 fails in either direction.
TEST_F(FactoryPages, ConnectorSizes) {
  struct Case {
    const char *port1, *port2;
    const char *deviation1, *deviation2, *label, *result, *conclusion;
  };
  // A decimal comma reads like a point. With one port blank or no number, the other still fills
  // the label, but the protocol stays empty until both are numbers. 1e400 is beyond a double and
  // counts as no number.
  const Case cases[] = {
      {"5.26", "5.19", "0.04", "-0.03", "0.04", "0.04", "Pass"},
      {"5,26", "5.22", "0.04", "0", "0.04", "0.04", "Pass"},
      {"5.27", "5.22", "0.05", "0", "0.05", "0.05", "Fail"},
      {"5.22", "5.17", "0", "-0.05", "-0.05", "-0.05", "Fail"},
      {"5.2", "", "-0.02", "", "-0.02", "", ""},
      {"x", "5.22", "", "0", "0", "", ""},
      {"inf", "1e400", "", "", "", "", ""},
  };
  auto& page = form.TestPageOf<TConnectorSizePage>(FactoryPage::ConnectorSize2);
  for (const Case& c : cases) {
    // No Evaluate call follows, because typing a cell makes the page evaluate.
    TypeCell(page.Grid(), 1, 0, c.port1);
    TypeCell(page.Grid(), 1, 1, c.port2);
    EXPECT_EQ(page.Grid().GetCell(3, 0), c.deviation1) << c.port1;
    EXPECT_EQ(page.Grid().GetCell(3, 1), c.deviation2) << c.port2;
    EXPECT_EQ(page.Result(), c.label) << c.port1;
    EXPECT_EQ(protocol.Result(1), c.result) << c.port1;
    EXPECT_EQ(protocol.Conclusion(1), c.conclusion) << c.port1;
  }
}

// The larger port value counts and the limit itself passes: 0.005 is a Pass, 0.0051 a Fail in
// either port.
TEST_F(FactoryPages, ConnectorStress) {
  struct Case {
    const char *port1, *port2, *max, *conclusion;
  };
  const Case cases[] = {
      {"0.005", "0.0049", "0.005", "Pass"},
      {"0.0051", "0.001", "0.0051", "Fail"},
      {"0.001", "0.0051", "0.0051", "Fail"},
      {"0.001", "", "0.001", ""},
      {"nan", "0.001", "0.001", ""},
  };
  auto& page = form.TestPageOf<TConnectorStressPage>(FactoryPage::ConnectorStress9);
  for (const Case& c : cases) {
    page.Grid().SetCell(1, 0, c.port1);
    page.Grid().SetCell(1, 1, c.port2);
    page.Evaluate();
    EXPECT_EQ(page.Grid().GetCell(2, 0), c.max) << c.port1 << " " << c.port2;
    // With one port blank the page still shows 0.001 as its maximum, but the protocol cell must
    // stay empty.
    EXPECT_EQ(protocol.Grid().GetCell(3, 25), c.conclusion[0] ? c.max : "") << c.port1;
    EXPECT_EQ(protocol.Conclusion(8), c.conclusion) << c.port1 << " " << c.port2;
  }
}

// Rows 0 to 3 give the receivers' maximum, rows 4 and 5 the reflection maximum. Both limits are
// inclusive: 5 passes and 5.01 fails, 3 passes and 3.01 fails.
TEST_F(FactoryPages, ReceiverFlatness) {
  struct Case {
    std::vector<std::string> cells;  // rows 0..5
    const char *receivers, *protocolRow4, *reflection, *conclusion;
  };
  // The long run of digits before the letter must not be taken as a number, so row 5 alone gives
  // the reflection maximum 1 and no conclusion is drawn.
  const std::string tenMegabytes(10 << 20, '1');
  const Case cases[] = {
      {{"1", "4", "2", "", "", ""}, "4", "", "", ""},  // cancelled in the fourth row
      {{"1", "5", "2", "3", "3", "1"}, "5", "5", "3", "Pass"},
      {{"1", "5.01", "2", "3", "1", "1"}, "5.01", "5.01", "1", "Fail"},
      {{"1", "1", "2", "3", "3.01", "1"}, "3", "3", "3.01", "Fail"},
      {{"1", "1", "2", "3", tenMegabytes + "x", "1"}, "3", "3", "1", ""},
  };
  auto& page = form.TestPageOf<TReceiverFlatnessPage>(FactoryPage::Flatness3);
  for (const Case& c : cases) {
    for (int r = 0; r < 6; ++r) page.Grid().SetCell(1, r, c.cells[static_cast<std::size_t>(r)]);
    page.Evaluate();
    EXPECT_EQ(page.Grid().GetCell(2, 0), c.receivers);
    EXPECT_EQ(protocol.Grid().GetCell(3, 4), c.protocolRow4);
    EXPECT_EQ(page.Grid().GetCell(2, 4), c.reflection);
    EXPECT_EQ(protocol.Conclusion(2), c.conclusion) << c.receivers << " " << c.reflection;
  }
}

// Twenty rows fall into eight groups. Group g posts its maximum to protocol row 7 + g, so group 7
// goes to row 15, while the page shows it in column 4 at the group's first row, here 18.
TEST_F(FactoryPages, TraceNoiseIsStrictlyBelowEachLimit) {
  auto& page = form.TestPageOf<TTraceNoiseGroupsPage>(FactoryPage::TraceNoise4);
  const auto fill = [&](const std::string& text) {
    for (int r = 0; r < 20; ++r) page.Grid().SetCell(3, r, text);
  };
  fill("0.0009");
  page.Evaluate();
  EXPECT_EQ(protocol.Conclusion(3), "Pass");
  EXPECT_EQ(protocol.Grid().GetCell(3, 8), "0.0009");
  page.Grid().SetCell(3, 2, "0.01");  // group 0's maximum equal to its limit
  page.Evaluate();
  EXPECT_EQ(page.Grid().GetCell(4, 0), "0.01");
  EXPECT_EQ(protocol.Grid().GetCell(3, 7), "0.01");
  EXPECT_EQ(protocol.Conclusion(3), "Fail");
  // A missing cell outranks a failure: group 0 is still at its limit, yet the conclusion turns
  // from Fail to blank.
  page.Grid().SetCell(3, 19, "");  // group 7 incomplete
  page.Evaluate();
  EXPECT_EQ(page.Grid().GetCell(4, 18), "0.0009") << "the group's maximum so far";
  EXPECT_EQ(protocol.Grid().GetCell(3, 15), "");
  EXPECT_EQ(protocol.Conclusion(3), "");
}

// A coefficient is the drift divided by the size of the temperature step from the row before;
// column 6 holds the larger of the two. 0.013 over 0.6 degrees is 0.0217, shown as 0.022, and
// fails. In the partial table 0.003 at 32 degrees stays 0.003, as the step from 31 is one degree.
// Equal temperatures leave nothing to divide by, hence no coefficient.
TEST_F(FactoryPages, TemperatureDrift) {
  struct Row {
    const char *temperature, *drift1, *drift2;
  };
  struct Case {
    const char* name;
    std::vector<Row> rows;
    std::vector<std::string> column6;  // rows 1.. as expected
    const char *result, *conclusion;
  };
  const std::vector<Case> cases = {
      {"0.012 dB over 0.6 degrees", {{"30", "", ""}, {"30.6", "0.012", "0.001"}}, {"0.02"}, "0.02", "Pass"},
      {"0.013 dB over 0.6 degrees", {{"30", "", ""}, {"30.6", "0.001", "0.013"}}, {"0.022"}, "0.022", "Fail"},
      {"equal temperatures", {{"30", "", ""}, {"30", "0.5", "0.5"}, {"30", "0.5", "0.5"}}, {"", ""}, "", ""},
      {"a falling temperature counts by its size", {{"31", "", ""}, {"30.5", "0.005", "0"}}, {"0.01"}, "0.01", "Pass"},
      {"a partial table concludes",
       {{"30", "", ""}, {"31", "0.001", "0.002"}, {"32", "0.003", "0.001"}, {"", "", ""}},
       {"0.002", "0.003", ""}, "0.003", "Pass"},
  };
  for (FactoryPage which : {FactoryPage::ReflectionDrift5, FactoryPage::TransmissionDrift8}) {
    auto& page = form.TestPageOf<TTemperatureDriftPage>(which);
    const int item = page.Item();
    for (const Case& c : cases) {
      page.Clear();
      // Stale coefficients of an earlier run go on both pages.
      for (int r = 1; r < 13; ++r) page.Grid().SetCell(6, r, "9");
      for (std::size_t r = 0; r < c.rows.size(); ++r) {
        page.Grid().SetCell(1, static_cast<int>(r), c.rows[r].temperature);
        page.Grid().SetCell(2, static_cast<int>(r), c.rows[r].drift1);
        page.Grid().SetCell(3, static_cast<int>(r), c.rows[r].drift2);
      }
      page.Evaluate();
      EXPECT_EQ(page.Grid().GetCell(4, 0), "") << "row 0 has no coefficients";
      for (std::size_t r = 0; r < c.column6.size(); ++r)
        EXPECT_EQ(page.Grid().GetCell(6, static_cast<int>(r) + 1), c.column6[r]) << c.name << " row " << r + 1;
      EXPECT_EQ(page.Grid().GetCell(6, 12), "") << c.name;
      EXPECT_EQ(page.Label(2), c.result) << c.name;
      EXPECT_EQ(protocol.Grid().GetCell(3, FactoryItemRow(item) + 1), c.result) << c.name;
      EXPECT_EQ(protocol.Conclusion(item), c.conclusion) << c.name;
    }
  }
}

// Four minutes give no verdict, five do. The runs of five minutes and two hours fail even without
// needles; from eight hours on, up to 3 needles pass and 4 fail.
TEST_F(FactoryPages, NeedleRunEvaluation) {
  struct Case {
    const char *time, *count, *shownTime, *conclusion;
  };
  const Case cases[] = {
      {"0:04:00", "0", "", ""},          {"0:05:00", "0", "0:05:00", "Fail"}, {"2:00:00", "0", "2:00:00", "Fail"},
      {"8:00:00", "3", "8:00:00", "Pass"}, {"8:00:00", "4", "8:00:00", "Fail"}, {"abc", "0", "", ""},
      {"25:30:00", "1", "25:30:00", "Pass"}, {"25:99", "0", "", ""},          {"-1:00", "0", "", ""},
      {"8:00:00", "x", "", ""},
  };
  auto& page = form.TestPageOf<TNeedleRunPage>(FactoryPage::NeedleRun7);
  for (const Case& c : cases) {
    page.Grid().SetCell(0, 0, c.time);
    page.Grid().SetCell(1, 0, c.count);
    page.Evaluate();
    EXPECT_EQ(protocol.Grid().GetCell(3, 20), c.shownTime) << c.time;
    // Time and count reach the protocol together or not at all, so the count x also blanks a
    // readable 8:00:00.
    EXPECT_EQ(protocol.Grid().GetCell(3, 21), c.shownTime[0] ? c.count : "") << c.time;
    EXPECT_EQ(protocol.Conclusion(6), c.conclusion) << c.time << " " << c.count;
  }
}

// Minutes and seconds need two digits below 60, while hours may pass 24: 25 x 3600 + 30 x 60 =
// 91800. Two fields mean hours and minutes, so 0:05 is 300 seconds.
TEST(FactoryElapsedTime, OneFixedFormWithUnboundedHours) {
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"0:05", 300},   {"8:00", 28800},        {"25:30:00", 91800}, {"0:00:59", 59},
      {"25:99", {}},   {"abc", {}},            {"-1:00", {}},       {"1:5", {}},
      {"", {}},        {"99999999999:00", {}}, {"1:00:60", {}},     {"1:00:00:00", {}},
  };
  for (const auto& [text, seconds] : cases) EXPECT_EQ(ReadElapsedSeconds(text), seconds) << text;
  EXPECT_EQ(ElapsedTimeText(91800), "25:30:00");
  EXPECT_EQ(ElapsedTimeText(-5), "0:00:00");
}

// Page 7 over a service object whose spur search ends as the case says, each run one hour of
// the counter clock.
TEST(FactoryNeedleRun, RunsUntilEightHoursOrAStoppedSearch) {
  struct Case {
    const char* name;
    // 99 is never reached, so in those cases the page itself must end the run at eight hours.
    int runsThatEnd;  // later runs are stopped
    std::vector<int> needlesPerRun;
    const char *time, *count, *conclusion;
  };
  const Case cases[] = {
      {"stopped in the first run", 0, {}, "", "", ""},
      {"stopped after 2 hours", 2, {0, 0}, "2:00:00", "0", "Fail"},
      {"8 hours with 3 needles", 99, {1, 0, 0, 1, 0, 0, 1, 0}, "8:00:00", "3", "Pass"},
      {"8 hours with 4 needles", 99, {1, 1, 1, 1, 0, 0, 0, 0}, "8:00:00", "4", "Fail"},
  };
  for (const Case& c : cases) {
    StoringService service;
    AnalyzerContext context;
    context.service = &service;
    platform::TimePoint now{};
    FactoryTestPacing pacing;
    pacing.now = [&] { return now; };
    pacing.needleRunMs = 2000;
    int runs = 0;
    service.needleRun = [&](int ms) {
      EXPECT_EQ(ms, 2000);
      EXPECT_TRUE(service.a.RfPowerControlState) << "the set-up repeated before each run";
      // A stopped search returns before the clock and the needle total move, so a stop in the
      // third run reads 2:00:00 and one in the first leaves both cells blank.
      if (runs >= c.runsThatEnd) return false;
      now += std::chrono::hours(1);
      // Needles add to a running total on the service. A ninth run would make at() throw, as the
      // lists end at eight.
      service.needles += c.needlesPerRun.at(static_cast<std::size_t>(runs++));
      return true;
    };
    ScriptedFactoryTest presenter;
    PerfTestSession session;
    session.context = &context;
    TFactoryTest form(session, pacing, &presenter);
    // Left uncleared, the 3 needles of the third case would read 10 and turn its Pass into a Fail.
    service.needles = 7;  // cleared by the run
    auto& page = form.TestPageOf<TNeedleRunPage>(FactoryPage::NeedleRun7);
    ASSERT_TRUE(PressFactoryButton(page, "bt7_m"));
    EXPECT_EQ(page.Grid().GetCell(0, 0), c.time) << c.name;
    EXPECT_EQ(page.Grid().GetCell(1, 0), c.count) << c.name;
    EXPECT_EQ(form.Protocol().Conclusion(6), c.conclusion) << c.name;
    EXPECT_LE(runs, 8) << c.name;
  }
}

}  // namespace factory_pages_test
}  // namespace
}  // namespace orbel::test
