// A trace's Touchstone export as it shows its parameters, and the CSV export of a channel's
// traces, each read back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "foundation/abort.h"
#include "model/touchstone_read.h"
#include "support/temp_dir.h"
#include "trace/export/trace_csv_export.h"
#include "trace/export/trace_touchstone_export.h"
#include "trace/trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;

// Exports the traces of a fixture's channel to Touchstone and CSV files and reads them back.
// ParameterValues computes known values per parameter, FillAll puts them into the channel, and
// after the export the same function gives the values to expect. Touchstone files come back
// through the model's readers, while CSV files are split with Lines and then at the commas. The
// refusal tests also check that an old file keeps its content or that no file appears.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// Distinct values per parameter and point, an exact 0 among them.
std::vector<Complex> ParameterValues(int n, int r, int s) {
  std::vector<Complex> v;
  // The real parts start at 0.1, 0.2, 0.3 and 0.4 for S11, S21, S12 and S22 and grow by 0.01 per
  // point, so with the few points used here no two parameters can be confused. S21 at point 2 is
  // 0.22 + 0.1j.
  for (int i = 0; i < n; ++i) v.push_back({0.1 * (r + 2 * s + 1) + 0.01 * i, -0.05 * i + 0.2 * r});
  if (r == 0 && s == 0) v[0] = {0, 0};
  return v;
}

// The values depend on the fixture's point count, and all four parameters are filled because a
// two-port file needs them whatever the trace shows.
void FillAll(TraceFixture& f) {
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) f.SetS(r, s, ParameterValues(f.Count(), r, s));
}

void ExpectNearList(const std::vector<Complex>& got, const std::vector<Complex>& want, double tol) {
  // Stops this helper before it indexes lists of different lengths. The calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].re, want[i].re, tol) << i;
    EXPECT_NEAR(got[i].im, want[i].im, tol) << i;
  }
}

TEST(TraceTouchstoneExport, OnePortTabRealImaginary) {
  test::TempDir dir;
  TraceFixture f(5);
  FillAll(f);
  const std::string name = (dir / "one").string();
  // The name carries no extension: one port makes it "one.s1p". The two zeros select tabs and
  // real/imaginary pairs, as the title and option lines below show.
  WriteTouchstoneTrace(f.Trace(), name, 1, 0, 0, {0});
  const std::vector<std::string> lines = Lines(test::readFile(dir / "one.s1p"));
  // Five header lines and five points are the least the file can hold.
  ASSERT_GE(lines.size(), 5u + 5u);
  EXPECT_EQ(lines[2], "! S11(Correction: None)");
  EXPECT_EQ(lines[3], "! Frequency \tS11 Re/Im");
  EXPECT_EQ(lines[4], "# Hz S RI R 50");
  const TTouchstoneData back = ReadTouchstone1Port((dir / "one.s1p").string());
  // The reader returns an exact 0 as 1e-10.
  ExpectNearList(back.S11, ParameterValues(5, 0, 0), 2e-10);
}

