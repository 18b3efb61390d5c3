// The thermal coefficient dialog on generated measurement files: the fits and their RMS against
// slopes the files were made with, the selection, unwrapping, shading and plotting rules, the
// refusals of damaged files and meaningless selections (the table kept), and the write into an
// emulated calibration module read back from its capacity address.
#include "service/vovizor_coefficients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "controls/color_math.h"
#include "controls/recording_canvas.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/files/crc32.h"
#include "foundation/files/data_folders.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/fitting.h"
#include "support/calkit/fake_ecal.h"
#include "support/platform/fake_system_clock.h"
#include "support/service/thermo_file_writer.h"
#include "support/vovizor/front_end_fixture.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/characterization_header.h"
#include "vovizor/records/characterization_records.h"

namespace orbel::test {
namespace vovizor_coefficients_test {

// Frequencies are in hertz here and in megahertz in the table: 1e6 reads back as "1.000" in the
// first data row and 8e9 as "8000.000" in the last.
constexpr double kStart = 1e6, kStop = 8e9;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The slopes the generated files are made with, per block and point.
double MagnitudeSlope(int k, int p) { return 0.001 * (k + 1) * (1 + 0.3 * std::sin(p * 0.05)); }
// Degrees of phase per degree of temperature. The slope grows with the block number, so a column
// filled from the wrong block fails the comparison.
double PhaseSlope(int k, int p) { return 0.2 + 0.05 * k + 0.01 * std::cos(p * 0.07); }

// dB and degrees linear in temperature; the phases start at 175 degrees and cross 180.
Complex LinearValue(int k, int p, double t) {
  // At 15 degrees block k sits at -6 - 0.01k dB, and each further degree adds the block's slope,
  // so a least squares fit of the dB values must return that slope exactly.
  const double db = -6 - 0.01 * k + MagnitudeSlope(k, p) * (t - 15);
  // Block 3 at point 0 has a slope of 0.36, so at 30 degrees its phase is 175 + 5.4 = 180.4, which
  // the complex value can only give back as -179.6. The fit therefore has to unwrap. Block 0 ends
  // at 178.15 and does not wrap.
  const double deg = 175 + PhaseSlope(k, p) * (t - 15);
  const double amp = std::pow(10.0, db / 20), rad = deg * std::numbers::pi / 180;
  return {amp * std::cos(rad), amp * std::sin(rad)};
}

// Each record r repeats all blocks at its own temperature. An empty temperature list makes a file
// with no records, which the edge case test relies on.
std::vector<std::uint8_t> LinearFile(const std::vector<double>& temperatures, int points, int extraBlocks = 0) {
  return ThermoFile(temperatures, points, kStart, kStop, extraBlocks,
                    [&](int r, int k, int p) { return LinearValue(k, p, temperatures[static_cast<std::size_t>(r)]); });
}

// The boxes' texts in order.
std::vector<std::string> Texts(const RecordingBoxes& boxes) {
  std::vector<std::string> t;
  for (const RecordedBox& b : boxes.shown) t.push_back(b.text);
  return t;
}

// The serial is joined to the folder path as it stands, so "../x" lands outside the folder. A
// second call with the same serial replaces the file.
void PutFile(const std::string& serial, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(GetDataFolder(DataFolder::VoviZorTemperature, true) + serial + ".dat", std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Column comes first, then row; row 0 holds the titles, so point p is in row p + 1. The text is
// parsed back, so comparisons carry the rounding of the cell's seven decimals.
double Cell(const TVoviZorCoefficients& d, int col, int row) { return std::stod(d.sgTable().Cell(col, row)); }

// The one dialog lives for a whole test, so its smoothing, target and table carry over from one
// serial to the next. It is declared last because it is built on the members above it and must be
// destroyed before them.
class Coefficients : public ::testing::Test {
protected:
  // The data root is emptied before as well as after each test, so files left by an aborted run
  // cannot show up in the serial list or be read in place of a missing one.
  void SetUp() override { std::filesystem::remove_all(GetDataRoot()); }
  void TearDown() override { std::filesystem::remove_all(GetDataRoot()); }
  // A dialog on the serial's file.
  TVoviZorCoefficients& Dialog(const std::string& serial, const std::vector<std::uint8_t>& bytes) {
    // Only the file and the serial text are set here. Nothing is loaded until the test calls a
    // load, a calculation or a write, so the table still shows the previous result.
    PutFile(serial, bytes);
    dialog.SetSerialText(serial);
    return dialog;
  }

  TMarkerProperties markers;
  TDisplayProperties display{markers};
  FakeSystemClock clock;
  FakeECal ecal;
  RecordingBoxes boxes;
  TVoviZorCoefficients dialog{ecal, display, clock};
};

TEST_F(Coefficients, CalculateGivesTheSlopesBackAndSmoothingIsTheGaussianOfHalfWidthPointsBy50) {
  const std::vector<double> temperatures{15, 19.5, 24.25, 30};
  Dialog("SN1", LinearFile(temperatures, 801));
  dialog.SetSmoothing(false);
  ASSERT_TRUE(dialog.btCalculateClick());
  ASSERT_EQ(dialog.sgTable().RowCount(), 802);
  EXPECT_EQ(dialog.sgTable().Cell(0, 0), "Freq");
  // Columns 1 to 18 are the magnitudes of blocks 0 to 17 and columns 19 to 36 their phases, so
  // column 22 is the phase of block 3.
  EXPECT_EQ(dialog.sgTable().Cell(22, 0), "phase Open B");
  EXPECT_EQ(dialog.sgTable().Cell(0, 1), "1.000");
  EXPECT_EQ(dialog.sgTable().Cell(0, 801), "8000.000");
  for (int k = 0; k < 14; ++k) {
    for (int p : {0, 400, 800}) {
      // Seven decimals round by up to 5e-8; the tolerance of 6e-8 allows for that and a little
      // floating-point error.
      EXPECT_NEAR(Cell(dialog, 1 + k, 1 + p), MagnitudeSlope(k, p), 6e-8) << k << " " << p;
      EXPECT_NEAR(Cell(dialog, 19 + k, 1 + p), PhaseSlope(k, p), 6e-8) << k << " " << p;
    }
  }
  // Without a module the file holds no blocks 14..17: their 1 + 0j blocks have zero slopes.
  EXPECT_EQ(dialog.sgTable().Cell(15, 1), "0.0000000");
  EXPECT_EQ(dialog.sgTable().Cell(36, 801), "0.0000000");

  dialog.SetSmoothing(true);
  ASSERT_TRUE(dialog.btCalculateClick());
  for (int k : {0, 9}) {
    std::vector<double> magnitude, phase;
    for (int p = 0; p < 801; ++p) {
      magnitude.push_back(MagnitudeSlope(k, p));
      phase.push_back(PhaseSlope(k, p));
    }
    // 801 points div 50 gives the half-width 16. The expected curve is smoothed from the exact
    // slopes, which works because the unsmoothed fit has just been shown to match them.
    GaussSmooth(magnitude, 16);
    GaussSmooth(phase, 16);
    // Points 0, 10 and 800 lie closer than 16 points to an end of the sweep, so the handling of
    // the window at the edges is compared as well as the middle.
    for (int p : {0, 10, 400, 800}) {
      EXPECT_NEAR(Cell(dialog, 1 + k, 1 + p), magnitude[static_cast<std::size_t>(p)], 6e-8) << k << " " << p;
      EXPECT_NEAR(Cell(dialog, 19 + k, 1 + p), phase[static_cast<std::size_t>(p)], 6e-8) << k << " " << p;
    }
  }
  EXPECT_NE(Cell(dialog, 1, 11), MagnitudeSlope(0, 10)) << "smoothed";
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Coefficients, RmsIsZeroOnLinesAndThePartsScatterAboutTheLineThroughTheMiddleRecord) {
  Dialog("LIN", LinearFile({15, 20, 25, 30}, 5));
  dialog.SetSmoothing(false);
  dialog.SetTarget(TVoviZorCoefficients::Target::Rms);
  ASSERT_TRUE(dialog.btCalculateClick());
  // On exact lines the distance from the fit is only rounding error, which must stay below half of
  // the last shown decimal in all 36 value columns.
  for (int col = 1; col < 37; ++col)
    for (int row = 1; row <= 5; ++row) ASSERT_EQ(dialog.sgTable().Cell(col, row), "0.0000000") << col << " " << row;

  // Deviations off the lines: +0.2 dB and -3 degrees at the second record, +0.1 dB at the last.
  const std::vector<double> t{15, 21, 26, 30};
  const double dDb[] = {0, 0.2, 0, 0.1}, dDeg[] = {0, -3, 0, 0};
  // Multiplying by amp and turning by rad adds dDb decibels and dDeg degrees to the linear value,
  // so the deviations are the same for every block and point.
  const auto value = [&](int r, int k, int p) {
    const Complex z = LinearValue(k, p, t[static_cast<std::size_t>(r)]);
    const double amp = std::pow(10.0, dDb[r] / 20), rad = dDeg[r] * std::numbers::pi / 180;
    return Complex{amp * (z.re * std::cos(rad) - z.im * std::sin(rad)), amp * (z.re * std::sin(rad) + z.im * std::cos(rad))};
  };
  Dialog("DEV", ThermoFile(t, 5, kStart, kStop, 0, value));
  ASSERT_TRUE(dialog.btCalculateClick());
  // The test's own least squares and the formula: the line of the fitted slope through record
  // N div 2 = 2; voltage ratios for the magnitude.
  for (int k : {0, 7}) {
    const int p = 3;
    std::vector<double> db, deg;
    for (int r = 0; r < 4; ++r) {
      db.push_back(-6 - 0.01 * k + MagnitudeSlope(k, p) * (t[r] - 15) + dDb[r]);
      deg.push_back(175 + PhaseSlope(k, p) * (t[r] - 15) + dDeg[r]);
    }
    // Slope from sums centred on the means. For these temperatures the mean is 23 and sxx is 64 +
    // 4 + 9 + 49 = 126.
    const auto slopeOf = [&](const std::vector<double>& y) {
      double mx = 0, my = 0;
      for (int r = 0; r < 4; ++r) mx += t[r] / 4, my += y[r] / 4;
      double sxy = 0, sxx = 0;
      for (int r = 0; r < 4; ++r) sxy += (t[r] - mx) * (y[r] - my), sxx += (t[r] - mx) * (t[r] - mx);
      return sxy / sxx;
    };
    const double sm = slopeOf(db), sp = slopeOf(deg);
    double em = 0, ep = 0;
    for (int r = 0; r < 4; ++r) {
      // The line is held to record 2 at 26 degrees, not to the means, so the RMS is larger than
      // the usual least squares residual. For phase, the -3 degrees at 21 tilts the slope by
      // (-2)(-3) / 126 = 0.048.
      const double pm = db[2] + sm * (t[r] - t[2]), pp = deg[2] + sp * (t[r] - t[2]);
      // The magnitude error is taken between voltage ratios, after converting both dB values,
      // while the phase error below stays in degrees.
      em += std::pow(std::pow(10, pm / 20) - std::pow(10, db[r] / 20), 2);
      ep += std::pow(pp - deg[r], 2);
    }
    EXPECT_NEAR(Cell(dialog, 1 + k, 1 + p), std::sqrt(em / 4), 6e-8) << k;
    EXPECT_NEAR(Cell(dialog, 19 + k, 1 + p), std::sqrt(ep / 4), 6e-8) << k;
    // Guards against both sides agreeing on almost nothing: the phase errors are about -0.52,
    // 2.76, 0 and 0.19 degrees, which gives an RMS near 1.41.
    EXPECT_GT(Cell(dialog, 19 + k, 1 + p), 0.5);
  }
}

TEST_F(Coefficients, ThePartsEdgeCases) {
  // R = 0 loads and selects nothing.
  Dialog("EMPTY", LinearFile({}, 3));
  // A file without records is well formed, so the complaint is about the data and not about
  // reading the file.
  EXPECT_FALSE(dialog.btCalculateClick());
  EXPECT_EQ(Texts(boxes), std::vector<std::string>{"No meaningful data"});

  // Selection: [T1 - 0.1, T2 + 0.3].
  Dialog("SEL", LinearFile({14.85, 14.95, 22, 30.25, 30.35}, 3));
  ASSERT_TRUE(dialog.LoadMeasurementFile());
  dialog.SelectRecords();
  EXPECT_EQ(dialog.SelectedCount(), 3u);

  // The step from 170 to -175 is -345, so 360 is added and 185 results. The next value is compared
  // with the corrected 185, not with -175, and so 178 stays as it is.
  std::vector<double> phases{170, -175, 178};
  UnwrapPhaseDegrees(phases);
  EXPECT_EQ(phases, (std::vector<double>{170, 185, 178}));

  // Shading in "Coefficients": 0.0025 dB per degree is d = 2.5, g = 25, l = 3.
  TEmiStringGrid& table = dialog.sgTable();
  table.SetRowCount(3);
  struct Shade {
    int col;
    std::string text;
    TColor colour;
  };
  // The colour fades from white by the size of the slope, whatever its sign. The magnitude 0.0025
  // lowers green by 3 and blue by 25; the phase -0.02 lowers them by 2 and 20, so a phase slope is
  // shaded a tenth as strongly. Values that are not finite turn plain red.
  const Shade shades[] = {
      {1, "0.0025000", MakeRGB(255, 252, 230)},
      {1, "0.0000000", MakeRGB(255, 255, 255)},
      {19, "-0.0200000", MakeRGB(255, 253, 235)},
      {1, "nan", MakeRGB(255, 0, 0)},
      {1, "inf", MakeRGB(255, 0, 0)},
  };
  for (const Shade& s : shades) {
    table.SetCell(s.col, 1, s.text);
    // An arbitrary start colour shows whether the handler wrote at all: it must be replaced for a
    // normal cell and survive for a selected one.
    TColor colour = 0x123456;
    // The handler takes the row first and then the column, the reverse of SetCell and Cell.
    dialog.sgTableGetCellColor(1, s.col, {}, colour);
    EXPECT_EQ(colour, s.colour) << s.text;
    colour = 0x123456;
    dialog.sgTableGetCellColor(1, s.col, {.selected = true}, colour);
    EXPECT_EQ(colour, 0x123456u) << "a selected cell keeps its colour";
  }

  // A title click plots the column, 0.1 per division for phase unless frozen.
  Dialog("SN", LinearFile({15.02, 23.5, 30.01}, 4));
  dialog.SetSmoothing(false);
  ASSERT_TRUE(dialog.btCalculateClick());
  // The mouse positions below come from CellRect, so the grid needs a size first; 4000 pixels give
  // its 37 columns room for about 108 each.
  table.SetBounds(0, 0, 4000, 400);
  const TRect title = table.CellRect(23, 0);
  ASSERT_EQ(table.Cell(23, 0), "phase Load A");
  TTemperatureChart& chart = dialog.Chart();
  dialog.sgTableMouseDown(title.left + 2, title.top + 2);
  EXPECT_TRUE(chart.Visible());
  ASSERT_EQ(chart.View().CurveCount(), 1);
  EXPECT_EQ(chart.View().Scale(), 0.1);
  EXPECT_TRUE(chart.View().ShowLegend());
  EXPECT_EQ(chart.View().XStart(), kStart);
  EXPECT_EQ(chart.View().XStop(), kStop);
  TRecordingCanvas canvas;
  chart.View().SetBounds(0, 0, 600, 300);
  chart.View().Paint(canvas);
  bool named = false;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text)) named = named || op.text == "Tr1 Slope(f) phase Load A";
  EXPECT_TRUE(named);
  // The phase click left the scale at 0.1. A magnitude column is clicked next, and while the scale
  // is frozen it must not bring its own.
  chart.SetFreezeScale(true);
  const TRect magnitudeTitle = table.CellRect(5, 0);
  dialog.sgTableMouseDown(magnitudeTitle.left + 2, magnitudeTitle.top + 2);
  EXPECT_EQ(chart.View().Scale(), 0.1) << "frozen";
  chart.SetFreezeScale(false);
  // A press on a data cell or the frequency title plots nothing.
  chart.btClearClick();
  const TRect data = table.CellRect(23, 1), freq = table.CellRect(0, 0);
  dialog.sgTableMouseDown(data.left + 2, data.top + 2);
  dialog.sgTableMouseDown(freq.left + 2, freq.top + 2);
  EXPECT_EQ(chart.View().CurveCount(), 0);

  // A double-click plots the point's records and their fit, named by the temperatures.
  table.MoveTo(5, 2);
  table.DblClick();
  ASSERT_EQ(chart.View().CurveCount(), 2);
  // The horizontal axis now carries temperature instead of frequency, from the first to the last
  // selected record.
  EXPECT_EQ(chart.View().XStart(), 15.02);
  EXPECT_EQ(chart.View().XStop(), 30.01);
  EXPECT_EQ(chart.View().Scale(), 0.01);
  EXPECT_FALSE(chart.View().ShowLegend());
  bool temperatures = false;
  // The double-click leaves the legend off, so it is switched on before painting to look for the
  // curve's name. The canvas is cleared so that only texts of the new painting are searched.
  chart.SetShowLegend(true);
  canvas.Clear();
  chart.View().Paint(canvas);
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text)) temperatures = temperatures || op.text == "Tr2 15.02;23.5;30.01;";
  EXPECT_TRUE(temperatures);
}

