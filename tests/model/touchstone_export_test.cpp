// Touchstone files of a scan range's corrected data: the header and number forms, one-port
// and two-port files with either separator, read back by scikit-rf, and saves that fail.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/text/number_text.h"
#include "model/scan_range.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/temp_dir.h"

namespace orbel {
namespace {

// The separator argument of the save calls: 1 gives columns padded with blanks, 0 gives single
// tabs.
constexpr int kBlank = 1, kTab = 0;
constexpr int kRI = 0, kMA = 1, kDB = 2;

// Splits at CR LF and drops the pair. A lone LF stays inside its line, and text after the last
// pair is reported as a failure and left out of the result. Empty text gives no lines and no
// failure.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(text.substr(start, at - start));
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

// Drops empty pieces, so a run of blanks between padded columns counts as one separator. With tabs
// this hides a doubled tab, which the tab test catches by counting.
std::vector<std::string> Words(const std::string& line, char sep) {
  std::vector<std::string> words;
  std::string w;
  std::istringstream in(line);
  while (std::getline(in, w, sep))
    if (!w.empty()) words.push_back(w);
  return words;
}

// 11 points from 1 to 2 GHz with distinct corrected values; calibrated with a full two-port
// set when asked.
std::unique_ptr<TScanRange> MakeRange(bool calibrated) {
  auto r = std::make_unique<TScanRange>();
  r->Plan().BeginUpdate();
  r->Plan().SetPoints(11);
  r->Plan().SetStartFrequency(1e9);
  r->Plan().SetStopFrequency(2e9);
  r->Plan().EndUpdate();
  if (calibrated) {
    const int ports[2] = {0, 1};
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) r->Corrections().SetCorrection(a, b, std::make_unique<TCorrRange>(5, ports, r->Plan()));
    r->SetCorrectionEnabled(true);
  }
  // The term in a - b is zero for S11 and S22 and has opposite signs for S21 and S12, so exchanged
  // columns show. Point 3, for example, holds 0.17 - 0.11i in Data[1][0] and 0.07 - 0.49i in
  // Data[0][1].
  for (int i = 0; i < r->Plan().Count(); ++i)
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b)
        r->ScanPoint(i)->Data[a][b] = Complex{0.1 * (a + 1) - 0.01 * i, -0.2 * (b + 1) + 0.03 * i * (a - b)};
  return r;
}

// The text without its "! Date:" line, which two saves a second apart write differently.
std::string WithoutDateLine(const std::string& text) {
  // Goes through Lines, so both texts are also checked for CR LF ends; the LF put back here serves
  // the comparison alone.
  std::string out;
  for (const std::string& line : Lines(text))
    if (!line.starts_with("! Date: ")) out += line + "\n";
  return out;
}

std::string Saved2Port(TScanRange& r, int separator, int format, const std::string& name = "out") {
  const int ports[2] = {0, 1};
  r.SaveTouchstone2Port(name, ports, separator, format);
  return test::readFile(GetDataFolder(DataFolder::Touchstone, false) + name + ".s2p");
}

TEST(TouchstoneExport, TwoPortDbFileWithBlanks) {
  auto r = MakeRange(true);
  r->ScanPoint(3)->Data[1][0] = Complex{};  // exactly zero: -200 dB at angle 0
  const auto lines = Lines(Saved2Port(*r, kBlank, kDB));
  ASSERT_EQ(lines.size(), 5u + 11u);
  EXPECT_EQ(lines[0], "# Hz S DB R 50");
  EXPECT_TRUE(lines[1].starts_with("! ZEL, ")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("! Date: ")) << lines[2];
  EXPECT_EQ(lines[3], "! Data: Format (Calibration Info)");
  const std::string& header = lines[4];
  // The frequency column is 17 wide, as long as a number such as 1.00000000000E+09, and each
  // parameter's pair of numbers shares 38, which makes 169 characters.
  ASSERT_EQ(header.size(), 17u + 4 * 38u);
  EXPECT_TRUE(header.starts_with("! Freq           "));
  const std::string label = r->GetCorrectionLabel(1, 0, 0);
  ASSERT_FALSE(label.empty());
  const char* names[] = {"S11", "S21", "S12", "S22"};
  for (int c = 0; c < 4; ++c) {
    const std::string text = std::string(names[c]) + ":dB/Ang(" + label + ")";
    // Centres the label in its 38 characters, with an odd blank going to the right: a text of 13
    // characters leaves 25, split into 12 and 13.
    const size_t pad = 38 - text.size();
    EXPECT_EQ(header.substr(17 + 38 * c, 38), std::string(pad / 2, ' ') + text + std::string(pad - pad / 2, ' '));
  }
  for (size_t k = 5; k < lines.size(); ++k) {
    const auto w = Words(lines[k], ' ');
    ASSERT_EQ(w.size(), 9u) << lines[k];
    EXPECT_EQ(w[0].size(), 17u) << "12 significant digits: " << w[0];
  }
  EXPECT_EQ(Words(lines[5], ' ')[0], "1.00000000000E+09");
  // The data of point 3 stands three lines below the first row. Its words are the frequency, the
  // S11 pair and then the S21 pair, so Data[1][0] is words 3 and 4. The logarithm of zero has no
  // finite value, so the file carries -200 in its place.
  const auto zero = Words(lines[5 + 3], ' ');
  EXPECT_EQ(zero[3], "-2.00000000000E+02");
  EXPECT_EQ(zero[4], "0.00000000000E+00");
}