// Every format that gives complex values reads back as the values, all four parameters in
// the order S11 S21 S12 S22, and the trace is back at its own parameter afterwards.
TEST(TraceTouchstoneExport, TwoPortsReadBackInEveryExportedFormat) {
  struct Case {
    int traceFormat, separator, fileFormat;
  };
  const Case cases[] = {{0, 1, 2}, {5, 0, 1}, {6, 1, 0}, {10, 0, 0}, {15, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.traceFormat);
    test::TempDir dir;
    TraceFixture f(7);
    TTrace& t = f.Trace();
    // The trace shows S21 while the export has to go through all four parameters, so a trace left
    // at another one would be noticed below.
    t.SetMeasParameter(1, 1, 0);
    t.Scales().SetFormat(c.traceFormat);
    FillAll(f);
    // A copy taken before the export. The comparison afterwards is exact, since the restored trace
    // has to show the same numbers again and not merely close ones.
    const std::vector<ValuePair> shown = t.GetDisplayData();
    WriteTouchstoneTrace(t, (dir / "two").string(), 2, c.separator, c.fileFormat, {0, 1});
    EXPECT_EQ(t.Receiver(), 1);
    EXPECT_EQ(t.Source(), 0);
    ASSERT_EQ(t.GetDisplayData().size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(t.GetDisplayData()[i].first, shown[i].first);
    const TTouchstoneData back = ReadTouchstone2Port((dir / "two.s2p").string());
    ASSERT_EQ(back.Frequencies.size(), 7u);
    // An exact 0 in dB comes back from -200 dB.
    ExpectNearList(back.S11, ParameterValues(7, 0, 0), 1e-9);
    ExpectNearList(back.S21, ParameterValues(7, 1, 0), 1e-9);
    ExpectNearList(back.S12, ParameterValues(7, 0, 1), 1e-9);
    ExpectNearList(back.S22, ParameterValues(7, 1, 1), 1e-9);
    const std::vector<std::string> lines = Lines(test::readFile(dir / "two.s2p"));
    EXPECT_EQ(lines[3], "! S21(Correction: None)");
    EXPECT_EQ(lines[5], "! S22(Correction: None)");
  }
}

TEST(TraceTouchstoneExport, RefusedBeforeAnyFileIsTouched) {
  test::TempDir dir;
  const std::string name = (dir / "kept").string();
  // Old content under the name a two-port export would use makes even an emptied file visible.
  test::writeFile(dir / "kept.s2p", "old");
  struct Case {
    int format, kind, ports;
    std::vector<int> list;
  };
  // The cases differ in one respect each from format 0, kind 1 and ports {0, 1}, which the test
  // above exports. Three have another format, one another kind, one a port index beyond the two
  // ports, and one a list of three ports.
  const Case cases[] = {{2, 1, 2, {0, 1}}, {1, 1, 2, {0, 1}}, {4, 1, 2, {0, 1}}, {0, 2, 2, {0, 1}},
                        {0, 1, 2, {0, 2}}, {0, 1, 3, {0, 1, 0}}};
  for (const Case& c : cases) {
    TraceFixture f(3);
    f.Trace().Scales().SetFormat(c.format);
    f.Trace().SetMeasParameter(c.kind, 0, 0);
    try {
      WriteTouchstoneTrace(f.Trace(), name, c.ports, 0, 0, c.list);
      ADD_FAILURE() << c.format << " " << c.kind;
    } catch (const EAbort& e) {
      EXPECT_EQ(e.HelpContext(), 200);
    }
    EXPECT_EQ(test::readFile(dir / "kept.s2p"), "old");
  }
}

TEST(TraceTouchstoneExport, WithoutTheTransformTheChannelsWriterSavesCorrectedData) {
  test::TempDir dir;
  TraceFixture f(4);
  FillAll(f);
  f.Trace().Response().SetElectricalDelay(1e-9);  // the trace's processing stays out
  // With false the data bypass the trace. A delay of 1 ns would turn the phase in step with
  // frequency, so S21 would not match the stored values if it were applied.
  SaveTraceTouchstone(f.Trace(), false, (dir / "raw").string(), 2, 0, 0, {0, 1});
  const TTouchstoneData back = ReadTouchstone2Port((dir / "raw.s2p").string());
  ExpectNearList(back.S21, ParameterValues(4, 1, 0), 1e-12);
}

TEST(TraceCsvExport, AllTracesRealImaginaryReadBack) {
  test::TempDir dir;
  TraceFixture f(4);
  f.channel->SetTraceCount(2);
  // The second trace moves to S21 and the first stays at S11, which gives the column order checked
  // below.
  f.Trace(1).SetMeasParameter(1, 1, 0);
  FillAll(f);
  // The two ones ask for all traces and for real and imaginary parts. The following false leaves
  // out the header and the true adds the stimulus column.
  ExportTracesCsv(*f.channel, (dir / "ri").string(), 1, 1, false, true, false);
  const std::vector<std::string> lines = Lines(test::readFile(dir / "ri.csv"));
  ASSERT_EQ(lines.size(), 4u) << "no header lines";
  for (int i = 0; i < 4; ++i) {
    std::vector<double> v;
    std::istringstream in(lines[static_cast<size_t>(i)]);
    for (std::string cell; std::getline(in, cell, ',');) v.push_back(std::stod(cell));
    // One stimulus and two numbers for each of the two traces.
    ASSERT_EQ(v.size(), 5u);
    EXPECT_NEAR(v[0], f.Range().Plan().GetPointFrequency(i), 1e-11 * f.Range().Plan().GetPointFrequency(i));
    const Complex s11 = ParameterValues(4, 0, 0)[static_cast<size_t>(i)];
    const Complex s21 = ParameterValues(4, 1, 0)[static_cast<size_t>(i)];
    EXPECT_NEAR(v[1], s11.re, 1e-12);
    EXPECT_NEAR(v[2], s11.im, 1e-12);
    EXPECT_NEAR(v[3], s21.re, 1e-12);
    EXPECT_NEAR(v[4], s21.im, 1e-12);
  }
}

TEST(TraceCsvExport, DisplayedValuesAndDifferingStimuli) {
  test::TempDir dir;
  TraceFixture f(5, 1e9, 2e9);
  f.channel->SetTraceCount(2);
  FillAll(f);
  // The second trace now has a time axis and the first still has frequencies, so one stimulus
  // column cannot serve both.
  f.Trace(1).TimeDomain().SetTransform(true);
  const std::string name = (dir / "disp").string();
  try {
    ExportTracesCsv(*f.channel, name, 1, 0, true, true, false);
    ADD_FAILURE();
  } catch (const EAbort& e) {
    EXPECT_STREQ(e.what(), "The trace stimuli differ");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "disp.csv"));
  // Without the stimulus column the differing axes do not matter, and the same traces are
  // exported.
  ExportTracesCsv(*f.channel, name, 1, 0, true, false, false);
  const std::vector<std::string> lines = Lines(test::readFile(dir / "disp.csv"));
  ASSERT_EQ(lines.size(), 3u + 5u);
  // The title line starts directly with the first trace, so no stimulus title was left behind.
  // Above it stand two more header lines.
  EXPECT_EQ(lines[2].rfind("! S11(dB),", 0), 0u) << lines[2];

  f.Trace(1).TimeDomain().SetTransform(false);
  f.Trace(0).Scales().SetFormat(10);  // Smith real/imaginary: two columns of the readout
  // The 0 after the name exports a single trace: the rows have three cells although the channel
  // has two traces. This also replaces the file written before.
  ExportTracesCsv(*f.channel, name, 0, 0, false, true, false);
  const std::vector<std::string> smith = Lines(test::readFile(dir / "disp.csv"));
  ASSERT_EQ(smith.size(), 5u);
  // With no header, row 2 of the file is point 2 of the trace.
  const ValuePair p = f.Trace(0).GetFormattedValue(2);
  std::istringstream in(smith[2]);
  std::vector<double> v;
  for (std::string cell; std::getline(in, cell, ',');) v.push_back(std::stod(cell));
  ASSERT_EQ(v.size(), 3u);
  EXPECT_NEAR(v[1], p.first, 1e-12);
  EXPECT_NEAR(v[2], p.second, 1e-12);
}

}  // namespace
}  // namespace orbel