// Every refusal leaves the table as the last good calculation filled it.
TEST_F(Coefficients, DamagedFilesAndMeaninglessSelectionsAreRefusedAndTheTableKept) {
  Dialog("GOOD", LinearFile({15, 22, 30}, 3));
  ASSERT_TRUE(dialog.btCalculateClick());
  // Row 2 is the second of three points. Each refusal below must leave this text and the row count
  // of 4 (titles and three points) unchanged.
  const std::string kept = dialog.sgTable().Cell(1, 2);
  // The first block's point count follows the file header directly. Only those four bytes change,
  // so the count no longer agrees with the data behind it.
  const auto withCount = [](std::uint32_t n) {
    std::vector<std::uint8_t> b = LinearFile({15, 30}, 3);
    std::memcpy(b.data() + kThermoFileHeaderSize, &n, 4);
    return b;
  };
  const auto withDouble = [](std::size_t at, double v) {
    std::vector<std::uint8_t> b = LinearFile({15, 30}, 3);
    std::memcpy(b.data() + at, &v, 8);
    return b;
  };
  // The record count is the first field of the header. The largest 32-bit value stands over a file
  // of two records, so any size worked out from it in 32 bits would wrap around.
  std::vector<std::uint8_t> huge = LinearFile({15, 30}, 3);
  const std::uint32_t most = 4294967295u;
  std::memcpy(huge.data(), &most, 4);
  std::vector<std::uint8_t> truncated = LinearFile({15, 30}, 3);
  truncated.resize(truncated.size() - 12);
  std::vector<std::uint8_t> unequal = LinearFile({15, 30}, 3);
  const std::uint32_t four = 4;
  // The second block claims 4 points while the first has 3; all blocks of a file must agree on the
  // count.
  std::memcpy(unequal.data() + kThermoFileHeaderSize + ThermoBlockSize(3), &four, 4);
  // A block is a 4-byte count, then 16 bytes of complex value per point; the temperature follows
  // the three points of the first block.
  const std::size_t firstTemperature = kThermoFileHeaderSize + 4 + 16 * 3;
  struct Case {
    const char* what;
    std::string serial;
    std::vector<std::uint8_t> bytes;
    std::string temperatures;  // T1 and T2
    const char* message;
  };
  // The E serials are damaged files that fail to load. The M serials load but leave nothing to
  // fit: a slope needs at least two different temperatures, as otherwise the spread it is divided
  // by is zero. In M4 the window becomes -0.1 to 0.3 and misses both records.
  const Case cases[] = {
      {"empty", "E1", {}, "", "File read error"},
      {"truncated in a block", "E2", truncated, "", "File read error"},
      {"R = 4294967295", "E3", huge, "", "File read error"},
      {"n = 0", "E4", withCount(0), "", "File read error"},
      {"n = 1602", "E5", withCount(1602), "", "File read error"},
      {"n differing between blocks", "E6", unequal, "", "File read error"},
      {"NaN temperature", "E7", withDouble(firstTemperature, kNaN), "", "File read error"},
      {"NaN value", "E8", withDouble(kThermoFileHeaderSize + 4, kNaN), "", "File read error"},
      {"infinite start", "E9", withDouble(4, INFINITY), "", "File read error"},
      {"one record", "M1", LinearFile({20}, 3), "", "No meaningful data"},
      {"two records at one temperature", "M2", LinearFile({20, 20}, 3), "", "No meaningful data"},
      {"every record at one temperature", "M3", LinearFile({20, 20, 20, 20}, 3), "", "No meaningful data"},
      {"T1 and T2 'abc' read as 0", "M4", LinearFile({15, 30}, 3), "abc", "No meaningful data"},
      {"serial ../x", "../x", {}, "", "File read error"},
      {"serial with a separator", "a/b", {}, "", "File read error"},
      {"empty serial", "", {}, "", "File read error"},
      {"300-character serial", std::string(300, 'S'), {}, "", "File read error"},
  };
  // Files the serials would reach outside the folder.
  PutFile("../x", LinearFile({15, 30}, 3));
  // Opening a file for writing does not create its directory, so "a" must exist before "a/b" can
  // be written.
  std::filesystem::create_directories(GetDataFolder(DataFolder::VoviZorTemperature, true) + "a");
  PutFile("a/b", LinearFile({15, 30}, 3));
  for (const Case& c : cases) {
    boxes.shown.clear();
    // E1 has no bytes but still gets a file, so it tests an empty file and not a missing one. The
    // serials with separators, the empty one and the long one write nothing here.
    if (!c.bytes.empty() || c.serial.starts_with("E")) PutFile(c.serial, c.bytes);
    dialog.SetSerialText(c.serial);
    // Both limits are set again for every case, so the "abc" of M4 does not carry over to the
    // cases after it.
    dialog.SetTBeginText(c.temperatures == "abc" ? "abc" : "15");
    dialog.SetTEndText(c.temperatures == "abc" ? "abc" : "30");
    EXPECT_FALSE(dialog.btCalculateClick()) << c.what;
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(dialog.sgTable().RowCount(), 4) << c.what;
    EXPECT_EQ(dialog.sgTable().Cell(1, 2), kept) << c.what;
    // A refusal drops the selection although it keeps the table. M1 has a record inside the window
    // at 20 degrees and still ends with a count of 0.
    EXPECT_EQ(dialog.SelectedCount(), 0u) << c.what;
  }
  // One point per block: the start frequency, no step; 49 points smooth with half-width 0.
  Dialog("ONE", LinearFile({15, 30}, 1));
  ASSERT_TRUE(dialog.btCalculateClick());
  EXPECT_EQ(dialog.sgTable().RowCount(), 2);
  EXPECT_EQ(dialog.sgTable().Cell(0, 1), "1.000");
  Dialog("P49", LinearFile({15, 22, 30}, 49));
  dialog.SetSmoothing(true);
  ASSERT_TRUE(dialog.btCalculateClick());
  for (int p : {0, 24, 48}) EXPECT_NEAR(Cell(dialog, 1, 1 + p), MagnitudeSlope(0, p), 6e-8) << p;
}

