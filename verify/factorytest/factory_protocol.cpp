/*
 * Keeps the protocol grid that the form shows and prints. The constructor puts fixed texts into
 * columns 0 to 2, ApplyLimits then overwrites the limits and band names that depend on the
 * hardware family, and the other methods write to columns 3 and 4. Zero-based item numbers reach
 * the grid through FactoryItemRow, whereas SetRowResult takes a grid row directly. The grid is the
 * only store of results: a conclusion is kept as its displayed text and read back from the cell.
 */
#include "verify/factorytest/factory_protocol.h"

#include <vector>

#include "foundation/localisation/lang.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "verify/factorytest/factory_limits.h"

namespace orbel {
namespace {

// The texts go into columns 0, 1 and 2; an empty item marks a further line of the item above.
struct FixedRow {
  int row;
  const char* name;
  const char* item;
  const char* limit;
};

// Row numbers must stay in step with kFactoryItemRow, which decides where results land, and with
// the literal rows in ApplyLimits. A limit that ApplyLimits does not write, such as row 21 or row
// 41, keeps the text given here for every family.
constexpr FixedRow kProtocolFixedRows[] = {
    {0, "Внешний осмотр", "1", ""},
    {1, "Проверка основного присоединительного размера", "2", "±0.04 мм"},
    {2, "соединителей", "", ""},
    {3, "Неравномерность АЧХ :", "3", "Не более"},
    {4, "Каналы", "", "5 дБ"},
    {5, "S11, S22", "", "3 дБ"},
    {6, "СКО каналов :", "4", "Не более"},
    {7, "ПЧ - 30 кГц", "", "0.010 дБ"},
    {8, "ПЧ - 1 кГц", "", "0.001 дБ"},
    {9, "СКО S11 и S22 :", "", ""},
    {10, "ПЧ - 30 кГц, А - 10 дБ", "", "0.005 дБ"},
    {11, "ПЧ - 30 кГц, А - 30 дБ", "", "0.020 дБ"},
    {12, "ПЧ - 30 кГц, А - 50 дБ", "", "0.150 дБ"},
    {13, "ПЧ - 3 кГц, А - 10 дБ", "", "0.001 дБ"},
    {14, "ПЧ - 3 кГц, А - 30 дБ", "", "0.006 дБ"},
    {15, "ПЧ - 3 кГц, А - 50 дБ", "", "0.080 дБ"},
    {16, "Температурная стабильность S11 и S22", "5", "Не более"},
    {17, "", "", "0.02 дБ/°"},
    {18, "Время установления синтезаторов", "6", "Не более"},
    {19, "", "", "50 мкс"},
    {20, "Тест игл", "7", "Не более"},
    {21, "", "", "3 за 8 час."},
    {22, "Температурная стабильность S21 и S12", "8", "Не более"},
    {23, "", "", "0.02 дБ/°"},
    {24, "Проверка устойчивости разъемов к механическому", "9", "Не более"},
    {25, "воздействию", "", "0.005 дБ"},
    {26, "Развязка портов:", "10", "Не менее"},
    {27, "0.3 - 2.0 МГц", "", "140 дБ"},
    {28, "2.0 - 2500 МГц", "", "145 дБ"},
    {29, "2500 - 3200 МГц", "", "140 дБ"},
    {30, "Проверка установки max мощности:", "11", "Не более"},
    {31, "Минимальная ступень аттенюатора", "", "0 дБ"},
    {32, "Максимальная ступень аттенюатора", "", "3 дБ "},
    {33, "Максимальная регулировка ЦАП", "", "2 дБ "},
    {34, "Компрессия приемников:", "12", "Не более "},
    {35, "Опорного сигнала", "", "0.05 дБ"},
    {36, "Тестового сигнала", "", "0.12 дБ"},
    {37, "Переключение атт. и изменение крутизны ЦАП:", "13", "Не более"},
    {38, "Погрешность аттенюатора", "", "±0.5 дБ"},
    {39, "Интерполяции изм. крутизны ЦАП", "", "0.05 дБ"},
    {40, "Характеристика рабочего участка ЦАП:", "14", "Не более"},
    {41, "Ошибка апроксимации полиномом 2-го порядка", "", "0.02 дБ"},
    {42, "Проверка установки минимальной мощности", "15", "Не более"},
    {43, "", "", "-56 дБм"},
    {44, "Переходные процессы:", "16", "Не более"},
    {45, "Переключение портов", "", "0.1 дБ"},
    {46, "Перестройка частоты", "", "0.05 дБ"},
    {47, "Линейное изменение аттенюатора 62 - 0 дБ", "", "0.4 дБ"},
    {48, "Изменение ЦАП 0 - 2 дБ", "", "0.05 дБ"},
};

constexpr const char* kTitles[5] = {"Наименование операции", "Номер;пункта;методики", "Данные;методики",
                                    "Данные;испытаний", "Заключение"};
// The last row of each item, one less than the next entry of kFactoryItemRow: zero-based item 3
// starts at row 6 and item 4 at row 16, so 15 is listed. The final 48 is the grid's last row.
constexpr int kLinesUnder[] = {0, 2, 5, 15, 17, 19, 21, 23, 25, 29, 33, 36, 39, 41, 43, 48};

std::string Fixed(double value, int decimals, int unit) { return FormatFixed(value, decimals) + " " + UnitSymbol(unit); }

}  // namespace

TFactoryProtocol::TFactoryProtocol() {
  grid_.SetColCount(5);
  grid_.SetRowCount(kProtocolRows);
  grid_.SetReadOnly(true);
  for (int c = 0; c < 5; ++c) {
    grid_.Column(c).SetTitle(kTitles[c]);
    // Has an entry for each grid row, empty where no line is wanted, and is built anew per column
    // because SetFormat receives it by move.
    std::vector<std::string> format(kProtocolRows);
    for (int row : kLinesUnder) format[static_cast<std::size_t>(row)] = "_";
    grid_.Column(c).SetFormat(std::move(format));
  }
  for (const FixedRow& row : kProtocolFixedRows) {
    grid_.SetCell(0, row.row, row.name);
    grid_.SetCell(1, row.row, row.item);
    grid_.SetCell(2, row.row, row.limit);
  }
}

// Call this before conclusions are posted: filled cells keep the old wording, and ToggleConclusion
// would no longer recognise an old Pass.
void TFactoryProtocol::SetPassFailTexts(std::string passText, std::string failText) {
  pass_ = std::move(passText);
  fail_ = std::move(failText);
}

void TFactoryProtocol::ApplyLimits(const FactoryLimits& l) {
  grid_.SetCell(2, 4, Fixed(l.FlatnessLimits[0], 0, kUnitDb));
  grid_.SetCell(2, 5, Fixed(l.FlatnessLimits[1], 0, kUnitDb));
  // Row 9 is left out because it only holds the heading of the S11 and S22 group, so
  // NoiseLimits[2] goes to row 10.
  constexpr int kNoiseRows[8] = {7, 8, 10, 11, 12, 13, 14, 15};
  for (std::size_t g = 0; g < 8; ++g) grid_.SetCell(2, kNoiseRows[g], Fixed(l.NoiseLimits[g], 3, kUnitDb));
  grid_.SetCell(2, 17, Fixed(l.ReflTempLimit, 2, kUnitDb) + "/" + UnitSymbol(kUnitCelsius));
  grid_.SetCell(2, 23, Fixed(l.TransTempLimit, 2, kUnitDb) + "/" + UnitSymbol(kUnitCelsius));
  // Without a language object the prefix falls back to a literal; -6 is the power of ten.
  const std::string micro = HasLang() ? Lang().GetMultiplierName(-6) : "µ";
  grid_.SetCell(2, 19, FormatFixed(l.SettleLimit, 0) + " " + micro + UnitSymbol(kUnitSecond));
  for (int k = 0; k < 3; ++k) {
    grid_.SetCell(2, 27 + k, Fixed(l.IsolationLimits[static_cast<std::size_t>(k)], 0, kUnitDb));
    grid_.SetCell(0, 27 + k, FactoryBandText(l, k));
  }
  grid_.SetCell(2, 32, Str_Mult(l.MaxAttStepLimit) + UnitSymbol(kUnitDb));
  grid_.SetCell(2, 43, Str_Mult(l.MinPowerLimit) + UnitSymbol(kUnitDbm));
  for (int k = 0; k < 4; ++k) grid_.SetCell(2, 45 + k, Fixed(l.TransientLimits[static_cast<std::size_t>(k)], 2, kUnitDb));
}

// FactoryItemRow uses at(), so an item outside 0 to 15 throws std::out_of_range before the grid is
// touched; a negative one does too, since its cast to size_t gives a huge index.
void TFactoryProtocol::SetConclusion(int item, bool pass) {
  grid_.SetCell(kProtocolConclusionColumn, FactoryItemRow(item), pass ? pass_ : fail_);
}
void TFactoryProtocol::ClearConclusion(int item) { grid_.SetCell(kProtocolConclusionColumn, FactoryItemRow(item), ""); }
void TFactoryProtocol::SetResultText(int item, std::string_view text) { SetRowResult(FactoryItemRow(item), text); }
void TFactoryProtocol::SetRowResult(int row, std::string_view text) {
  grid_.SetCell(kProtocolResultColumn, row, std::string(text));
}
std::string TFactoryProtocol::Conclusion(int item) const {
  return grid_.SafeGetCell(kProtocolConclusionColumn, FactoryItemRow(item));
}
std::string TFactoryProtocol::Result(int item) const { return grid_.SafeGetCell(kProtocolResultColumn, FactoryItemRow(item)); }

// Compares the displayed text, so an empty cell turns to Pass, then Fail, then Pass again, and
// never back to empty.
void TFactoryProtocol::ToggleConclusion(int item) { SetConclusion(item, Conclusion(item) != pass_); }

void TFactoryProtocol::ClearResults() {
  // Covers all rows, not just the items' first ones, since pages also post sub-results below them.
  // Names and limits stay.
  for (int r = 0; r < kProtocolRows; ++r) {
    grid_.SetCell(kProtocolResultColumn, r, "");
    grid_.SetCell(kProtocolConclusionColumn, r, "");
  }
}

}  // namespace orbel
