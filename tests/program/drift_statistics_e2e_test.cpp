// The drift statistics dialog in the composed program: a series of VoviZor state files whose
// full two-port calibrations of channel 1 are known eight-term boxes (tables installed
// directly, saved with known temperatures), the table against an independent numpy evaluation
// band by band, the skipped files, the refusals that write nothing, and the user's state back
// afterwards.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "foundation/files/data_folders.h"
#include "foundation/instance/pxi_resource_name.h"
#include "instrument/analyzer.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "model/scan_range_settings.h"
#include "platform/poll_event_loop.h"
#include "program/program_modules.h"
#include "support/foundation/queued_boxes.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/verify/eight_term_box.h"
#include "vovizor/drift/cal_ver_stat.h"
#include "vovizor/drift/vovizor_state_files.h"

namespace orbel {
namespace {
namespace drift_statistics_e2e_test {

using test::EightTermBox;

// Divisible by the table's eight bands, so each band holds three points: band 1 takes points 0 to
// 2 and band 8 takes 21 to 23.
constexpr int kPoints = 24;
constexpr double kStart = 1e9, kStop = 3e9;

// Makes one box per sweep point on the same linear grid that SetPoints gives the plan, from 1 GHz
// at point 0 to 3 GHz at point 23. The generator is passed by reference, so later draws continue
// its sequence.
std::vector<EightTermBox> Boxes(std::mt19937& g) {
  std::vector<EightTermBox> b;
  for (int i = 0; i < kPoints; ++i)
    b.push_back(test::RandomEightTermBox(g, kStart + (kStop - kStart) * i / (kPoints - 1)));
  return b;
}

// Drawing from the shared generator gives two calls on the same boxes different drifts; the input
// boxes stay as they are.
std::vector<EightTermBox> Perturbed(const std::vector<EightTermBox>& b, std::mt19937& g, double by) {
  std::vector<EightTermBox> out;
  for (const EightTermBox& x : b) out.push_back(test::PerturbedBox(x, g, by));
  return out;
}

// The port-2 box's forward tracking scaled: a drift as large as the thru itself.
std::vector<EightTermBox> WithPort2Tracking(std::vector<EightTermBox> b, double factor) {
  // For a box without reflections, a factor of 0.1 makes the inverted T-matrix product diag(1,
  // 10). Swapped and less the identity it is diag(9, 0), a deviation of 9, well past the 1 at
  // which the result turns infinite.
  for (EightTermBox& x : b) x.e32 *= Complex{factor, 0};
  return b;
}

// Reads in binary so that the CR LF endings survive and are themselves tested: a bare LF would not
// split a line. Empty lines are kept but a final CR LF adds none, so "a\r\n\r\nb\r\n" gives "a",
// "" and "b".
std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::vector<std::string> lines;
  std::string text = s.str(), line;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Empty fields count: "a\t\tb" gives three, and an empty line gives one empty field.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::size_t at = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', at);
    f.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
    if (tab == std::string::npos) return f;
    at = tab + 1;
  }
}

// Per compared pair the eight band values (mdB, inf once the deviation reaches 1), from the
// boxes alone: T-matrices of the two port boxes, A = T1 / T1[1,1] and B = T1[1,1] T2 so that
// A T B is the raw cascade, the residuals R1 = inv(Av) Ar and R2 = swap(inv(Br inv(Bv))), and
// the ideal thru's worst transmission deviation max(|d00 - c11|, |c00 - d11|) with C = R1 - I,
// D = R2 - I.
constexpr const char* kOracle = R"(
import sys, numpy as np
x = np.fromfile(sys.argv[1])
pairs, n = int(x[0]), int(x[1])
z = x[2:].reshape(pairs, 2, n, 8, 2)
z = z[..., 0] + 1j * z[..., 1]
def t(s00, s01, s10, s11):
    return np.array([[-(s00 * s11 - s01 * s10), s00], [-s11, 1.0]]) / s10
def adapters(e):
    t1 = t(e[0], e[1], e[2], e[3]); t2 = t(e[4], e[5], e[6], e[7])
    return t1 / t1[1, 1], t1[1, 1] * t2
def swap(m):
    return np.array([[m[1, 1], m[1, 0]], [m[0, 1], m[0, 0]]])
out = []
for p in range(pairs):
    d = np.zeros(n)
    for i in range(n):
        av, bv = adapters(z[p, 0, i]); ar, br = adapters(z[p, 1, i])
        c = np.linalg.inv(av) @ ar - np.eye(2)
        dd = swap(np.linalg.inv(br @ np.linalg.inv(bv))) - np.eye(2)
        d[i] = max(abs(dd[0, 0] - c[1, 1]), abs(c[0, 0] - dd[1, 1]))
    for k in range(1, 9):
        band = d[(k - 1) * n // 8: k * n // 8]
        m = band.max() if band.size else 0.0
        out.append(np.inf if m >= 1 else -20 * np.log10(1 - m) * 1000)
np.array(out).tofile(sys.argv[2])
)";

void AppendBox(std::vector<double>& v, const EightTermBox& b) {
  // This order must match the indices in the numpy script, port 1's four terms before port 2's
  // four. Each box adds 16 doubles, the last two dimensions of the script's reshape.
  for (const Complex& c : {b.e00, b.e01, b.e10, b.e11, b.e22, b.e23, b.e32, b.e33}) {
    v.push_back(c.re);
    v.push_back(c.im);
  }
}

// Each test composes its own program on the simulator. Save produces the series through the
// analyzer's own state files, Open answers the dialog's file choices from a queue, and UserState
// with ExpectUserStateBack brackets a calculation to show that loading the files left no trace.
struct DriftStatistics : ::testing::Test {
  DriftStatistics() {
    // The loop is installed before the program is composed on it and removed after the program is
    // gone.
    platform::installMainLoop(&loop);
    options.resourceName = "Simulator9";
    SetPxiResourceName(options.resourceName);
    options.simulateGiven = options.simulate = true;
    options.hideMainWindow = true;
    options.socketServerGiven = options.hislipServerGiven = true;
    frontEnd.messageBoxes = &boxes;
    frontEnd.dialogs = &files;
    modules = std::make_unique<ProgramModules>(loop, options, std::move(frontEnd));
    // An ASSERT macro returns from its function and cannot be used in a constructor, so a failed
    // startup is recorded with EXPECT.
    EXPECT_EQ(modules->Main().DelayedStartup(), 0);
    SetPoints(kPoints);
    folder = std::filesystem::path(GetDataRoot()) / "series";
    std::filesystem::create_directories(folder);
  }
  ~DriftStatistics() override {
    // Shutdown runs while the modules still exist; the resource name and the main loop are given
    // up after them.
    modules->Main().Shutdown();
    modules.reset();
    SetPxiResourceName("");
    platform::installMainLoop(nullptr);
  }