TEST_F(Coefficients, TheFourMessagesShowUntranslatedWithTheCaptionWarning) {
  // The translator puts angle brackets round any text passed through it, so a translated message
  // would differ from the plain texts compared below.
  SetTextTranslator([](const std::string& text) { return "<" + text + ">"; });
  Dialog("ONE", LinearFile({20}, 2));
  EXPECT_FALSE(dialog.btCalculateClick());
  // No module is present at this point, yet the message is about the file: the write reads and
  // fits the measurements before it looks for the module.
  dialog.SetSerialText("MISSING");
  EXPECT_FALSE(dialog.btWriteTCoeffACMClick());
  Dialog("TWO", LinearFile({15, 30}, 2));
  EXPECT_FALSE(dialog.btWriteTCoeffACMClick());
  ecal.present = true;
  ecal.moduleType = 25;  // outside the type table: no thermal area
  EXPECT_FALSE(dialog.btWriteTCoeffACMClick());
  // The translator is global and is removed before the first ASSERT, so a failed assertion cannot
  // leave it installed for later tests.
  SetTextTranslator({});
  ASSERT_EQ(boxes.shown.size(), 4u);
  const char* texts[] = {"No meaningful data", "File read error", " VoviZor Module is not connected",
                         "VoviZor Module write error"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(boxes.shown[i].text, texts[i]);
    EXPECT_EQ(boxes.shown[i].caption, "Warning");
  }
  // Nothing reached the module of the unknown type.
  for (const std::string& call : ecal.calls) EXPECT_FALSE(call.starts_with("Write") || call.starts_with("Table")) << call;
}

