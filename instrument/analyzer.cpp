/*
 * Keeps the channel slots, the layout that sets how many are in use, and the active index. With a
 * window attached, layout and active-channel requests go to it alone; otherwise they are applied
 * here and the scan-range host hears of a changed active channel. CreateChannels must have filled
 * a slot before Channel reads it.
 */
#include "instrument/analyzer.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "model/channel/channel.h"
#include "model/channel/channel_layout.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

TAnalyzer::TAnalyzer(std::function<TScanner*()> engine, ChannelSupply channels)
    : engine_(std::move(engine)), supply_(channels) {}

TAnalyzer::~TAnalyzer() { FreeChannels(); }

void TAnalyzer::CreateChannels() {
  for (int i = 0; i < kChannelCount; ++i) {
    auto& slot = channels_[static_cast<std::size_t>(i)];
    if (slot) continue;
    slot = CreateFObject<TChannel>(nullptr, nullptr, supply_);
    slot->ScanRange->Plan().ChannelIndex = i;
    channelList_[static_cast<std::size_t>(i)] = slot.get();
  }
}

void TAnalyzer::FreeChannel(int index) {
  if (index < 0 || index >= kChannelCount) return;
  const auto at = static_cast<std::size_t>(index);
  // The listed pointer is cleared before its owner lets go, so Views() shows null rather than a
  // channel being destroyed.
  channelList_[at] = nullptr;
  channels_[at].reset();
}

void TAnalyzer::FreeChannels() {
  for (int i = kChannelCount; i-- > 0;) FreeChannel(i);
  inUse_ = 0;
}

bool TAnalyzer::HasChannel(int index) const {
  return index >= 0 && index < kChannelCount && channels_[static_cast<std::size_t>(index)];
}

TChannel& TAnalyzer::Channel(int index) const { return *channels_.at(static_cast<std::size_t>(index)); }

TScanner* TAnalyzer::Scanner() const { return engine_ ? engine_() : nullptr; }

void TAnalyzer::SetLayout(int layout) {
  layout_ = std::clamp(layout, 0, kLayoutCount - 1);
  inUse_ = LayoutCellCount(layout_);
}

bool TAnalyzer::SelectActive(int channel) {
  if (inUse_ <= 0) return false;
  // With 4 channels in use, a request for 9 gives 3 and one for -1 gives 0.
  const int i = std::clamp(channel, 0, inUse_ - 1);
  if (i == active_) return false;
  active_ = i;
  return true;
}

void TAnalyzer::SetActiveChannel(int channel) {
  if (window_) {
    window_->SetActiveChannel(channel);
    return;
  }
  if (!SelectActive(channel)) return;
  if (ScanRangeHost* host = Host()) host->SetActiveChannel(active_);
}

void TAnalyzer::ChangeChannelLayout(int layout) {
  if (window_) {
    window_->ChangeChannelLayout(layout);
    return;
  }
  if (layout == layout_) return;
  SetLayout(layout);
  // Clamps again: active 5 becomes 3 when only 4 channels remain.
  SetActiveChannel(active_);
}

}  // namespace orbel
