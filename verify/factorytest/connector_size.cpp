/*
 * Turns two typed sizes into deviations from the nominal and a verdict for the protocol. Cell
 * edits, Load and Clear all lead to Evaluate, so the deviation column, the result label and the
 * protocol item follow the typed column. Only that column is saved, since the rest is computed
 * again after loading.
 */
#include "verify/factorytest/connector_size.h"

#include <cmath>
#include <optional>

#include "controls/table_grid/cell_number.h"
#include "foundation/text/number_text.h"
#include "verify/factorytest/factory_test.h"
#include "verify/report/grid_number_text.h"

namespace orbel {
namespace {

constexpr double kSizeStep = 0.001;  // mm

}  // namespace

TConnectorSizePage::TConnectorSizePage(TFactoryTest& form) : TFactoryTestPage(form) {
  grid_.SetColCount(4);
  grid_.SetRowCount(2);
  const char* titles[4] = {"Порт", "Данные испытаний, мм", "Номинал, мм", "Отклонение, мм"};
  for (int c = 0; c < 4; ++c) {
    grid_.Column(c).SetTitle(titles[c]);
    grid_.Column(c).SetReadOnly(c != 1);
  }
  for (int r = 0; r < 2; ++r) {
    grid_.SetCell(0, r, std::to_string(r + 1));
    grid_.SetCell(2, r, "5.22");
  }
  // Evaluate reads the sizes back from the grid, so the new text has to be stored before it runs.
  grid_.OnCellAssignment = [this](TTableGrid& grid, int col, int row, std::string& text) {
    StoreThenEvaluate(grid, col, row, text, [this] { Evaluate(); });
  };
}

void TConnectorSizePage::Show() {
  grid_.SetCol(1);
  grid_.SetRow(0);
}

void TConnectorSizePage::Evaluate() {
  for (int r = 0; r < 2; ++r) {
    const std::optional<double> size = ReadCellNumber(grid_.SafeGetCell(1, r));
    const std::optional<double> nominal = ReadCellNumber(grid_.SafeGetCell(2, r));
    // A row lacking either number gets an empty deviation, not zero, which would look like a
    // perfect fit. A typed 5.25 against 5.22 gives 0.03.
    grid_.SetCell(3, r, size && nominal ? GridNumberText(*size - *nominal, kSizeStep) : "");
  }
  double max = 0;
  const int status = MaxOfCells(max, grid_, 3, 0, 3, 1, true);
  result_ = status & kSomeCellsNumbers ? FormatGeneral(max, 15) : "";
  // One number is enough for the label above, but the item counts as complete only with both rows.
  // The sign is dropped for the limit: -0.05 fails just as 0.05 does.
  PostItem(kItem, status & kAllCellsNumbers, FormatGeneral(max, 15), std::fabs(max) <= kLimit);
}

bool TConnectorSizePage::Save(TFastIni& store) const { return SaveCells(store, Section(), grid_, 1, 0, 1, 1); }

void TConnectorSizePage::Load(const TFastIni& store) {
  LoadCells(store, Section(), grid_, 1, 0, 1, 1);
  Evaluate();
}

void TConnectorSizePage::Clear() {
  ClearCells(grid_, 1, 0, 1, 1);
  Evaluate();
}

std::vector<FactoryLabel> TConnectorSizePage::Labels() const { return {{"lb2_Res", "Максимальное отлонение:", result_}}; }

}  // namespace orbel