TEST_F(Coefficients, TheSerialListHoldsTheFolderFilesInNameOrder) {
  for (const char* serial : {"SN20", "AB01", "SN03"}) PutFile(serial, LinearFile({15, 30}, 2));
  // The helper can only write .dat files, so this one is renamed to .txt to show that the list
  // filters by extension.
  PutFile("notes", {});
  std::filesystem::rename(GetDataFolder(DataFolder::VoviZorTemperature, true) + "notes.dat",
                          GetDataFolder(DataFolder::VoviZorTemperature, true) + "notes.txt");
  dialog.FormShow();
  EXPECT_EQ(dialog.SerialList(), (std::vector<std::string>{"AB01", "SN03", "SN20"}));
  EXPECT_EQ(dialog.AvailableList(), dialog.SerialList());
  // Showing the dialog also fills in the first serial of the sorted list.
  EXPECT_EQ(dialog.SerialText(), "AB01");
}

// ---- the write into an emulated module

class ModuleWrite : public FrontEndFixture, public ::testing::Test {
protected:
  void SetUp() override { std::filesystem::remove_all(GetDataRoot()); }
  void TearDown() override { std::filesystem::remove_all(GetDataRoot()); }
  // The module list must be refreshed before a plugged module is noticed. The result is true only
  // if the front end then reports the requested type.
  bool PlugType(int type) {
    if (!emu.plug("acm", type, "TC000001")) return false;
    modules->RefreshModules();
    return ecal->IsModulePresent() && ecal->GetModuleType() == type;
  }
  // The address is passed by value, so a look at raw bytes does not move the caller's read
  // position, unlike the checked reads in the test below.
  std::vector<std::uint8_t> Memory(std::uint32_t address, std::uint32_t n) {
    std::vector<std::uint8_t> bytes(n);
    EXPECT_TRUE(modules->ReadMemory(0, address, bytes.data(), n));
    return bytes;
  }

