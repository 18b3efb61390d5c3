/*
 * Shows the module configuration of two ports and lets the user change it through menus.
 * UpdateGrid copies the configuration into the cells; Click, DblClick and Enter lead to one of two
 * menus, whose handler writes the choice back to the configuration. A click on a read-only column
 * is turned into a row change: SelectCell refuses the cell and leaves flags that the following
 * Click and DblClick consume.
 */
#include "app/editors/icm_config_edit.h"

#include <array>
#include <string>

#include "calkit/icm_config.h"
#include "foundation/localisation/translate_hook.h"

namespace orbel {
namespace icm_config_edit {

constexpr int kNumberCol = 1, kModelCol = 2, kCharCol = 3, kThermoCol = 4, kPowerCol = 5;
constexpr std::array<int, 6> kWidths = {40, 109, 103, 155, 108, 112};
constexpr std::array<int, 7> kFocusWidths = {40, 120, 120, 120, 120, 120, 120};
constexpr TColor kReadOnlyText = RGB(128, 128, 128);
constexpr TColor kReadOnlyCell = RGB(240, 240, 240);

// The port column 0 counts as read-only too, so the colour rule has to exclude it separately.
bool ReadOnly(int col) { return col != kNumberCol && col != kCharCol; }

std::string CharacterizationCaption(int n) {
  return n == 0 ? TranslateText("Factory") : TranslateText("User") + std::to_string(n);
}

std::string OnOff(bool on) { return TranslateText(on ? "ON" : "OFF"); }

}  // namespace icm_config_edit
using namespace icm_config_edit;

TIcmConfigEdit::TIcmConfigEdit(TIcmConfig& config) : config_(config) {
  TEmiStringGrid& g = Grid();
  g.SetColCount(6);
  g.SetRowCount(3);
  g.SetFixedRows(1);
  g.SetFixedCols(1);
  g.SetDefaultCellsAlignment(TCellAlignment::caCenter);
  g.SetColTitles({"Port", "Number", "Model", "Characterization", "Thermo Comp", "Power Cor."});
  for (int c = 0; c < 6; ++c) g.SetColWidth(c, kWidths[static_cast<std::size_t>(c)]);
  g.OnGetCellColor = [](TEmiStringGrid& grid, int row, int col, TGridDrawState, TCellAlignment&, TColor& cell,
                        TColor& text) {
    if (row < 1 || !ReadOnly(col) || col == 0) return;
    text = kReadOnlyText;
    // The current row keeps its normal cell colour and shows read-only columns by the grey text
    // alone.
    if (row != grid.Row()) cell = kReadOnlyCell;
  };
  g.MoveTo(kNumberCol, 1);
  // The starting cell is recorded as already clicked, so a first click on the number of port 1
  // counts as a second click and opens the module menu.
  SetLastClick(kNumberCol, 1);
  UpdateGrid();
}

void TIcmConfigEdit::UpdateGrid() {
  TEmiStringGrid& g = Grid();
  g.SetRowCount(3);
  // The column goes back to the number while the row stays, so a refill does not take the user to
  // the other port. Row 0 holds the titles and is replaced by 1.
  g.MoveTo(kNumberCol, g.Row() >= 1 ? g.Row() : 1);
  for (int port = 0; port < 2; ++port) {
    const int row = port + 1;
    g.SetCell(0, row, std::to_string(row));
    const IcmPortConfig c = config_.GetPortConfig(port);
    const bool shown = c.assigned && c.present;
    // The serial number goes through CellText, which bounds its length and blanks control
    // characters.
    g.SetCell(kNumberCol, row, shown ? CellText(c.serialNumber) : "");
    g.SetCell(kModelCol, row, shown ? c.model : "");
    g.SetCell(kCharCol, row, shown ? CharacterizationCaption(c.charNum) : "");
    g.SetCell(kThermoCol, row, shown ? OnOff(c.thermoComp) : "");
    g.SetCell(kPowerCol, row, shown ? OnOff(c.powerCor) : "");
  }
}

bool TIcmConfigEdit::SelectCell(int col, int row) {
  if (!ReadOnly(col)) return true;
  // Returning false keeps the grid on its old cell, so the clicked row has to be passed to Click
  // in returnRow_. With the number of port 1 current, a click on the model in row 2 ends on the
  // number in row 2.
  redirect_ = suppress_ = true;
  returnRow_ = row;
  return false;
}

void TIcmConfigEdit::Click() {
  TEmiStringGrid& g = Grid();
  // This comes before NoteClick: the click only moves the row, opens no menu and does not fire
  // OnRowChange.
  if (redirect_) {
    redirect_ = false;
    g.MoveTo(g.Col(), returnRow_);
    SetLastClick(g.Col(), returnRow_);
    return;
  }
  const TClickedCell clicked = NoteClick();
  if (clicked.sameCell) {
    DblClick();
    return;
  }
  if (clicked.otherRow && OnRowChange) OnRowChange(*this, g.Row());
}

void TIcmConfigEdit::DblClick() {
  // Swallows one double click after a click on a read-only cell, as the current cell is then not
  // the one that was clicked.
  if (suppress_) {
    suppress_ = false;
    return;
  }
  if (Grid().Col() == kNumberCol) ShowModuleMenu();
  else if (Grid().Col() == kCharCol) ShowCharacterizationMenu();
}

void TIcmConfigEdit::KeyPress(char32_t c) {
  if (c == U'\r') DblClick();
}

void TIcmConfigEdit::Enter(double fontScale) { ShowFocusLook(kFocusWidths, fontScale, true, 6); }

void TIcmConfigEdit::ShowModuleMenu() {
  TFrameMenu menu;
  const std::vector<std::string> serials = config_.ListedSerials();
  // The tag is the index into the serial list, and "None" has -1, which the handler's range check
  // sends to the empty serial.
  for (std::size_t i = 0; i < serials.size(); ++i) menu.items.push_back({CellText(serials[i]), static_cast<int>(i)});
  menu.items.push_back({"-", 0, false, true});
  menu.items.push_back({TranslateText("None"), -1});
  const TRect cell = Grid().CellRect(Grid().Col(), Grid().Row());
  menu.at = {cell.left, cell.bottom};
  // The port is fixed when the menu opens, because the current row may change before a choice is
  // made.
  const int port = CurrentPort();
  OpenMenu(std::move(menu), [this, port, serials](int tag) {
    if (port < 0 || port > 1) return;
    // The serial as listed when the menu opened: the list may have changed meanwhile.
    const std::string serial = tag >= 0 && tag < static_cast<int>(serials.size()) ? serials[static_cast<std::size_t>(tag)] : "";
    config_.AssignModule(port, serial);
  });
}

void TIcmConfigEdit::ShowCharacterizationMenu() {
  TFrameMenu menu;
  // The tag is the characterization number itself: 0 for the factory one, 1 to 3 for the user
  // ones. The handler passes it on unchanged.
  menu.items.push_back({TranslateText("Factory"), 0});
  for (int n = 1; n <= 3; ++n) menu.items.push_back({TranslateText("User" + std::to_string(n)), n});
  const TRect cell = Grid().CellRect(Grid().Col(), Grid().Row());
  menu.at = {cell.left, cell.bottom};
  const int port = CurrentPort();
  OpenMenu(std::move(menu), [this, port](int tag) {
    if (port < 0 || port > 1) return;
    config_.SetPortCharNum(port, tag);
  });
}

}  // namespace orbel
