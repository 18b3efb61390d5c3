#pragma once
// The analyzer session: what makes the instrument, below every window. It owns the sixteen
// channels, the channel layout (how many are in use) and the active channel. A main window,
// when there, attaches its arrangement: the layout and active-channel requests of the front
// ends then go through it, so that it arranges its channel windows around the new values.
#include <array>
#include <span>

#include "foundation/fobject.h"
#include "model/channel_services.h"

namespace orbel {

class TChannel;

inline constexpr int kChannelCount = 16;

// What the main window does with a new channel layout or active channel (its windows
// arranged, highlighted and enabled); it sets the analyzer's values through SetLayout and
// SelectActive.
class ChannelArrangement {
public:
  virtual ~ChannelArrangement() = default;
  virtual void SetActiveChannel(int channel) = 0;
  virtual void ChangeChannelLayout(int layout) = 0;
};

class TAnalyzer final : public ChannelViews {
public:
  TAnalyzer();
  ~TAnalyzer() override;
  TAnalyzer(const TAnalyzer&) = delete;
  TAnalyzer& operator=(const TAnalyzer&) = delete;

  // Makes the channels not made yet, each with its scan range's index; they take their parts
  // from the installed channel parts and register with the installed scan-range host.
  void CreateChannels();
  // One channel, or all in reverse order (then none is in use; the layout and the active
  // channel keep their values).
  void FreeChannel(int index);
  void FreeChannels();
  bool HasChannel(int index) const;
  // index in 0..15, made.
  TChannel& Channel(int index) const;

  // ---- ChannelViews
  std::span<TChannel* const> Views() const override { return channelList_; }
  int ViewCount() const override { return inUse_; }
  int ActiveView() const override { return active_; }
  // Through the arrangement when attached; else the value clamped to the channels in use,
  // the engine told when it changed.
  void SetActiveChannel(int channel) override;
  int ChannelLayout() const override { return layout_; }
  // Through the arrangement when attached; else a new layout sets the channels in use and
  // clamps the active channel.
  void ChangeChannelLayout(int layout) override;

  // ---- the values as the arrangement sets them.
  // The layout clamped to 0..15 and the channels in use it counts.
  void SetLayout(int layout);
  // The active channel clamped to the channels in use; false (and nothing changes) when none
  // is in use or it is unchanged.
  bool SelectActive(int channel);
  // Null detaches; the arrangement must outlive its attachment.
  void AttachArrangement(ChannelArrangement* arrangement) { arrangement_ = arrangement; }
  ChannelArrangement* Arrangement() const { return arrangement_; }

private:
  std::array<FObjectPtr<TChannel>, kChannelCount> channels_;
  std::array<TChannel*, kChannelCount> channelList_{};
  int layout_ = -1;
  int inUse_ = 0;
  int active_ = -1;
  ChannelArrangement* arrangement_ = nullptr;
};

}  // namespace orbel
