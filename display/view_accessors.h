#pragma once
// The checked way in to the program's channel windows: the channel index checked as
// model/channel/channel_accessors.h checks it (201), giving TView so that no caller casts. A window
// that is not a TView (a tool's or a test's quiet window) raises 200 "Channel windows not
// installed".
#include "display/channel_window.h"
#include "model/channel/channel_accessors.h"

namespace orbel {

TView& GetChannelView(int channel);
// Any window 0..15, also one not in use.
TView& GetChannelViewUnchecked(int channel);
TView& GetActiveChannelView();
// The active window of the channel windows given.
TView& GetActiveChannelView(const ChannelViews& views);

}  // namespace orbel
