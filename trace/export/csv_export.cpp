/*
 * Turns a table of plain numbers into CSV text and stores it. The caller fills a TCsvTable, with
 * titles from CsvStimulusTitle and CsvTraceTitles and, for measured data, values from
 * CsvMeasuredValues. SaveCsv then has FormatCsv build the whole text in memory before it writes.
 * Titles and Columns are filled separately and not checked against each other, so the caller must
 * add exactly as many columns per trace as CsvTraceTitles returned titles.
 */
#include "trace/export/csv_export.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>

#include "foundation/files/atomic_file.h"
#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/text/number_text.h"
#include "trace/values/delay_length.h"

namespace orbel {

namespace {
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kColumnWidth = 19;

std::string Titled(std::string_view name, std::string_view inner) {
  return std::string(name) + "(" + std::string(inner) + ")";
}
}  // namespace

// With an empty name, newlocale takes the numeric rules from the environment. If it fails, the
// defaults "." and "," stay.
TCsvSeparators LocaleCsvSeparators() {
  TCsvSeparators separators;
  // A locale object of its own: the program's locale (and every other thread's) stays "C".
  if (const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr))) {
    // The text belongs to the locale object, so it has to be read before freelocale.
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    // A multi-byte separator has no place in this file's one-byte columns.
    if (radix && radix[0] && !radix[1]) separators.Decimal = radix[0];
    freelocale(user);
  }
  // The two separators must differ, or a row could not be split again: with a decimal comma, 1.5
  // and 2.5 become "1,5;2,5".
  separators.List = separators.Decimal == ',' ? ';' : ',';
  return separators;
}

std::string CsvStimulusTitle(std::string_view unit) { return Titled("Stimulus", unit); }

std::vector<std::string> CsvTraceTitles(TCsvValueForm form, std::string_view name, FormatType format,
                                        const TCsvFormatTexts& texts) {
  const std::string first = std::string(texts.FirstUnit);
  const std::string second = std::string(texts.SecondUnit);
  // The two measured forms return here whatever the display format is; only Displayed goes on to
  // the second switch. For example, S21 as RealImag gives "S21(Real)" and "S21(Imag)".
  switch (form) {
    case TCsvValueForm::RealImag:
      return {Titled(name, "Real"), Titled(name, "Imag")};
    case TCsvValueForm::DbAngle:
      return {Titled(name, "dB"), Titled(name, "\xC2\xB0")};
    case TCsvValueForm::Displayed:
      break;
  }
  switch (format) {
    case FormatType::LogMag:
    case FormatType::Phase:
    case FormatType::ExpPhase:
    case FormatType::GDelay:
      return {Titled(name, texts.TraceUnit)};
    case FormatType::Swr:
    case FormatType::LinMag:
    case FormatType::Real:
    case FormatType::Imag:
      return {Titled(name, texts.FormatName)};
    case FormatType::SmithLog:
    case FormatType::PolarLog:
      return {Titled(name, first), Titled(name, second)};
    case FormatType::SmithLin:
    case FormatType::PolarLin:
      return {Titled(name, "Abs"), Titled(name, second)};
    case FormatType::SmithCpx:
    case FormatType::PolarCpx:
      return {Titled(name, "Real"), Titled(name, "Imag")};
    case FormatType::SmithRjX:
      return {Titled(name, "R : " + first), Titled(name, "jX : " + second)};
    case FormatType::SmithGjB:
      return {Titled(name, "G : " + first), Titled(name, "jB : " + second)};
  }
  // Reached only by a value that is no FormatType enumerator; the trace then gets no titles.
  return {};
}

ValuePair CsvMeasuredValues(TCsvValueForm form, Complex measured) {
  // Every form but DbAngle takes the real and imaginary parts.
  if (form == TCsvValueForm::DbAngle) return {LogMagnitude(measured), PhaseDegrees(measured)};
  return {measured.re, measured.im};
}

std::string FormatCsv(const TCsvTable& table, const TCsvSeparators& separators) {
  // Without a stimulus column the first value column sets the number of rows; with neither there
  // are none. Surplus values in longer columns are ignored.
  const std::size_t points = table.Stimulus.empty() ? (table.Columns.empty() ? 0 : table.Columns[0].size())
                                                    : table.Stimulus.size();
  // The row loop indexes the columns unchecked, so short ones must be refused first.
  for (const std::vector<double>& column : table.Columns)
    if (column.size() < points) throw ExecutionError();
  const char decimal = separators.Decimal;
  const std::string list(1, separators.List);

  std::string text;
  if (table.Header) {
    text += kByteOrderMark;
    text += "! " + table.Identification + std::string(kLineEnd);
    text += "! Date: " + table.Date + std::string(kLineEnd);
    std::string line = "! ";
    for (std::size_t k = 0; k < table.Titles.size(); ++k) {
      line += table.Titles[k];
      // Leaving before the separator keeps the last title free of a trailing separator and blanks.
      // The padding counts the leading "! " too: "! Stimulus(Hz)," has 15 characters and gets 4
      // blanks.
      if (k + 1 == table.Titles.size()) break;
      line += list;
      PadToMultiple(line, kColumnWidth);
    }
    text += line + std::string(kLineEnd);
  }
  // Only an estimate of 20 bytes per field to save reallocations; longer text still grows.
  text.reserve(text.size() + points * (1 + table.Columns.size()) * 20);
  for (std::size_t i = 0; i < points; ++i) {
    bool first = true;
    if (!table.Stimulus.empty()) {
      std::string stimulus = FormatExponent(table.Stimulus[i], 12);
      // Replaced in the number alone, before it joins the text, so points in the header stay as
      // they are.
      if (decimal != '.') std::replace(stimulus.begin(), stimulus.end(), '.', decimal);
      text += stimulus;
      first = false;
    }
    for (const std::vector<double>& column : table.Columns) {
      // Without a stimulus column the first value starts the line, so it must not get a separator.
      if (!first) text += list;
      text += FormatSignedExp(column[i], decimal);
      first = false;
    }
    text += kLineEnd;
  }
  return text;
}

void SaveCsv(const std::string& fileName, const TCsvTable& table, const TCsvSeparators& separators) {
  // Formatting comes first so that a table with short columns raises its error before the folder
  // or file is touched.
  const std::string text = FormatCsv(table, separators);
  const std::string path = GetDataFilePath(DataFolder::Csv, fileName, ".csv", true);
  if (const std::error_code ec = WriteFileAtomic(path, text))
    throw FileNotCreated(path, ec);
}

}  // namespace orbel