  // Index 0 is the channel that the dialog's messages call channel 1.
  TScanRange& Range() { return *modules->Analyzer().Channel(0).ScanRange; }
  void SetPoints(int points) {
    TScanRange& r = Range();
    // The three changes sit between BeginUpdate and EndUpdate so that they belong to one update of
    // the plan.
    r.Plan().BeginUpdate();
    r.Plan().SetPoints(points);
    r.Plan().SetStartFrequency(kStart);
    r.Plan().SetStopFrequency(kStop);
    r.Plan().EndUpdate();
  }

  void Calibrate(const std::vector<EightTermBox>& b) { test::InstallEightTermBoxes(Range(), b); }

  // A state of the series with channel 1 calibrated by the boxes (none: no calibration).
  std::string Save(const std::string& name, const std::vector<EightTermBox>* b, double vna, double acm) {
    // Clearing first keeps the previous file's calibration out of this one; with a null b the
    // state is saved without any. The range keeps these boxes afterwards, so tests call UserState
    // after their last Save.
    Range().Corrections().ClearCorrections();
    if (b) Calibrate(*b);
    // The temperatures travel inside the state file, and the table's two temperature columns are
    // differences of these values.
    const StateRealKey keys[] = {{kVnaTemperatureKey, vna}, {kAcmTemperatureKey, acm}};
    const std::string path = (folder / name).string();
    modules->Analyzer().SaveState(path, kSaveCalState, false, keys);
    return path;
  }

