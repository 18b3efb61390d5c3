#pragma once
// The standards grid of the kit pages: one row per standard of a kit (number, type, label,
// frequency range, offset, media, terminal impedance, reactance coefficients) and one empty
// row that adds a standard. Numbers and texts are edited in place, type and media through
// pop-up menus. The kit is held as its library slot, each edited standard by its object, and
// both are found again when an editor or menu answers.
#include "app/editors/editor_frame.h"
#include "app/editors/frame_targets.h"

#include <functional>

namespace orbel {

class TCalStdsEdit final : public TEditorFrame {
public:
  TCalStdsEdit();

  // Shows the kit's standards and remembers the kit.
  void Fill(const TCalKit* kit);
  // The standard of the current row (the standard count on the empty last row).
  int GetCurrentRow() const { return CurrentRow(); }
  int GetCurrentCol() const { return CurrentCol(); }
  // "STD Up" and "STD Down": the current standard and the current row move together.
  void MoveUp();
  void MoveDown();

  void Click() override;
  void DblClick() override;
  void KeyPress(char32_t c) override;
  void Enter(double fontScale) override;

  // A click that moved to another standard row.
  std::function<void()> OnRowChange;

private:
  void WriteRow(const TCalKit& kit, int i);
  void OpenValue(const TCalStd& standard, bool bigValue, bool suffixes, std::function<double(const TCalStd&)> get,
                 std::function<void(TCalStd&, double)> set);
  void OpenStdMenu(const TCalStd& standard, bool media);

  TKitTarget kit_;
};

}  // namespace orbel
