#pragma once
// The segment table editor's widget: its borders, the "Total Points: " footer and its grid,
// the grid's events going to TSegmEdit's handlers. The editor must outlive the widget.
#include "app/qt/grid_frame_widget.h"
#include "app/editors/segm_edit.h"

namespace orbel {

class TSegmEditWidget final : public TGridFrameWidget {
public:
  explicit TSegmEditWidget(TSegmEdit& edit, QWidget* parent = nullptr);
};

}  // namespace orbel
