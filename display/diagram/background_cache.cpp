/*
 * Decides whether a kept background can be reused by comparing a full key of its inputs with the
 * key each layer was built from. A paint calls Stale first, which fills the current key and
 * chooses a layer; if it returns true, the caller draws into that layer and then calls Built.
 */
#include "display/diagram/background_cache.h"

#include "display/diagram/sub_view.h"
#include "foundation/settings/security_level.h"
#include "model/scan_range.h"
#include "trace/trace.h"

#include <utility>

namespace orbel {

void TBackgroundCache::Fill(Key& key, const TSubView& diagram, const DisplaySettings& settings, int width,
                            int height) const {
  key.width = width;
  key.height = height;
  key.security = static_cast<int>(SecurityLevel());
  key.scaleRow = diagram.ScaleRow();
  key.settings = settings;
  key.rows.resize(diagram.Rows().size());
  for (std::size_t i = 0; i < key.rows.size(); ++i) {
    RowKey& r = key.rows[i];
    // Rows are reused between paints, so a row without a trace must be reset or it would keep the
    // previous trace's values.
    r = {};
    const TTrace* t = diagram.RowTrace(static_cast<int>(i));
    if (!t) continue;
    const TFormat& f = t->CurrentFormat();
    const TScanRange& range = t->ScanRange();
    r = {t->GetChartKind(), t->Settings().FormatType, t->Index(), t->GetXAxisKind(), DiagramDivisions(*t),
         range.Plan().SweepType, f.ScaleDiv, f.ReferenceValue, static_cast<double>(f.ReferencePosition), t->GetXAxisStart(),
         t->GetXAxisStop(), range.Plan().CenterPriority, range.Raw().FomState, DiagramSegmentSpacing(*t), true};
  }
}

bool TBackgroundCache::Stale(const TSubView& diagram, const DisplaySettings& settings, int width, int height) {
  Fill(current_, diagram, settings, width, height);
  auto fits = [this](const Entry& e) { return e.valid && !e.layer.Empty() && e.built == current_; };
  int chosen = -1;
  if (fits(entries_[active_])) chosen = active_;
  else if (fits(entries_[1 - active_])) chosen = 1 - active_;
  const bool stale = chosen < 0;
  // The smaller stamp was chosen longer ago: with stamps 5 and 8, layer 0 is rebuilt.
  if (stale) chosen = entries_[0].used <= entries_[1].used ? 0 : 1;
  active_ = chosen;
  entries_[active_].used = ++uses_;
  return stale;
}

void TBackgroundCache::Built() {
  Entry& e = entries_[active_];
  // Swapping keeps the row storage of both keys; current_ then holds the replaced key until Stale
  // fills it again.
  std::swap(e.built, current_);
  e.valid = true;
}

void TBackgroundCache::Clear() {
  entries_[active_].layer.Clear();
  entries_[active_].valid = false;
}

void TBackgroundCache::Forget() {
  for (Entry& e : entries_) e.valid = false;
}

}  // namespace orbel
