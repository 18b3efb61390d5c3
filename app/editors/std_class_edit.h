#pragma once
// The class assignment grid of the kit pages: one row per class row of a kit, one column per
// subclass, each cell the standard assigned there. A double click pops up the kit's standards
// that suit the class (all of them while strict assignment is off) and "None".
#include "app/editors/editor_frame.h"
#include "app/editors/frame_targets.h"

#include <functional>

namespace orbel {

class TStdClassEdit final : public TEditorFrame {
public:
  TStdClassEdit();

  void Fill(const TCalKit* kit);
  // The class row and the subclass of the current cell.
  int GetCurrentRow() const { return CurrentRow(); }
  int GetCurrentCol() const { return CurrentCol(); }
  bool StrictAssign() const { return strictAssign_; }
  void SetStrictAssign(bool on);

  void Click() override;
  void DblClick() override;
  void KeyPress(char32_t c) override;
  void Enter(double fontScale) override;

  std::function<void()> OnCellChange;

private:
  TKitTarget kit_;
  bool strictAssign_ = true;
};

}  // namespace orbel
