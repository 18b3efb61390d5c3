/*
 * Wraps the general window lookups in typed ones, which either give a TView or raise an error, and
 * builds the loops over several windows on them.
 */
#include "display/view_accessors.h"

#include "foundation/errors.h"

namespace orbel {
namespace {

TView& AsView(ChannelWindow* window) {
  // A null window ends in the throw too, as dynamic_cast of null gives null.
  auto* view = dynamic_cast<TView*>(window);
  if (!view) throw ChannelWindowsNotInstalled();
  return *view;
}

}  // namespace

TView& GetChannelView(const ChannelViews& views, int channel) { return AsView(GetView(views, channel)); }
TView& GetChannelViewUnchecked(const ChannelViews& views, int channel) {
  return AsView(GetViewUnchecked(views, channel));
}
TView& GetActiveChannelView(const ChannelViews& views) { return AsView(GetActiveView(views)); }
TView& GetActiveChannelView() { return AsView(GetActiveView()); }
// Bypasses AsView, so another window type gives null instead of an exception.
TView* FindActiveChannelView(const ChannelViews& views) { return dynamic_cast<TView*>(GetActiveView(views)); }

void SetFailSignOfAllWindows(const ChannelViews& views, bool on) {
  // The checked lookup would refuse windows beyond the channels in use.
  for (int i = 0; i < GetMaxChannelCount(); ++i) GetChannelViewUnchecked(views, i).SetShowFailSign(on);
}

void RefreshWindowsInUseNow(const ChannelViews& views) {
  for (int i = 0; i < GetChannelCount(views); ++i) GetChannelView(views, i).RefreshNow();
}

}  // namespace orbel
