/*
 * Fills a grid with the cable table and turns grid events into requests for a cell editor, which
 * the caller opens. Fill comes first: it remembers the channel, and until then a double click does
 * nothing. Double click, typed key and repeated click all end in sgCableTableDblClick, which
 * either selects a cable at once or returns a request whose callbacks write straight to the table.
 * Those callbacks hold the table and an entry index and do not touch the cells; Fill writes them.
 */
#include "app/editors/cable_table_edit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "foundation/localisation/lang.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/localisation/unit_kind.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "model/cable_table.h"
#include "model/channel/channel.h"

namespace orbel {
namespace {

constexpr std::array<int, 6> kCableColumnWidths{30, 50, 120, 120, 120, 120};
constexpr std::array<const char*, 6> kTitles{"", "Select", "Type", "Velocity Factor", "Loss", "Frequency"};
constexpr int kSelectCol = 1, kTypeCol = 2, kVelocityCol = 3, kLossCol = 4, kFrequencyCol = 5;

// Moves v by n tenths and holds it to 0..hi: one step up from 0.95 with hi 1 gives 1.05, which is
// cut to 1.
void StepByTenth(double& v, int n, double hi) { v = std::clamp(v + 0.1 * n, 0.0, hi); }

}  // namespace

TCableTableEdit::TCableTableEdit(TCableTable& table) : table_(table) {
  sgCableTable.SetColCount(6);
  sgCableTable.SetFixedRows(1);
  sgCableTable.SetFixedCols(1);
  sgCableTable.SetDefaultCellsAlignment(TCellAlignment::caCenter);
}

void TCableTableEdit::Fill(TChannel& channel) {
  channel_ = &channel;
  const int count = table_.Count();
  // The header row, one row per entry and the empty row that adds one: three entries need five
  // rows.
  sgCableTable.SetRowCount(count + 2);
  for (int c = 0; c < 6; ++c) sgCableTable.SetCell(c, 0, TranslateText(kTitles[static_cast<std::size_t>(c)]));
  const std::string perMeter = " " + UnitSymbol(ukDBPerMeter), hz = UnitSymbol(ukHz);
  for (int i = 0; i < count; ++i) {
    const CableEntry e = table_.Entry(i);
    const int row = i + 1;
    sgCableTable.SetCell(0, row, std::to_string(row));
    sgCableTable.SetCell(kSelectCol, row, i == channel.SelectedCable ? "Checked" : "Unchecked");
    sgCableTable.SetCell(kTypeCol, row, e.name);
    sgCableTable.SetCell(kVelocityCol, row, FormatGeneral(e.velocityFactor, 11));
    sgCableTable.SetCell(kLossCol, row, FormatGeneral(e.loss, 11) + perMeter);
    sgCableTable.SetCell(kFrequencyCol, row, Str_Mult(e.lossFrequency) + hz);
  }
  for (int c = 0; c < 6; ++c) sgCableTable.SetCell(c, count + 1, "");
  sgCableTableEnter();
}

std::optional<TCellEditRequest> TCableTableEdit::sgCableTableDblClick() {
  const int col = sgCableTable.Col();
  int entry = GetCurrentRow();
  // An entry equal to the count passes, since that is the empty last row; a negative one is the
  // header row and is refused, as is the row number column.
  if (!channel_ || entry < 0 || entry > table_.Count() || col < kSelectCol) return std::nullopt;
  // Added before the column is looked at, so a double click on "Select" in the empty row both
  // creates an entry and selects it, and the reads below find an entry to read.
  if (entry == table_.Count()) table_.InsertEntry(entry);
  if (col == kSelectCol) {
    channel_->SelectCable(entry);
    return std::nullopt;
  }
  TCellEditRequest request;
  request.rect = sgCableTable.CellRect(col, sgCableTable.Row());
  // Each callback acts on its entry only while the table still has it: a remote command may
  // shorten the table while the editor is open.
  TCableTable* table = &table_;
  auto there = [table, entry] { return entry < table->Count(); };
  if (col == kTypeCol) {
    request.text = true;
    request.initialText = table_.Entry(entry).name;
    request.onSetText = [table, entry, there](const std::string& text) {
      if (there()) table->SetType(entry, text);
    };
    return request;
  }
  TNumericBinding& b = request.binding;
  b.UseSuffixes = b.BigValue = col == kFrequencyCol;
  b.DelayedIncrement = false;
  // One getter serves three columns through this member pointer; a column that is neither velocity
  // nor loss falls to the frequency.
  double CableEntry::*field = col == kVelocityCol ? &CableEntry::velocityFactor
                              : col == kLossCol   ? &CableEntry::loss
                                                  : &CableEntry::lossFrequency;
  b.OnGetValue = [table, entry, there, field] { return there() ? table->Entry(entry).*field : 0.0; };
  b.OnSetValue = [table, entry, there, col](double v) {
    if (!there()) return;
    if (col == kVelocityCol) table->SetVelocityFactor(entry, v);
    else if (col == kLossCol) table->SetLoss(entry, v);
    else table->SetFrequency(entry, v);
  };
  b.OnIncrement = [col](double& v, int n) {
    if (col == kVelocityCol) StepByTenth(v, n, 1);
    else if (col == kLossCol) StepByTenth(v, n, kCableLossMax);
    else {
      StepValueNice(v, n, 0, false);
      v = std::clamp(v, 0.0, kCableFrequencyMax);
    }
  };
  return request;
}

std::optional<TCellEditRequest> TCableTableEdit::sgCableTableKeyPress(char32_t key) {
  const TEditKey k = EditKeyOf(key);
  if (!k.opens) return std::nullopt;
  // On "Select" a key that opens an editor picks the cable instead: no request comes back and the
  // character is dropped.
  std::optional<TCellEditRequest> request = sgCableTableDblClick();
  if (request) request->firstChar = k.firstChar;
  return request;
}

std::optional<TCellEditRequest> TCableTableEdit::sgCableTableClick() {
  std::optional<TCellEditRequest> request;
  const bool again = secondClick_.Click(sgCableTable.Col(), sgCableTable.Row());
  if (again) request = sgCableTableDblClick();
  // Called after the edit step, so the listener already sees a selection changed by this click.
  if (OnClick) OnClick(*this);
  return request;
}

void TCableTableEdit::sgCableTableEnter() {
  OutterBorder.SetColor(kFocusedFrameColor);
  // Adding 0.5 before floor rounds to the nearest pixel: 30 at scale 1.25 is 37.5 and becomes 38.
  for (int c = 0; c < 6; ++c)
    sgCableTable.SetColWidth(c, static_cast<int>(std::floor(fontScale_ * kCableColumnWidths[static_cast<std::size_t>(c)] + 0.5)));
  const int height = kGridRowMargin + FontPixelHeight(sgCableTable.Font());
  for (int r = 0; r < sgCableTable.RowCount(); ++r) sgCableTable.SetRowHeight(r, height);
}

void TCableTableEdit::sgCableTableExit() { OutterBorder.SetColor(ParentColor); }

}  // namespace orbel