  // The dialog with its three files chosen.
  std::unique_ptr<TCalVerStat> Open(const std::string& first, const std::string& last, const std::string& reference) {
    // Each click consumes the file name queued just before it, so queue and click must stay
    // paired.
    auto d = std::make_unique<TCalVerStat>(modules->Main());
    files.QueueFile(first);
    d->btFirstCalFileSelectClick();
    files.QueueFile(last);
    d->btLastCalFileSelectClick();
    files.QueueFile(reference);
    d->btRefCalFileSelectClick();
    return d;
  }

  // What the user had before: another point count and one table of a one-port calibration.
  void UserState() {
    // Removes what the last Save left behind. The 31 points differ from the files' count, so a
    // plan left over from a file would be noticed.
    Range().Corrections().ClearCorrections();
    SetPoints(31);
    Range().Corrections().SetCorrection(0, 0, std::make_unique<TCorrRange>(static_cast<int>(CalMethod::TwoPort),
                                                                            std::array<int, 2>{0, 1}.data(),
                                                                            Range().Plan()));
  }
  // The table at 0, 0 must have survived and the one at 1, 1 must be absent, since a full two-port
  // calibration left from a file would fill both. The temporary state file that held the user's
  // settings must be gone as well.
  void ExpectUserStateBack() {
    EXPECT_EQ(Range().Plan().GetPointCount(), 31);
    EXPECT_NE(Range().Corrections().GetInterpolatedCorrection(0, 0), nullptr);
    EXPECT_EQ(Range().Corrections().GetInterpolatedCorrection(1, 1), nullptr);
    EXPECT_FALSE(std::filesystem::exists(GetDataFilePath(DataFolder::State, "~CalVerStat", ".sta", false)));
  }

  bool NoOutput() const {
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.path().filename().string().rfind("Comp_", 0) == 0) return false;
    return true;
  }

  // The program gets the loop, the boxes and the file dialogs by address or reference, so they are
  // declared before it and outlive it.
  platform::PollEventLoop loop;
  StartupOptions options;
  ProgramFrontEnd frontEnd;
  test::QueuedBoxes boxes;
  QueuedDialogs files;
  std::unique_ptr<ProgramModules> modules;
  std::filesystem::path folder;
};

