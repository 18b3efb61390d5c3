// The CSV export's text over plain values: header and column line, value forms, separators of
// the user's locale without switching the program's, and the file.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <random>
#include <sstream>

#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/text/number_text.h"
#include "support/oracle.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "trace/export/csv_export.h"

namespace orbel {
namespace {

// Checks the CSV export over hand-made tables, from the titles and the formatted text to the saved
// file. LogMagTable supplies a table of one trace at three points, which several tests then
// change, for instance by dropping its header or shortening its column. CsvTraceTitles and
// CsvMeasuredValues build the columns of the complex forms, FormatCsv turns a table into text, and
// SaveCsv puts that text in the data folder. The file test depends on its order: a good file is
// written and replaced first, and the failing saves are then compared with what it held.
TCsvTable LogMagTable() {
  TCsvTable t;
  t.Identification = "Maker, Model, 0, 1.0";
  t.Date = "12/16/26 03:00:00";
  t.Titles = {CsvStimulusTitle("Hz")};
  const TCsvFormatTexts decibels{"dB", {}, {}, {}};
  for (const std::string& title : CsvTraceTitles(TCsvValueForm::Displayed, "S11", FormatType::LogMag, decibels))
    t.Titles.push_back(title);
  t.Stimulus = {1e9, 1.5e9, 2e9};
  t.Columns = {{-12.3456789012, 0.5, -3}};
  return t;
}

TEST(CsvExport, DefaultOptionsText) {
  // Stimulus values are written without a plus sign and trace values with one, both with 12
  // significant digits: 1.5e9 gives 1.50000000000E+09 and 0.5 gives +5.00000000000E-01.
  EXPECT_EQ(FormatCsv(LogMagTable(), {}),
            "\xEF\xBB\xBF! Maker, Model, 0, 1.0\r\n"
            "! Date: 12/16/26 03:00:00\r\n"
            "! Stimulus(Hz),    S11(dB)\r\n"
            "1.00000000000E+09,-1.23456789012E+01\r\n"
            "1.50000000000E+09,+5.00000000000E-01\r\n"
            "2.00000000000E+09,-3.00000000000E+00\r\n");
  TCsvTable bare = LogMagTable();
  // Without the header the identification, date and title lines all go, and so does the mark at
  // the start of the text. Without a stimulus the rows start with the trace value and their number
  // follows from the column.
  bare.Header = false;
  bare.Stimulus.clear();
  EXPECT_EQ(FormatCsv(bare, {}), "-1.23456789012E+01\r\n+5.00000000000E-01\r\n-3.00000000000E+00\r\n");
}

TEST(CsvExport, RealImagAndDbFormsOfTwoTraces) {
  const Complex s11[] = {{0.5, -0.25}, {0, 0}};
  const Complex s21[] = {{-1, 0}, {0, 0.001}};
  // Both forms give two numbers per trace, so one loop builds either table. In dB and degrees the
  // S21 value 0.001j becomes 20*log10(0.001) = -60 dB at 90 degrees.
  for (const TCsvValueForm form : {TCsvValueForm::RealImag, TCsvValueForm::DbAngle}) {
    TCsvTable t;
    t.Titles = {CsvStimulusTitle("Hz")};
    t.Stimulus = {1e6, 2e6};
    for (const auto& [name, values] : {std::pair{"S11", s11}, std::pair{"S21", s21}}) {
      for (const std::string& title : CsvTraceTitles(form, name, FormatType::SmithLog, {})) t.Titles.push_back(title);
      // A trace adds its pair of columns before the values are filled in. Addressing them from the
      // end of the list works for whichever trace is in hand: S11 fills columns 0 and 1, S21
      // columns 2 and 3.
      t.Columns.emplace_back();
      t.Columns.emplace_back();
      for (int i = 0; i < 2; ++i) {
        const ValuePair v = CsvMeasuredValues(form, values[i]);
        t.Columns[t.Columns.size() - 2].push_back(v.first);
        t.Columns.back().push_back(v.second);
      }
    }
    const std::string text = FormatCsv(t, {});
    if (form == TCsvValueForm::RealImag) {
      EXPECT_NE(text.find("\r\n! Stimulus(Hz),    S11(Real),         S11(Imag),         S21(Real),         "
                          "S21(Imag)\r\n"),
                std::string::npos)
          << text;
      EXPECT_NE(text.find("\r\n1.00000000000E+06,+5.00000000000E-01,-2.50000000000E-01,-1.00000000000E+00,"
                          "+0.00000000000E+00\r\n"),
                std::string::npos)
          << text;
    } else {
      EXPECT_NE(text.find("! Stimulus(Hz),    S11(dB),           S11(\xC2\xB0),            S21(dB),           "
                          "S21(\xC2\xB0)\r\n"),
                std::string::npos)
          << text;
      // An exact 0 is -200 dB at 0 degrees.
      EXPECT_NE(text.find("\r\n2.00000000000E+06,-2.00000000000E+02,+0.00000000000E+00,-6.00000000000E+01,"
                          "+9.00000000000E+01\r\n"),
                std::string::npos)
          << text;
    }
  }
}

TEST(CsvExport, DisplayedValueTitlesOfEveryFormat) {
  // Four different texts, so that a title shows which of them a format uses. Formats with one
  // value take the first or the second text, those with two values the last two or fixed words
  // such as Real and Imag.
  const TCsvFormatTexts texts{"U", "Name", "A", "B"};
  const struct Case {
    FormatType format;
    std::vector<std::string> titles;
  } cases[] = {
      {FormatType::LogMag, {"S21(U)"}},          {FormatType::Phase, {"S21(U)"}},
      {FormatType::ExpPhase, {"S21(U)"}},        {FormatType::GDelay, {"S21(U)"}},
      {FormatType::Swr, {"S21(Name)"}},          {FormatType::LinMag, {"S21(Name)"}},
      {FormatType::Real, {"S21(Name)"}},         {FormatType::Imag, {"S21(Name)"}},
      {FormatType::SmithLog, {"S21(A)", "S21(B)"}},
      {FormatType::PolarLog, {"S21(A)", "S21(B)"}},
      {FormatType::SmithLin, {"S21(Abs)", "S21(B)"}},
      {FormatType::PolarLin, {"S21(Abs)", "S21(B)"}},
      {FormatType::SmithCpx, {"S21(Real)", "S21(Imag)"}},
      {FormatType::PolarCpx, {"S21(Real)", "S21(Imag)"}},
      {FormatType::SmithRjX, {"S21(R : A)", "S21(jX : B)"}},
      {FormatType::SmithGjB, {"S21(G : A)", "S21(jB : B)"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CsvTraceTitles(TCsvValueForm::Displayed, "S21", c.format, texts), c.titles) << static_cast<int>(c.format);
}

TEST(CsvExport, ColumnLinePadding) {
  // Each title but the last is followed by "," and blanks to the next multiple of 19; a title
  // ending on a multiple gets a full 19 blanks.
  TCsvTable t;
  // The leading "! " counts towards the width: "! Stimulus(Hz)," is 15 characters long and gets 4
  // blanks to reach 19.
  t.Titles = {"Stimulus(Hz)", "abcdefghijklmnopqr", "x"};  // 19 + 18 + "," ends on 38
  t.Stimulus = {1};
  t.Columns = {{1}, {2}};
  const std::string text = FormatCsv(t, {});
  const std::size_t start = text.find("! Stimulus");
  // Cuts the title line out of the whole text, from its "! " up to its line end, so that the other
  // header lines have no part in the comparison.
  const std::string line = text.substr(start, text.find("\r\n", start) - start);
  EXPECT_EQ(line, "! Stimulus(Hz),    abcdefghijklmnopqr," + std::string(19, ' ') + "x");
}

TEST(CsvExport, LocaleSeparatorsLeaveTheProgramsLocale) {
  {
    // The variable is set for the inner block only, so the German setting does not overlap the
    // English one below.
    test::ScopedEnv all("LC_ALL", "de_DE.utf8");
    const TCsvSeparators german = LocaleCsvSeparators();
    ORBEL_REQUIRE_ORACLE(german.Decimal == ',', "the German locale is not installed");
    // The decimal comma rules out a comma between values, hence the semicolon.
    EXPECT_EQ(german.List, ';');
    TCsvTable t = LogMagTable();
    t.Header = false;
    EXPECT_EQ(FormatCsv(t, german),
              "1,00000000000E+09;-1,23456789012E+01\r\n1,50000000000E+09;+5,00000000000E-01\r\n"
              "2,00000000000E+09;-3,00000000000E+00\r\n");
  }
  // Reading the user's separators must not switch the locale of the process. Otherwise numbers
  // formatted elsewhere in the program would get a decimal comma.
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  EXPECT_EQ(FormatGeneral(0.5, 6), "0.5");
  test::ScopedEnv all("LC_ALL", "en_US.utf8");
  const TCsvSeparators english = LocaleCsvSeparators();
  EXPECT_EQ(english.Decimal, '.');
  EXPECT_EQ(english.List, ',');
}

TEST(CsvExport, FilesReadBackAndFailuresKeepTheOldFile) {
  const std::string folder = GetDataFolder(DataFolder::Csv, false);
  // Starts without the folder, because the first save has to create it.
  std::filesystem::remove_all(folder);
  TCsvTable t;
  t.Header = false;
  std::mt19937_64 rng(5);
  // The exponent is rounded down to at most 299 and the mantissa stays within 10, so the products
  // keep below 1e300 and do not overflow. The fixed seed gives the same values in each run.
  std::uniform_real_distribution<double> mantissa(-10, 10), exponent(-300, 300);
  t.Columns.resize(2);
  for (int i = 0; i < 200; ++i) {
    t.Stimulus.push_back(1e6 * (i + 1) + 0.123456789);
    for (auto& column : t.Columns) column.push_back(mantissa(rng) * std::pow(10.0, std::floor(exponent(rng))));
  }
  // For an exact 0 the relative tolerance below is 0 too, so it has to read back as exactly 0.
  t.Columns[0][3] = 0;
  SaveCsv("traces", t, {});  // the folder is made, ".csv" added
  const std::string saved = test::readFile(folder + "traces.csv");
  std::istringstream lines(saved);
  std::string line;
  for (std::size_t i = 0; i < t.Stimulus.size(); ++i) {
    ASSERT_TRUE(std::getline(lines, line));
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    std::vector<double> got;
    // The loop also runs when the position equals the line length, so an empty cell after a last
    // comma is counted and the check for three cells notices it.
    for (std::size_t at = 0; at <= line.size();) {
      const std::size_t comma = std::min(line.find(',', at), line.size());
      got.push_back(ParseDouble(line.substr(at, comma - at)).value_or(-1));
      at = comma + 1;
    }
    ASSERT_EQ(got.size(), 3u) << line;
    const double want[] = {t.Stimulus[i], t.Columns[0][i], t.Columns[1][i]};
    // Twelve significant digits leave a rounding error of at most half a unit in the last place,
    // which is 5e-12 of the value when the mantissa is near 1.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 5e-12 * std::fabs(want[k])) << line;
  }

  TCsvTable replaced = LogMagTable();
  // The name with its extension means the same file as "traces" above, so this save replaces the
  // random table.
  SaveCsv("traces.csv", replaced, {});
  const std::string kept = FormatCsv(replaced, {});
  EXPECT_EQ(test::readFile(folder + "traces.csv"), kept);
  replaced.Columns[0].pop_back();  // a column shorter than the stimulus
  try {
    SaveCsv("traces", replaced, {});
    ADD_FAILURE() << "a short column was written";
  } catch (const EAbort& e) {
    EXPECT_EQ(e.HelpContext(), 200);
  }
  // A folder that already has the target's name makes the save fail whatever the table holds, and
  // it must still be a folder afterwards.
  std::filesystem::create_directory(folder + "folder.csv");
  EXPECT_THROW(SaveCsv("folder", LogMagTable(), {}), EAbort);
  EXPECT_TRUE(std::filesystem::is_directory(folder + "folder.csv"));
  EXPECT_EQ(test::readFile(folder + "traces.csv"), kept);
}

}  // namespace
}  // namespace orbel
