#pragma once
// The CSV export of traces over plain values: the titles of a trace's columns, its values in
// the real/imaginary and dB/angle forms, the separators, and the file itself. The caller
// collects the traces' titles and values; this writes them.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/numerics/complex.h"
#include "trace/values/display_formats.h"
#include "trace/values/value_pair.h"

namespace orbel {

// The export's value form ("FormatCSV").
enum class TCsvValueForm { Displayed = 0, RealImag = 1, DbAngle = 2 };

struct TCsvSeparators {
  char Decimal = '.';
  char List = ',';
};

// The separators of the user's locale (LC_NUMERIC, else LANG, of the environment), read
// without switching the program's locale: its decimal separator, and as list separator ";"
// where the decimal separator is "," (which Linux locales don't name), else ",".
TCsvSeparators LocaleCsvSeparators();

// "Stimulus(<unit>)".
std::string CsvStimulusTitle(std::string_view unit);

// The unit texts of a trace's format that its displayed-value titles show.
struct TCsvFormatTexts {
  std::string_view TraceUnit;   // LogMag, Phase, ExpPhase, GDelay
  std::string_view FormatName;  // SWR, LinMag, Real, Imag
  std::string_view FirstUnit, SecondUnit;  // the marker units of a Smith or polar format
};

// The titles of one trace's columns: two for the real/imaginary and dB/angle forms and for
// displayed Smith and polar values, one for displayed rectangular values.
std::vector<std::string> CsvTraceTitles(TCsvValueForm form, std::string_view name, FormatType format,
                                        const TCsvFormatTexts& texts);

// The two values of a measured value: real and imaginary part, or 10 log10 |z|^2 (-200 for an
// exact 0) and the angle in degrees (0 for an exact 0).
ValuePair CsvMeasuredValues(TCsvValueForm form, Complex measured);

struct TCsvTable {
  bool Header = true;
  std::string Identification;  // the analyzer's identification text
  std::string Date;            // the local date and time
  // Every column's title, the stimulus column's first when there is one.
  std::vector<std::string> Titles;
  std::vector<double> Stimulus;  // one per point; empty: no stimulus column
  // The trace value columns, one value per point each.
  std::vector<std::vector<double>> Columns;
};

// The file's text: with the header, the UTF-8 byte-order mark, "! " + identification,
// "! Date: " + date and the column line (titles, each but the last followed by the list
// separator and blanks up to the next multiple of 19); then one line per point: the stimulus
// (12 significant digits, no plus sign) and the values (a sign always), separated by the list
// separator. Lines end with CR LF. Columns shorter than the stimulus (or the first column)
// raise "Execution error" (200).
std::string FormatCsv(const TCsvTable& table, const TCsvSeparators& separators);

// Saves the text atomically. A bare name goes into the CSV folder, a name without extension
// gets ".csv"; the folder is made when missing. A failed save raises "Cannot create file" and
// leaves an existing file whole.
void SaveCsv(const std::string& fileName, const TCsvTable& table, const TCsvSeparators& separators);

}  // namespace orbel
