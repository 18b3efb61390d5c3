/*
 * Fills two read-only grids from static row tables and routes what the test pages post to the
 * matching row of each. SetTexts has to run before any conclusion is posted, since it supplies the
 * pass and fail texts as well as the fixed columns and limits. Results and conclusions live only
 * in the grid cells: Conclusion reads them back, and CycleMark decides its next step from that
 * text. Row numbers tie the item table, the fixed rows and the limit cells together, so moving a
 * row means changing all of them.
 */
#include "verify/perftest/perf_record.h"

#include <cstdio>

#include "foundation/text/number_text.h"
#include "verify/perftest/perf_limits.h"

namespace orbel {

// The index is the item number that a page passes as its kRecordItem: item 6, the output level,
// sits in primary row 11 and periodic row 9. Each item needs a row in at least one record, because
// Conclusion falls back to the periodic row without checking it.
const std::array<RecordItem, kRecordItemCount> kRecordItems{{
    {0, 0, "External Examination"},
    {1, 1, "Trial"},
    {2, 2, "Port Connectors Mechanical Characteristics"},
    {4, 4, "Adapters Mechanical Characteristics"},
    {6, -1, "Adapters Reflection Coefficient"},
    {9, 7, "Frequency Accuracy"},
    {11, 9, "RF Output Level Accuracy"},
    {14, -1, "Uncorrected System Perfomance:"},
    {17, -1, "Uncorrected System Perfomance:"},
    {19, 11, "Harmonic Distortion "},
    {21, 13, "Non Harmonic Spurious"},
    {25, -1, "Accuracy of Transmission Measurement (Magnitude)"},
    {30, -1, "Accuracy of Transmission Measurement (Phase)"},
    {-1, 17, "Accuracy of Transmission Measurement (Magnitude)"},
    {35, 21, "Accuracy of Reflection Measurement (Magnitude)"},
    {42, 28, "Receiver Noise Floor"},
    {45, 31, "Trace Noise Magnitude"},
}};

namespace {

// One fixed row of a record grid: its name, the guide's section and the limit, in both sets.
struct FixedRow {
  // Grid row, which must lie below the row count of the grid the table fills.
  int row;
  const char* english;
  const char* russian;
  const char* englishSection;
  const char* russianSection;
  // Shared by both languages. It is empty where there is no limit or where SetTexts writes the
  // family's value afterwards.
  const char* limit;
};

// Rows that are not listed, such as 3 and 5, get no fixed text. Rows 15, 16 and 18 carry the
// separate limits of the two items that start at rows 14 and 17, while rows 26 and 27 add only a
// limit.
constexpr FixedRow kPrimaryRows[] = {
    {0, "External Examination", "Внешний осмотр", "6.1", "7.1", ""},
    {1, "Trial", "Опробование", "6.2", "7.2", ""},
    {2, "Port Connectors Mechanical Characteristics", "Проверка присоединительных размеров портов", "6.3", "7.3", ""},
    {4, "Adapters Mechanical Characteristics", "Проверка присоединительных размеров адаптеров", "6.3", "7.4", ""},
    {6, "Adapters Reflection Coefficient", "Проверка коэффициента отражения адаптеров", "6.3", "7.5", ""},
    {9, "Frequency Accuracy", "Погрешность установки частоты", "6.4.1", "7.6.1", "±5.0E–6"},
    {11, "RF Output Level Accuracy", "Погрешность установки уровня мощности", "6.4.2", "7.6.2", ""},
    {14, "Uncorrected System Perfomance:", "Нескорректированные параметры:", "6.4.3", "7.6.3", ""},
    {15, "Source Match", "Согласование источника", "", "", ""},
    {16, "Load Match", "Согласование нагрузки", "", "", ""},
    {17, "Uncorrected System Perfomance:", "Нескорректированные параметры:", "6.4.3", "7.6.4", ""},
    {18, "Directivity", "Направленность", "", "", ""},
    {19, "Harmonic Distortion ", "Уровень гармоник", "6.4.4", "7.6.5", ""},
    {21, "Non Harmonic Spurious", "Уровень негармонических составляющих", "6.4.4", "7.6.6", "-30 dBc"},
    {25, "Accuracy of Transmission Measurement (Magnitude)", "Погрешность измерения модуля передачи", "6.4.5",
     "7.6.7", "±0.2 dB"},
    {26, "", "", "", "", "±0.1 dB"},
    {27, "", "", "", "", "±1.0 dB"},
    {30, "Accuracy of Transmission Measurement (Phase)", "Погрешность измерения фазы передачи", "6.4.5", "7.6.7",
     ""},
    {35, "Accuracy of Reflection Measurement (Magnitude)", "Погрешность измерения модуля отражения", "6.4.6",
     "7.6.9", ""},
    {38, "Accuracy of Reflection Measurement (Phase)", "Погрешность измерения фазы отражения", "6.4.6", "7.6.9",
     ""},
    {42, "Receiver Noise Floor", "Уровень собственных шумов приёмников", "6.4.7", "7.6.10", ""},
    {45, "Trace Noise Magnitude", "Уровень шумов трассы", "6.4.8", "7.6.11", ""},
};

// The same tests at other rows: frequency accuracy is in row 7 here and in row 9 of the primary
// record. The last entry, row 31, is also the last row of this grid.
constexpr FixedRow kPeriodicRows[] = {
    {0, "External Examination", "Внешний осмотр", "6.1", "7.1", ""},
    {1, "Trial", "Опробование", "6.2", "7.2", ""},
    {2, "Port Connectors Mechanical Characteristics", "Проверка присоединительных размеров портов", "6.3", "7.3", ""},
    {4, "Adapters Mechanical Characteristics", "Проверка присоединительных размеров адаптеров", "6.3", "7.4", ""},
    {7, "Frequency Accuracy", "Погрешность установки частоты", "6.4.1", "7.6.1", "±5.0E–6"},
    {9, "RF Output Level Accuracy", "Погрешность установки уровня мощности", "6.4.2", "7.6.2", ""},
    {11, "Harmonic Distortion ", "Уровень гармоник", "6.4.4", "7.6.5", ""},
    {13, "Non Harmonic Spurious", "Уровень негармонических составляющих", "6.4.4", "7.6.6", "-30 dBc"},
    {17, "Accuracy of Transmission Measurement (Magnitude)", "Погрешность измерения модуля передачи", "6.4.5",
     "7.6.8", ""},
    {18, "-20, -40 dB", "-20, -40 дБ", "", "", ""},
    {19, "-60 dB", "-60 дБ", "", "", ""},
    {21, "Accuracy of Reflection Measurement (Magnitude)", "Погрешность измерения модуля отражения", "6.4.6",
     "7.6.9", ""},
    {24, "Accuracy of Reflection Measurement (Phase)", "Погрешность измерения фазы отражения", "6.4.6", "7.6.9",
     ""},
    {28, "Receiver Noise Floor", "Уровень собственных шумов приёмников", "6.4.7", "7.6.10", ""},
    {31, "Trace Noise Magnitude", "Уровень шумов трассы", "6.4.8", "7.6.11", ""},
};

constexpr const char* kEnglishTitles[5] = {"Test Name", "Guide;Section", "Test;Limit", "Test;Result", "Conclusion"};
constexpr const char* kRussianTitles[5] = {"Наименование операции", "Номер;пункта;методики", "Данные;методики",
                                           "Данные;испытаний", "Заключение"};

// Every column is read-only to the user; contents arrive through SetCell, hand-set marks included,
// by way of CycleMark.
void BuildGrid(TTableGrid& grid, int rows) {
  grid.SetColCount(5);
  grid.SetRowCount(rows);
  for (int c = 0; c < 5; ++c) grid.Column(c).SetReadOnly(true);
}

// The row count is deduced from the array, so one function serves both tables. Only columns 0 to 2
// are written, which means that switching the language leaves the results and conclusions
// standing.
template <std::size_t N>
void FillFixed(TTableGrid& grid, const FixedRow (&rows)[N], bool english) {
  for (int c = 0; c < 5; ++c) grid.Column(c).SetTitle(english ? kEnglishTitles[c] : kRussianTitles[c]);
  for (const FixedRow& row : rows) {
    grid.SetCell(0, row.row, english ? row.english : row.russian);
    grid.SetCell(1, row.row, english ? row.englishSection : row.russianSection);
    grid.SetCell(2, row.row, row.limit);
  }
}

// For example -15 with "dB" gives "-15 dB".
std::string LimitText(double value, const std::string& unit) { return FormatGeneral(value, 15) + " " + unit; }

// The "±0.0 " pattern: the sign character, one decimal, a blank.
std::string PlusMinusText(double value) { return "±" + FormatFixed(value, 1) + " "; }

}  // namespace

// Only sizes the grids; titles, fixed texts and the pass and fail texts stay empty until SetTexts.
TPerfRecord::TPerfRecord() {
  BuildGrid(primary_, kPrimaryRecordRows);
  BuildGrid(periodic_, kPeriodicRecordRows);
}

void TPerfRecord::SetTexts(bool english, const PerfTestLimits& limits, std::string passText, std::string failText,
                           const std::array<std::string, 3>& unitSymbols) {
  pass_ = std::move(passText);
  fail_ = std::move(failText);
  // The fixed rows go in before the limits below: they write an empty limit into cells such as row
  // 11, which would wipe the family's value if the order were reversed.
  FillFixed(primary_, kPrimaryRows, english);
  FillFixed(periodic_, kPeriodicRows, english);
  // The caller must pass the symbols in the order dB, dBc, dBm.
  const std::string& dB = unitSymbols[0];
  const std::string& dBc = unitSymbols[1];
  const std::string& dBm = unitSymbols[2];
  const std::string rfLevel = PlusMinusText(limits.rfLevel) + " " + dB;
  primary_.SetCell(2, 11, rfLevel);
  periodic_.SetCell(2, 9, rfLevel);
  // These three limits go to the primary grid only, as items 7 and 8 have no periodic row.
  primary_.SetCell(2, 15, LimitText(limits.sourceMatch, dB));
  primary_.SetCell(2, 16, LimitText(limits.loadMatch, dB));
  primary_.SetCell(2, 18, LimitText(limits.directivity, dB));
  // One row below the item's own: harmonics start at row 19 and show their limit in row 20. The
  // periodic rows 11 and 12 pair up in the same way, and so do the noise floor's 42 and 43.
  primary_.SetCell(2, 20, LimitText(limits.harmonics, dBc));
  periodic_.SetCell(2, 12, LimitText(limits.harmonics, dBc));
  primary_.SetCell(2, 43, LimitText(limits.noiseFloor, dBm));
  periodic_.SetCell(2, 29, LimitText(limits.noiseFloor, dBm));
}

// Item 4 writes primary row 6 alone, and item 13 periodic row 17 alone. An item number outside 0
// to 16 makes at() throw, a negative one too, since the cast turns it into a huge index.
void TPerfRecord::SetItemCell(int item, int col, std::string_view text) {
  const RecordItem& it = kRecordItems.at(static_cast<std::size_t>(item));
  if (it.primaryRow >= 0) primary_.SetCell(col, it.primaryRow, std::string(text));
  if (it.periodicRow >= 0) periodic_.SetCell(col, it.periodicRow, std::string(text));
}

void TPerfRecord::SetConclusion(int item, bool pass) { SetItemCell(item, kRecordConclusionColumn, pass ? pass_ : fail_); }
void TPerfRecord::ClearConclusion(int item) { SetItemCell(item, kRecordConclusionColumn, ""); }
void TPerfRecord::SetResultText(int item, std::string_view text) { SetItemCell(item, kRecordResultColumn, text); }

// One cell is enough, because SetItemCell gives both records the same text.
std::string TPerfRecord::Conclusion(int item) const {
  const RecordItem& it = kRecordItems.at(static_cast<std::size_t>(item));
  return it.primaryRow >= 0 ? primary_.SafeGetCell(kRecordConclusionColumn, it.primaryRow)
                            : periodic_.SafeGetCell(kRecordConclusionColumn, it.periodicRow);
}

// Compares the cell with the current texts, so the pass and fail texts must differ for the cycle
// to move on. Any other text counts as unmarked and becomes a pass.
void TPerfRecord::CycleMark(int item) {
  const std::string mark = Conclusion(item);
  if (mark == pass_)
    SetConclusion(item, false);
  else if (mark == fail_)
    ClearConclusion(item);
  else
    SetConclusion(item, true);
}

// Goes over all rows instead of the items' rows, which also empties result cells below an item's
// first row, such as 15 and 16. Names, sections and limits stay.
void TPerfRecord::ClearResults() {
  for (TTableGrid* grid : {&primary_, &periodic_})
    for (int r = 0; r < grid->RowCount(); ++r) {
      grid->SetCell(kRecordResultColumn, r, "");
      grid->SetCell(kRecordConclusionColumn, r, "");
    }
}

}  // namespace orbel
