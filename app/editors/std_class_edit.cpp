/*
 * Shows which standard of a kit fills each class row and subclass, and lets the user change it
 * through a popup menu. Fill writes the captions from the kit. Click and KeyPress both lead to
 * DblClick, which builds the menu for the current cell, and the menu's callback stores the choice
 * in the kit, not in the grid, so the cell shows it at the next Fill. The number of rows in use
 * can depend on the installed device, so Fill, DblClick and the callback ask ShownClassRows each
 * time.
 */
#include "app/editors/std_class_edit.h"

#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_std.h"
#include "calkit/kits/std_class_filter.h"
#include "foundation/localisation/translate_hook.h"
#include "link/device.h"

#include <array>

namespace orbel {
namespace std_class_edit {
namespace {

constexpr int kClassRows = 11;
// A shorter grid is made by cutting the title tables after this many entries, so the TRL rows must
// stay last in both.
constexpr int kFamilyOneRows = 7;  // no TRL rows
const std::array<const char*, kClassRows> kClassTitles = {"Open", "Open", "Short", "Short", "Load", "Load",
                                                          "Thru", "TRL Thru", "TRL Reflect", "TRL Reflect",
                                                          "TRL Line/Match"};
// "TRL Thru" has its port text between blanks, so it does not merge with "Thru" above it.
const std::array<const char*, kClassRows> kPortTitles = {"1", "2", "1", "2", "1", "2", "1-2", " 1-2 ", "1", "2", "1-2"};
constexpr std::array<int, 10> kFocusWidths = {95, 37, 130, 130, 130, 130, 130, 130, 130, 130};

// With no device installed all eleven rows show. Installed is tested first, so Instance is asked
// only when there is a device.
int ShownClassRows() {
  return TDevice::Installed() && TDevice::Instance().HardwareFamily == 1 ? kFamilyOneRows : kClassRows;
}

std::string StdCaption(const TCalStd& s) { return std::to_string(s.No) + ". " + TEditorFrame::CellText(s.Label); }

}  // namespace
}  // namespace std_class_edit

TStdClassEdit::TStdClassEdit() {
  TEmiStringGrid& g = Grid();
  g.SetColCount(2 + kKitSubclasses);
  g.SetRowCount(1 + std_class_edit::kClassRows);
  g.SetFixedRows(1);
  g.SetFixedCols(2);
  g.SetFixedColStyle(TFixedColStyle::fcsMerge);
  g.SetCompositeHeader(true);
  g.SetDefaultCellsAlignment(TCellAlignment::caCenter);
  g.SetDefaultMultiLineCells(false);
  std::vector<std::string> titles = {"Class", "Port"};
  for (int s = 1; s <= kKitSubclasses; ++s) titles.push_back("Subclass " + std::to_string(s));
  g.SetColTitles(titles);
  SetLastClick(2, 1);
}

void TStdClassEdit::Fill(const TCalKit* kit) {
  kit_.Set(kit);
  TEmiStringGrid& g = Grid();
  const int rows = std_class_edit::ShownClassRows();
  g.SetRowCount(1 + rows);
  for (int r = 0; r < rows; ++r) {
    g.SetCell(0, r + 1, TranslateText(std_class_edit::kClassTitles[static_cast<std::size_t>(r)]));
    g.SetCell(1, r + 1, std_class_edit::kPortTitles[static_cast<std::size_t>(r)]);
    for (int s = 0; s < kKitSubclasses; ++s) {
      // Without a kit every class cell is written blank. An assigned index outside the kit's list,
      // such as 5 in a kit of 4 standards, also gives a blank cell.
      const int e = kit ? kit->GetClassRowStd(r, s) : -1;
      g.SetCell(s + 2, r + 1, kit && e >= 0 && e < kit->StdCount() ? std_class_edit::StdCaption(kit->GetStd(e)) : "");
    }
  }
}

void TStdClassEdit::SetStrictAssign(bool on) {
  // Setting the same value again returns here, so OnCellChange fires only on a real change.
  if (on == strictAssign_) return;
  strictAssign_ = on;
  if (OnCellChange) OnCellChange();
}

void TStdClassEdit::DblClick() {
  const TCalKit* kit = kit_.Get();
  const int r = GetCurrentRow(), s = GetCurrentCol();
  if (!kit || r < 0 || r >= std_class_edit::ShownClassRows() || s < 0 || s >= kKitSubclasses) return;
  const int e = kit->GetClassRowStd(r, s);
  TFrameMenu menu;
  for (int i = 0; i < kit->StdCount(); ++i) {
    const TCalStd& d = kit->GetStd(i);
    // Skipping a standard does not renumber the rest, because the tag is the index in the kit and
    // not the place in the menu: if only 0 and 2 are allowed, the second entry still carries 2.
    if (strictAssign_ && !IsStdAllowed(r, d.StdType, d.DataS22.empty())) continue;
    menu.items.push_back({std_class_edit::StdCaption(d), i, i == e});
  }
  menu.items.push_back({"-", 0, false, true});
  // Ticked in the same cases in which Fill leaves the cell blank.
  menu.items.push_back({"   " + TranslateText("None"), -1, e < 0 || e >= kit->StdCount()});
  const TRect cell = Grid().CellRect(Grid().Col(), Grid().Row());
  menu.at = {cell.left, cell.bottom};
  OpenMenu(std::move(menu), [this, r, s](int tag) {
    // The kit, the row and the standard are checked again: the menu may have stayed open
    // while the kit changed.
    TCalKit* k = kit_.Get();
    // Only the upper bound of the tag is tested, since -1 from "None" has to pass and reach
    // SetClassRowStd.
    if (!k || r >= std_class_edit::ShownClassRows() || tag >= k->StdCount()) return;
    k->SetClassRowStd(r, s, tag);
  });
}

void TStdClassEdit::Click() {
  if (NoteClick().sameCell)
    DblClick();
  else if (OnCellChange)
    OnCellChange();
}

void TStdClassEdit::KeyPress(char32_t c) {
  if (c == U'\r') DblClick();
}

void TStdClassEdit::Enter(double fontScale) { ShowFocusLook(std_class_edit::kFocusWidths, fontScale, true, 6); }

}  // namespace orbel
