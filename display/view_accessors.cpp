#include "display/view_accessors.h"

#include "foundation/errors.h"

namespace orbel {
namespace {

TView& AsView(ChannelWindow* window) {
  auto* view = dynamic_cast<TView*>(window);
  if (!view) throw ChannelWindowsNotInstalled();
  return *view;
}

}  // namespace

TView& GetChannelView(int channel) { return AsView(GetView(channel)); }
TView& GetChannelViewUnchecked(int channel) { return AsView(GetViewUnchecked(channel)); }
TView& GetActiveChannelView() { return AsView(GetActiveView()); }
TView& GetActiveChannelView(const ChannelViews& views) { return AsView(GetActiveChannel(views).Window()); }

}  // namespace orbel