TEST(TouchstoneExport, UncorrectedColumnsAndTheTabForm) {
  auto r = MakeRange(false);
  const auto lines = Lines(Saved2Port(*r, kTab, kRI));
  EXPECT_EQ(lines[0], "# Hz S RI R 50");
  EXPECT_EQ(lines[4], "! Freq\tS11:Re/Im(--)\tS21:Re/Im(--)\tS12:Re/Im(--)\tS22:Re/Im(--)");
  EXPECT_EQ(lines[6].find(' '), std::string::npos);
  const auto w = Words(lines[6], '\t');
  ASSERT_EQ(w.size(), 9u);
  // Words skips empty pieces, so nine words alone would also pass with doubled tabs; nine numbers
  // need exactly eight.
  EXPECT_EQ(std::count(lines[6].begin(), lines[6].end(), '\t'), 8) << "single tabs between the numbers";
}

TEST(TouchstoneExport, NPortFilesOfOneAndTwoPorts) {
  auto r = MakeRange(false);
  // Port numbers count from 0, so {1} picks the second port, and the column is named after it,
  // S22, though the file has one port.
  r->SaveTouchstoneNPort("one", 1, kBlank, kMA, {1});
  const auto one = Lines(test::readFile(GetDataFolder(DataFolder::Touchstone, false) + "one.s1p"));
  ASSERT_EQ(one.size(), 5u + 11u);
  EXPECT_NE(one[4].find("S22:Mag/Ang(--)"), std::string::npos);
  EXPECT_EQ(one[4].find("S11"), std::string::npos);
  EXPECT_EQ(Words(one[7], ' ').size(), 3u);

  // Two ports: the two-port form, one line per point in the order S11 S21 S12 S22, for the
  // ports in the order given.
  r->ScanPoint(0)->Data[1][0] = Complex{0.25, 0};
  // 0.25 and -0.5 have exact binary forms and few digits, so the values parsed back can be
  // compared with EXPECT_EQ.
  r->ScanPoint(0)->Data[0][1] = Complex{-0.5, 0};
  r->SaveTouchstoneNPort("two", 2, kTab, kRI, {0, 1});
  const std::string two = test::readFile(GetDataFolder(DataFolder::Touchstone, false) + "two.s2p");
  EXPECT_EQ(WithoutDateLine(two), WithoutDateLine(Saved2Port(*r, kTab, kRI, "same_two")));
  const auto lines = Lines(two);
  ASSERT_EQ(lines.size(), 5u + 11u);
  EXPECT_EQ(lines[4], "! Freq\tS11:Re/Im(--)\tS21:Re/Im(--)\tS12:Re/Im(--)\tS22:Re/Im(--)");
  const auto w = Words(lines[5], '\t');
  ASSERT_EQ(w.size(), 9u);
  EXPECT_EQ(ParseDouble(w[3]), 0.25);
  EXPECT_EQ(ParseDouble(w[5]), -0.5);
  r->SaveTouchstoneNPort("swapped", 2, kTab, kRI, {1, 0});
  const auto swapped = Lines(test::readFile(GetDataFolder(DataFolder::Touchstone, false) + "swapped.s2p"));
  ASSERT_EQ(swapped.size(), 5u + 11u);
  EXPECT_EQ(ParseDouble(Words(swapped[5], '\t')[3]), -0.5) << "port 2 first: S12 of the range is the file's S21";
}

