#pragma once
// The cable table editor's widget: its borders and grid, the grid's events going to
// TCableTableEdit's handlers. The editor must outlive the widget.
#include "app/editors/cable_table_edit.h"
#include "app/qt/grid_frame_widget.h"

namespace orbel {

class TCableTableEditWidget final : public TGridFrameWidget {
public:
  explicit TCableTableEditWidget(TCableTableEdit& edit, QWidget* parent = nullptr);
};

}  // namespace orbel