// The same boxes take two routes: through saved states and the dialog into a text table, and
// straight into the numpy script. Agreement in all six rows and eight bands therefore does not
// rest on the program's own matrix code.
TEST_F(DriftStatistics, TheTableEqualsAnIndependentEvaluationBandByBand) {
  ORBEL_REQUIRE_ORACLE(test::PythonHasModule("numpy"), "python3-numpy is not installed");
  std::mt19937 g(140);
  const std::vector<EightTermBox> ref = Boxes(g);
  // Small drifts, and one file far off whose deviation reaches the thru's own magnitude.
  const std::vector<std::vector<EightTermBox>> series = {Perturbed(ref, g, 0.002), Perturbed(ref, g, 0.01),
                                                         WithPort2Tracking(ref, 0.1)};
  const char* names[] = {"VoviZor_20211203_141500.sta", "VoviZor_20211203_160000.sta", "VoviZor_20211203_183000.sta"};
  // Quarters and halves are exact in binary, so the temperature differences can be compared as
  // text.
  const double vna[] = {30.5, 31.25, 33}, acm[] = {20, 21.5, 19.75};
  const std::string refPath = Save("reference.sta", &ref, 30, 20.5);
  std::vector<std::string> paths;
  for (int k = 0; k < 3; ++k) paths.push_back(Save(names[k], &series[static_cast<std::size_t>(k)], vna[k], acm[k]));
  // Outside the window, and names off the series' form: ignored.
  Save("VoviZor_20211203_183001.sta", &series[2], 0, 0);
  Save("VoviZor_20211203_150000.txt", nullptr, 0, 0);
  UserState();

  // The first and last files set the time window, 14:15:00 to 18:30:00 with both ends included.
  auto d = Open(paths.front(), paths.back(), refPath);
  ASSERT_TRUE(d->btCalculateClick()) << (boxes.texts.empty() ? "" : boxes.texts.back());
  EXPECT_EQ(d->OutFileName(), "Comp_20211203_141500__183000.txt");
  EXPECT_EQ(d->FilesProcessedText(), "3");
  ExpectUserStateBack();

  // The numpy input holds pairs (file, comparison) point by point: against the reference, then
  // against the file before (the first against itself).
  std::vector<double> input{6, kPoints};
  // All points of the file come first, then all points of what it is compared with; the script
  // takes them as verified and reference in that order.
  const auto pair = [&](const std::vector<EightTermBox>& a, const std::vector<EightTermBox>& b) {
    for (int i = 0; i < kPoints; ++i) AppendBox(input, a[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kPoints; ++i) AppendBox(input, b[static_cast<std::size_t>(i)]);
  };
  for (int k = 0; k < 3; ++k) pair(series[static_cast<std::size_t>(k)], ref);
  // These are pairs 3 to 5, in the row order of the second table. For k = 0 the file is paired
  // with itself, which must give zeros.
  for (int k = 0; k < 3; ++k) pair(series[static_cast<std::size_t>(k)], series[static_cast<std::size_t>(k == 0 ? 0 : k - 1)]);
  const auto want = test::RunPythonOnDoubles(kOracle, input);
  ASSERT_TRUE(want) << "numpy failed";
  ASSERT_EQ(want->size(), 6u * 8);

  const std::vector<std::string> lines = Lines(folder / d->OutFileName());
  // Header, blank line, three rows, blank line, three rows.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(Fields(lines[0]).size(), 11u);
  EXPECT_EQ(lines[0].substr(0, 18), "Time\tdTinst\tdTacm\t");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[5], "");
  const char* times[] = {"14:15:00", "16:00:00", "18:30:00"};
  // Differences from the reference's 30 and 20.5: the second file gives 31.25 - 30 = 1.25 and 21.5
  // - 20.5 = 1. Against the file before, it gives 31.25 - 30.5 = 0.75 and 21.5 - 20 = 1.5.
  const std::string dT1[][2] = {{"0.5", "-0.5"}, {"1.25", "1"}, {"3", "-0.75"}};
  const std::string dT2[][2] = {{"0", "0"}, {"0.75", "1.5"}, {"1.75", "-1.75"}};
  bool infinite = false;
  for (int row = 0; row < 6; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const int k = row % 3;
    const std::vector<std::string> f = Fields(lines[static_cast<std::size_t>(row < 3 ? 2 + row : 3 + row)]);
    ASSERT_EQ(f.size(), 11u);
    EXPECT_EQ(f[0], times[k]);
    EXPECT_EQ(f[1], (row < 3 ? dT1 : dT2)[k][0]);
    EXPECT_EQ(f[2], (row < 3 ? dT1 : dT2)[k][1]);
    for (int band = 0; band < 8; ++band) {
      const double w = (*want)[static_cast<std::size_t>(row * 8 + band)];
      if (std::isinf(w)) {
        EXPECT_EQ(f[static_cast<std::size_t>(3 + band)], "INF");
        infinite = true;
      } else {
        // The tolerance is relative above 1 mdB and absolute below it. A deviation of 0.01, for
        // scale, is about 87.3 mdB.
        EXPECT_NEAR(std::stod(f[static_cast<std::size_t>(3 + band)]), w, 1e-6 * std::max(1.0, std::abs(w)))
            << "band " << band + 1;
      }
    }
  }
  // Without this check the INF branch could go unused and the test would still pass.
  EXPECT_TRUE(infinite) << "the far file reaches the thru's magnitude";
  EXPECT_EQ(Fields(lines[6]), (std::vector<std::string>{"14:15:00", "0", "0", "0.000000000E+00", "0.000000000E+00",
                                                         "0.000000000E+00", "0.000000000E+00", "0.000000000E+00",
                                                         "0.000000000E+00", "0.000000000E+00", "0.000000000E+00"}));
}

