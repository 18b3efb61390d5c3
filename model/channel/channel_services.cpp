/*
 * Keeps the program-wide pointers to the channel parts, sweep engine and channel list, and
 * implements a simple list with an active index. The pointers are not owned, so whoever installs
 * an object must keep it alive until it is replaced.
 */
#include "model/channel/channel_services.h"

#include <algorithm>

#include "model/channel/plain_trace.h"

namespace orbel {
namespace {

const PlainChannelParts kPlainParts;
const ChannelParts* gParts = nullptr;
ScanRangeHost* gHost = nullptr;
ChannelViews* gViews = nullptr;

}  // namespace

ChannelsInUse::ChannelsInUse(std::vector<TChannel*> channels, int inUse) : channels_(std::move(channels)) {
  const int n = static_cast<int>(channels_.size());
  // With 4 channels, -1 gives 4 and 9 is cut to 4.
  inUse_ = inUse < 0 ? n : std::min(inUse, n);
}

void ChannelsInUse::SetActiveChannel(int channel) {
  // The inner max keeps the upper bound at 0 when no channel is in use, as std::clamp needs
  // ordered bounds.
  channel = std::clamp(channel, 0, std::max(inUse_ - 1, 0));
  if (channel == active_) return;
  active_ = channel;
  if (ScanRangeHost* host = InstalledScanRangeHost()) host->SetActiveChannel(channel);
}

const ChannelParts& InstalledChannelParts() { return gParts ? *gParts : kPlainParts; }
void InstallChannelParts(const ChannelParts* parts) { gParts = parts; }
ScanRangeHost* InstalledScanRangeHost() { return gHost; }
void InstallScanRangeHost(ScanRangeHost* host) { gHost = host; }

ChannelViews& InstalledChannelViews() {
  static ChannelsInUse none;
  return gViews ? *gViews : none;
}
void InstallChannelViews(ChannelViews* views) { gViews = views; }

}  // namespace orbel
