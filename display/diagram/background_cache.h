#pragma once
// A diagram's background kept as an off-screen layer between paints. It is built again when the
// diagram's layout is marked dirty and also whenever what it was drawn from differs (the size,
// the display settings, the security level, each row's format and axis): a change that marked
// nothing still shows at once. Two layers are kept, each with what it was drawn from, so a
// print image (its own colours and size) and the screen after it both find theirs again.
#include "controls/canvas.h"
#include "display/display_settings.h"

#include <vector>

namespace orbel {

class TSubView;

class TBackgroundCache {
public:
  // The layer Stale last chose: the one that fits, or the one to build again.
  TCanvasLayer& Layer() { return entries_[active_].layer; }
  // Whether no kept layer fits the diagram as it is now; one that fits becomes the chosen one,
  // otherwise the one used longest ago is chosen to be built again.
  bool Stale(const TSubView& diagram, const DisplaySettings& settings, int width, int height);
  // The chosen layer was kept from what Stale last looked at.
  void Built();
  // The chosen layer holds nothing.
  void Clear();
  // No kept layer fits any more (the layout was marked dirty).
  void Forget();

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

  struct Entry {
    TCanvasLayer layer;
    Key built;
    bool valid = false;
    unsigned long long used = 0;  // when last chosen
  };
  Entry entries_[2];
  Key current_;
  int active_ = 0;
  unsigned long long uses_ = 0;
};

}  // namespace orbel