// The window holds one file without calibration, one with 25 points against the reference's 24,
// and one that fits. Both kinds of misfit must leave a line with the reason and not stop the run.
TEST_F(DriftStatistics, FilesWithoutCalibrationOrOfAnotherPointCountAreSkippedWithTheirLines) {
  std::mt19937 g(141);
  const std::vector<EightTermBox> ref = Boxes(g), a = Perturbed(ref, g, 0.002);
  const std::string refPath = Save("reference.sta", &ref, 0, 0);
  const std::string first = Save("VoviZor_20211203_141500.sta", nullptr, 0, 0);
  // The point count is changed just for this save and put back before the next.
  SetPoints(kPoints + 1);
  Save("VoviZor_20211203_150000.sta", &a, 0, 0);
  SetPoints(kPoints);
  const std::string last = Save("VoviZor_20211203_160000.sta", &a, 0, 0);
  UserState();

  // The first file has no calibration, yet it still serves as the start of the window.
  auto d = Open(first, last, refPath);
  ASSERT_TRUE(d->btCalculateClick());
  EXPECT_EQ(d->FilesProcessedText(), "1");
  ExpectUserStateBack();
  const std::vector<std::string> lines = Lines(folder / d->OutFileName());
  // Skipped files keep their place in both tables, so the line count equals that of three compared
  // files although one was processed.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[2], "Skipped\tVoviZor_20211203_141500.sta\tno Full 2-Port Calibration of channel 1");
  EXPECT_EQ(lines[3], "Skipped\tVoviZor_20211203_150000.sta\tother number of points");
  EXPECT_EQ(Fields(lines[4])[0], "16:00:00");
  EXPECT_EQ(lines[6], lines[2]);
  EXPECT_EQ(lines[7], lines[3]);
  // The first file compared is compared with itself.
  EXPECT_EQ(Fields(lines[8])[3], "0.000000000E+00");
}

TEST_F(DriftStatistics, OneFileAsFirstAndLastGivesOneLineOfZerosInTheSecondTable) {
  std::mt19937 g(142);
  const std::vector<EightTermBox> ref = Boxes(g), a = Perturbed(ref, g, 0.002);
  const std::string refPath = Save("reference.sta", &ref, 0, 0);
  const std::string only = Save("VoviZor_20211203_141500.sta", &a, 1, 2);
  // One second past the window, so it must not add a row.
  Save("VoviZor_20211203_141501.sta", &a, 1, 2);
  auto d = Open(only, only, refPath);
  ASSERT_TRUE(d->btCalculateClick());
  EXPECT_EQ(d->OutFileName(), "Comp_20211203_141500__141500.txt");
  const std::vector<std::string> lines = Lines(folder / d->OutFileName());
  ASSERT_EQ(lines.size(), 5u);
  // A nonzero value against the reference shows that the zeros below come from comparing the file
  // with itself.
  EXPECT_NE(Fields(lines[2])[3], "0.000000000E+00");
  EXPECT_EQ(lines[3], "");
  const std::vector<std::string> zeros = Fields(lines[4]);
  ASSERT_EQ(zeros.size(), 11u);
  for (std::size_t i = 3; i < zeros.size(); ++i) EXPECT_EQ(zeros[i], "0.000000000E+00");
}

// The cases share one folder, so the one that adds a badly dated file comes last; its file would
// still lie there for a later case.
TEST_F(DriftStatistics, RefusalsWriteNothingAndGiveTheUsersStateBack) {
  std::mt19937 g(143);
  const std::vector<EightTermBox> ref = Boxes(g);
  const std::string refPath = Save("reference.sta", &ref, 0, 0);
  const std::string noCal = Save("nocal.sta", nullptr, 0, 0);
  const std::string first = Save("VoviZor_20211203_141500.sta", &ref, 0, 0);
  const std::string last = Save("VoviZor_20211203_160000.sta", &ref, 0, 0);
  const std::string offPattern = Save("series.sta", &ref, 0, 0);
  // An empty extra means that no further file is saved; box is the exact message expected.
  struct Case {
    std::string first, reference, extra, box;
  };
  const Case cases[] = {
      {offPattern, refPath, "", "Not a VoviZor state file name: series.sta"},
      {first, noCal, "", "Reference state does not contain Full 2-Port Calibration of channel 1: nocal.sta"},
      // A name of the series' form whose date does not exist is found before anything is written.
      {first, refPath, "VoviZor_20211345_150000.sta", "Not a VoviZor state file name: VoviZor_20211345_150000.sta"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    // Must precede UserState, because Save replaces the corrections on the range.
    if (!c.extra.empty()) Save(c.extra, &ref, 0, 0);
    UserState();
    // Messages from the case before would upset the count of exactly one box.
    boxes.texts.clear();
    auto d = Open(c.first, last, c.reference);
    EXPECT_FALSE(d->btCalculateClick());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], c.box);
    EXPECT_TRUE(NoOutput());
    EXPECT_EQ(d->FilesProcessedText(), "0");
    ExpectUserStateBack();
  }
}

}  // namespace drift_statistics_e2e_test
}  // namespace
}  // namespace orbel
