#pragma once
// The standard data editor: the data table of a data-based standard, one row per frequency
// with the frequency and each S-parameter in the standard's display form (two columns each:
// S11 alone for a one-port table, S11, S21, S12 and S22 for a two-port one), and an empty row
// that appends. The standard is held by its kit slot and object and found again at each use.
#include "app/editors/editor_frame.h"
#include "app/editors/frame_targets.h"

namespace orbel {

class TStdDataEdit final : public TTableEditFrame<TCalStd> {
public:
  TStdDataEdit();

  // Fills the grid from the standard; with none the grid keeps what it shows.
  void Fill(const TCalStd* standard) override;
  // OnSelect fires when a click selects another row.
  void Click() override;
  void DblClick() override;
  // Also run by every fill; the scale is kept for those.
  void Enter(double fontScale) override;

private:
  void OpenSParameter(int col, int row);

  TStdTarget standard_;
  double fontScale_ = 1;
};

}  // namespace orbel
