#pragma once
// A channel window that shows nothing: it saves and loads its channel's keys when it has one.
#include <string>

#include "model/channel/channel.h"
#include "model/channel/channel_services.h"

namespace orbel::test {

class QuietChannelWindow : public ChannelWindow {
public:
  bool IsMaximized() const override { return false; }
  void SetMaximize(bool) override {}
  void ChannelChanged() override {}
  void RequestRepaint() override {}
  void ScheduleOffsetAdjust() override {}
  void CloseMarkerEditor(const ChannelMarker&) override {}
  void Save(TFastIni& store, const std::string& section, int saveType) const override {
    if (channel) channel->Save(store, section, saveType);
  }
  void Load(const TFastIni& store, const std::string& section, int saveType) override {
    if (channel) channel->Load(store, section, saveType);
  }
  TChannel* channel = nullptr;
};

}  // namespace orbel::test
