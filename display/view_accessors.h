#pragma once
// The checked way in to the program's channel windows: the channel index checked as
// model/channel/channel_accessors.h checks it (201), giving TView so that no caller casts. A window
// that is not a TView (a tool's or a test's quiet window) raises 200 "Channel windows not
// installed".
#include "display/channel_window.h"
#include "model/channel/channel_accessors.h"

namespace orbel {

// In the given channel windows (a session's); the form without them looks in the installed ones.
TView& GetChannelView(const ChannelViews& views, int channel);
// Any window 0..15, also one not in use.
TView& GetChannelViewUnchecked(const ChannelViews& views, int channel);
TView& GetActiveChannelView(const ChannelViews& views);
TView& GetActiveChannelView();
// The active channel's window when it is a TView; null for a tool's or a test's quiet window.
TView* FindActiveChannelView(const ChannelViews& views);

// The fail sign is one switch for all sixteen windows, also those not in use.
void SetFailSignOfAllWindows(const ChannelViews& views, bool on);
// Every window in use repainted at once; the count is read again before each, as a repaint
// may change it.
void RefreshWindowsInUseNow(const ChannelViews& views);

}  // namespace orbel