  TMarkerProperties markers;
  TDisplayProperties display{markers};
  FakeSystemClock clock;
  RecordingBoxes boxes;
};

TEST_F(ModuleWrite, TheHeaderAndEveryColumnReadBackFromTheCapacityAddress) {
  clock.now = {2025, 3, 7, 8, 5, 9};
  struct Case {
    int type;
    int extraBlocks;  // in the file
    std::size_t columns;
  };
  // Type 0 stores 14 blocks, type 3 stores 18, each as a magnitude and a phase column. The file
  // for type 3 has only two extra blocks, so two of blocks 14 to 17 must be filled in with 1 + 0j.
  for (const Case& c : {Case{0, 0, 28}, Case{3, 2, 36}}) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(PlugType(c.type));
    const std::string serial = "SERIAL-NUMBER-ABCDEFGHIJ";  // 24 characters: 20 are stored
    PutFile(serial, LinearFile({15, 22, 30}, 7, c.extraBlocks));
    TVoviZorCoefficients dialog(*ecal, display, clock);
    dialog.SetSerialText(serial);
    // The RMS view is chosen on purpose: the write must switch to coefficients and calculate them,
    // or the module would receive the scatter instead of the slopes.
    dialog.SetTarget(TVoviZorCoefficients::Target::Rms);
    ASSERT_TRUE(dialog.btWriteTCoeffACMClick());
    EXPECT_EQ(dialog.GetTarget(), TVoviZorCoefficients::Target::Coefficients);
    EXPECT_TRUE(boxes.shown.empty());
    std::uint32_t address = ModuleCapacity(c.type);
    ThermalHeaderBytes header{};
    // The read moves the address past the header, to the first column's table.
    ASSERT_TRUE(modules->ReadCheckedBlock(0, address, header.data(), kThermalHeaderSize));
    const std::vector<std::uint8_t> raw = Memory(ModuleCapacity(c.type), 80);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.data()), 11), std::string("2025/03/07\0", 11));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.data() + 12), 9), std::string("08:05:09\0", 9));
    // The serial field starts at byte 46 and holds 20 characters, so the terminating zero is at
    // byte 66 even when the serial is cut.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.data() + 46), 20), serial.substr(0, 20));
    EXPECT_EQ(raw[66], 0);
    const ThermalHeader h = DecodeThermalHeader(header);
    EXPECT_EQ(h.start, kStart);
    EXPECT_EQ(h.stop, kStop);
    EXPECT_EQ(h.points, 7);
    const ModuleRecords at{*modules, 0, nullptr, nullptr};
    std::vector<int> blocks;
    for (int k = 0; k < 14; ++k) blocks.push_back(k);
    if (c.columns == 36) blocks.insert(blocks.end(), {14, 15, 16, 17});
    for (int k : blocks) {
      // The tables lie in memory as magnitude then phase for each block, so columns are visited as
      // 1, 19, 2, 20 and so on. The address only moves forward, and another order would compare
      // the wrong columns.
      for (int col : {1 + k, 19 + k}) {
        std::vector<double> shown, back;
        // One packing step of the column's stored bounds (hundredths).
        const std::vector<std::uint8_t> bounds = Memory(address, 4);
        // Low byte first; the cast to 16 bits restores the sign of a negative bound.
        const auto bound = [&](int i) { return static_cast<std::int16_t>(bounds[2 * i] | bounds[2 * i + 1] << 8); };
        // Values are packed into 16 bits between the two bounds, so bounds of 0 and 100, which
        // mean 0.00 and 1.00, give a step of 1 / 65535, about 1.5e-5.
        const double step = (bound(1) - bound(0)) * 0.01 / 65535;
        for (int row = 1; row <= 7; ++row) shown.push_back(std::stod(dialog.sgTable().Cell(col, row)));
        ASSERT_TRUE(ReadScaledTable(at, address, 7, back)) << col;
        for (int p = 0; p < 7; ++p) EXPECT_NEAR(back[p], shown[p], step + 1e-12) << col << " " << p;
        if (k == 14 || k == 15) EXPECT_EQ(back, std::vector<double>(7, 0.0)) << "the 1 + 0j blocks' zero slopes";
      }
    }
    // Each column takes two bytes per point and 8 more, here 22. The data therefore end 80 + 28 *
    // 22 = 696 bytes after the capacity address for type 0 and 872 for type 3, with no gap between
    // tables.
    EXPECT_EQ(address, ModuleCapacity(c.type) + 80 + c.columns * (2 * 7 + 8));
    ASSERT_TRUE(emu.command("unplug acm"));
    modules->RefreshModules();
  }
}

