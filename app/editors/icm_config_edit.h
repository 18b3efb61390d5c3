#pragma once
// The in-line modules' configuration grid of the bottom panel: a row per analyzer port with
// the assigned module's serial number, type, characterization and its two flags (an assigned
// module that is not connected shows an empty row). Only the number and the characterization
// can be chosen, each from a pop-up menu on a second click, a double click or Enter; a choice
// goes to the configuration, whose change refills the grid.
#include <functional>

#include "app/editors/editor_frame.h"

namespace orbel {

class TIcmConfig;

class TIcmConfigEdit final : public TEditorFrame {
public:
  // The configuration must outlive the frame.
  explicit TIcmConfigEdit(TIcmConfig& config);

  void UpdateGrid();
  // The analyzer port of the current row (0 or 1).
  int CurrentPort() const { return CurrentRow(); }

  void Click() override;
  void DblClick() override;
  void KeyPress(char32_t c) override;
  void Enter(double fontScale) override;

  void ShowModuleMenu();
  void ShowCharacterizationMenu();

  // Fired with the new row when a click moved to another row (the window sets none).
  std::function<void(TIcmConfigEdit&, int row)> OnRowChange;

protected:
  bool SelectCell(int col, int row) override;

private:
  TIcmConfig& config_;
  bool redirect_ = false;
  bool suppress_ = false;
  int returnRow_ = 1;
};

}  // namespace orbel
