#pragma once
// The loss compensation editor: the points of the loss table that the power calibration port
// of a channel's calibration data selects, one row each, and an empty row that appends.
// The store is held as its channel and the table is found again at every use, so an editor
// left open on a table that was emptied or swapped changes nothing.
#include "app/editors/editor_frame.h"
#include "app/editors/frame_targets.h"

namespace orbel {

class TLossCompenEdit final : public TTableEditFrame<TCalData> {
public:
  // The stores are those of `channels`' (the window's) channels.
  explicit TLossCompenEdit(const ChannelViews& channels);

  // Remembers the store and fills the grid from its PowerCalPort table.
  void Fill(const TCalData* data) override;
  // OnSelect fires after each click.
  void Click() override;
  void DblClick() override;
  void Enter(double fontScale) override;

private:
  // The table when it is still the one the editor opened on and the row is one of its points.
  TLossCompen* TableWithRow(TObjectIdentity table, int row) const;

  TLossTarget data_;
};

}  // namespace orbel