// scikit-rf reads what was written: the same frequencies and values, in every format.
TEST(TouchstoneExport, ScikitRfReadsTheSameFrequenciesAndValues) {
  ORBEL_REQUIRE_ORACLE(test::HaveScikitRf(), "scikit-rf is not installed");
  auto r = MakeRange(true);
  struct Case {
    int format, separator, ports;
  } cases[] = {{kRI, kBlank, 2}, {kMA, kTab, 2}, {kDB, kBlank, 2}, {kDB, kTab, 1}};
  for (const Case& k : cases) {
    std::string path;
    if (k.ports == 2) {
      Saved2Port(*r, k.separator, k.format, "skrf");
      path = GetDataFolder(DataFolder::Touchstone, false) + "skrf.s2p";
    } else {
      r->SaveTouchstoneNPort("skrf", 1, k.separator, k.format, {1});
      path = GetDataFolder(DataFolder::Touchstone, false) + "skrf.s1p";
    }
    // The numbers come back as one flat list: for each frequency its value and then the real and
    // imaginary parts row by row, with the reference impedance last.
    const auto got = test::RunPythonNumbers("n = rf.Network(r'" + path +
                                            "')\nfor i in range(len(n.f)):\n"
                                            "    print(repr(float(n.f[i])))\n"
                                            "    for v in n.s[i].flatten(): print(repr(v.real), repr(v.imag))\n"
                                            "print(repr(float(n.z0[0][0].real)))\n");
    ASSERT_TRUE(got) << "scikit-rf could not read " << path;
    // 9 numbers a point for two ports and 3 for one, so 100 or 34 numbers in all with the
    // impedance.
    const size_t per = 1 + 2 * k.ports * k.ports;
    ASSERT_EQ(got->size(), 11 * per + 1) << path;
    EXPECT_EQ(got->back(), 50.0);
    for (int i = 0; i < 11; ++i) {
      const double* v = got->data() + i * per;
      // The last digit written for a frequency of 1 to 2 GHz is worth 0.01 Hz, so a tolerance of
      // 0.001 Hz holds for points that need no further digit.
      EXPECT_NEAR(v[0], r->Plan().GetPointFrequency(i), 1e-3);
      for (int a = 0; a < k.ports; ++a)
        for (int b = 0; b < k.ports; ++b) {
          // The one-port file was saved from port 1, so its single parameter is the range's S22.
          const Complex want = k.ports == 1 ? r->ScanPoint(i)->Data[1][1] : r->ScanPoint(i)->Data[a][b];
          // Row by row, S21 (a = 1, b = 0) starts at v[5], although the file itself writes S21
          // before S12.
          const double* z = v + 1 + 2 * (a * k.ports + b);  // scikit-rf's s[f][row][column]
          EXPECT_NEAR(z[0], want.re, 1e-10) << "format " << k.format << " point " << i;
          EXPECT_NEAR(z[1], want.im, 1e-10) << "format " << k.format << " point " << i;
        }
    }
  }
}

TEST(TouchstoneExport, ABareNameGoesToTheTouchstoneFolderAndReplacesTheFile) {
  auto r = MakeRange(false);
  const std::string path = GetDataFolder(DataFolder::Touchstone, true) + "same.s2p";
  test::writeFile(path, "old file\r\n");
  Saved2Port(*r, kBlank, kRI, "same");
  // The old text would still come first if the save had appended to the file.
  EXPECT_TRUE(test::readFile(path).starts_with("# Hz S RI R 50\r\n"));
}

TEST(TouchstoneExport, FailedSavesLeaveTheOldFileWhole) {
  auto r = MakeRange(false);
  const std::string path = GetDataFolder(DataFolder::Touchstone, true) + "keep.s2p";
  test::writeFile(path, "old file\r\n");
  struct Case {
    std::vector<int> ports;
  } cases[] = {{{0, 2}}, {{-1, 0}}};
  for (const Case& k : cases) {
    try {
      r->SaveTouchstone2Port("keep", k.ports.data(), kBlank, kRI);
      FAIL() << "port " << k.ports[1] << " accepted";
    } catch (const EAbort& e) {
      EXPECT_EQ(e.HelpContext(), 221);
    }
    EXPECT_EQ(test::readFile(path), "old file\r\n");
  }
  // The list is shorter than the port count of 2, or names a port the range lacks; either way
  // keep.s2p must stay as it was.
  for (const auto& ports : {std::vector<int>{}, std::vector<int>{0, 3}}) {
    EXPECT_THROW(r->SaveTouchstoneNPort("keep", 2, kBlank, kRI, ports), EAbort);
    EXPECT_EQ(test::readFile(path), "old file\r\n");
  }
  // A folder where the file should go: the file error is raised and the folder stays.
  const std::string taken = GetDataFolder(DataFolder::Touchstone, true) + "taken.s2p";
  std::filesystem::create_directory(taken);
  const int ports[2] = {0, 1};
  try {
    r->SaveTouchstone2Port("taken", ports, kBlank, kRI);
    FAIL() << "saved over a folder";
  } catch (const EAbort& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("Cannot create file \"" + taken + "\"")) << e.what();
  }
  EXPECT_TRUE(std::filesystem::is_directory(taken));
}

}  // namespace
}  // namespace orbel
