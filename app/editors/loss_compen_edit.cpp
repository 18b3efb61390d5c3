/*
 * Shows a channel's loss table as grid rows and opens a numeric editor on the frequency or loss of
 * the chosen point. Fill sets the target and writes the cells; DblClick looks the table up,
 * appends a point if the empty last row is chosen, and hands OpenNumeric a binding. The binding's
 * read and commit callbacks go through TableWithRow on each call instead of keeping a table
 * pointer. Point i stands in grid row i + 1, below the header.
 */
#include "app/editors/loss_compen_edit.h"

#include "calkit/data/loss_compen.h"
#include "foundation/localisation/lang.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "model/plan/model_limits.h"

#include <algorithm>
#include <charconv>
#include <array>

namespace orbel {
namespace loss_compen_edit {
namespace {

constexpr std::array<int, 3> kFocusWidths = {30, 150, 100};
constexpr std::array<int, 3> kWidths = {30, 155, 91};
constexpr double kLossStep = 0.1;  // dB

}  // namespace
}  // namespace loss_compen_edit

TLossCompenEdit::TLossCompenEdit(const ChannelViews& channels) : data_(channels) {
  TEmiStringGrid& g = Grid();
  g.SetColCount(3);
  g.SetRowCount(2);
  g.SetFixedRows(1);
  g.SetFixedCols(1);
  g.SetDefaultColWidth(30);
  g.SetDefaultRowHeight(17);
  g.SetDefaultCellsAlignment(TCellAlignment::caCenter);
  g.SetColTitles({"", "Frequency", "Loss"});
  for (int c = 0; c < 3; ++c) g.SetColWidth(c, loss_compen_edit::kWidths[static_cast<std::size_t>(c)]);
  SetLastClick(1, 1);  // point 0, first column
}

void TLossCompenEdit::Fill(const TCalData* data) {
  data_.Set(data);
  const TLossCompen* table = data_.Table();
  TEmiStringGrid& g = Grid();
  const int n = table ? table->Count() : 0;
  // Asks for the header, n points and the empty append row: 3 points ask for 5 rows. The code
  // below also tests RowCount(), so a smaller result from RowsThatFit only leaves the later points
  // out.
  g.SetRowCount(RowsThatFit(n + 2));
  const std::string hz = UnitSymbol(ukHz), db = ' ' + UnitSymbol(ukDB);
  // Each cell's text is formatted into one string kept for the whole fill.
  std::string text;
  for (int i = 0; i < n && i + 1 < g.RowCount(); ++i) {
    char number[16];
    text.assign(number, std::to_chars(number, number + sizeof number, i + 1).ptr);
    g.SetCell(0, i + 1, text);
    text.clear();
    AppendStr_Mult(text, table->GetFrequency(i));
    text += hz;
    g.SetCell(1, i + 1, text);
    text.clear();
    AppendGeneral(text, table->GetLoss(i), 11);
    text += db;
    g.SetCell(2, i + 1, text);
  }
  // The append row may still hold a point's text from an earlier, longer fill, so it is blanked.
  if (n + 1 < g.RowCount())
    for (int c = 0; c < 3; ++c) g.SetCell(c, n + 1, "");
}

// The identity test matters when another table has taken the first one's place: the same row may
// exist there, and the edit would land in the wrong table.
TLossCompen* TLossCompenEdit::TableWithRow(TObjectIdentity table, int row) const {
  TLossCompen* t = data_.Table();
  return t && IdentityOf(t) == table && row >= 0 && row < t->Count() ? t : nullptr;
}

void TLossCompenEdit::DblClick() {
  TLossCompen* table = data_.Table();
  if (!table) return;
  const int row = GetCurrentRow();
  // On the empty row, row equals the count: with 3 points it is 3, AddPoint gets index 2, and row
  // 3 is then a point that can be edited below. The second test ends the call if the table did not
  // grow.
  if (row >= table->Count()) {
    if (table->Count() >= kMaxLossCompenPoints) return;
    table->AddPoint(table->Count() - 1);
    Fill(data_.Data());
    if (row >= table->Count()) return;
  }
  const TObjectIdentity id = IdentityOf(table);
  TNumericBinding b;
  b.DelayedIncrement = false;
  switch (GetCurrentCol()) {
    case 0:
      b.UseSuffixes = true;
      b.BigValue = true;
      b.OnGetValue = [this, id, row] {
        const TLossCompen* t = TableWithRow(id, row);
        return t ? t->GetFrequency(row) : 0.0;
      };
      b.OnSetValue = [this, id, row](double v) {
        if (TLossCompen* t = TableWithRow(id, row)) t->SetFrequency(row, v);
      };
      // Steps are held within the model's frequency limits, read afresh each time; a typed value
      // goes to SetFrequency without this clamp.
      b.OnIncrement = [](double& v, int n) {
        StepValueNice(v, n, 0, false);
        const ModelLimits limits = CurrentModelLimits();
        v = std::max(std::min(v, limits.maxFrequency), limits.minFrequency);
      };
      break;
    case 1:
      b.UseSuffixes = false;
      b.BigValue = false;
      b.OnGetValue = [this, id, row] {
        const TLossCompen* t = TableWithRow(id, row);
        return t ? t->GetLoss(row) : 0.0;
      };
      b.OnSetValue = [this, id, row](double v) {
        if (TLossCompen* t = TableWithRow(id, row)) t->SetLoss(row, v);
      };
      b.OnIncrement = [](double& v, int n) { v += n * loss_compen_edit::kLossStep; };
      break;
    default: return;
  }
  OpenNumeric(std::move(b));
}

void TLossCompenEdit::Click() {
  if (NoteClick().sameCell) DblClick();
  if (OnSelect) OnSelect();
}

void TLossCompenEdit::Enter(double fontScale) { ShowFocusLook(loss_compen_edit::kFocusWidths, fontScale, false, 4); }

}  // namespace orbel