TEST_F(ModuleWrite, NoModuleWritesNothingAndAFaultMidWriteIsAWriteError) {
  PutFile("SN", LinearFile({15, 30}, 5));
  TVoviZorCoefficients dialog(*ecal, display, clock);
  dialog.SetSerialText("SN");
  EXPECT_FALSE(dialog.btWriteTCoeffACMClick());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, " VoviZor Module is not connected");
  // Each fault is set to strike after the transfer has begun, so the failure comes in the middle
  // of the write and not at the check for a module.
  const char* faults[] = {"fault acm timeout 1 after=40", "fault acm unplug 1 after=40", "fault acm stuck-busy on after=40"};
  for (const char* fault : faults) {
    SCOPED_TRACE(fault);
    boxes.shown.clear();
    ASSERT_TRUE(PlugType(0));
    ASSERT_TRUE(emu.command(fault));
    EXPECT_FALSE(dialog.btWriteTCoeffACMClick());
    // One box per failed write: the dialog stops at the first error and does not report each
    // remaining column.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "VoviZor Module write error");
    // The wait notice must be gone on the failure path too, not only after a successful write.
    EXPECT_FALSE(dialog.WaitShown());
    // The busy fault lasts until it is switched off. The results are not asserted, since after the
    // unplug fault there may be no module left to remove.
    emu.command("fault acm stuck-busy off");
    emu.command("unplug acm");
    modules->RefreshModules();
  }
}

}  // namespace vovizor_coefficients_test
}  // namespace orbel::test
