#pragma once
// A diagram's background kept as an off-screen layer between paints. It is built again when the
// diagram's layout is marked dirty and also whenever what it was drawn from differs (the size,
// the display settings, the security level, each row's format and axis): a change that marked
// nothing still shows at once.
#include "controls/canvas.h"
#include "display/display_settings.h"

#include <vector>

namespace orbel {

class TSubView;

class TBackgroundCache {
public:
  TCanvasLayer& Layer() { return layer_; }
  // Whether the kept layer no longer fits the diagram as it is now.
  bool Stale(const TSubView& diagram, const DisplaySettings& settings, int width, int height);
  // The layer was kept from what Stale last looked at.
  void Built();
  void Clear() { layer_.Clear(); }

private:
  // What one row's background depends on.
  struct RowKey {
    int chartKind = 0, formatType = 0, index = 0, axisKind = 0, divisions = 0, sweepType = 0;
    double scaleDiv = 0, referenceValue = 0, referencePosition = 0, axisStart = 0, axisStop = 0;
    bool centerPriority = false, offsets = false, segmentSpacing = false, present = false;
    bool operator==(const RowKey&) const = default;
  };
  struct Key {
    int width = 0, height = 0, security = 0, scaleRow = 0;
    DisplaySettings settings;
    std::vector<RowKey> rows;  // reused from paint to paint
    bool operator==(const Key&) const = default;
  };
  void Fill(Key& key, const TSubView& diagram, const DisplaySettings& settings, int width, int height) const;

  TCanvasLayer layer_;
  Key built_, current_;
  bool valid_ = false;
};

}  // namespace orbel
