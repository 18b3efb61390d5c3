#pragma once
// The channel registers of remote control (SCPI and automation): "A".."D" on the active
// channel window, one rule for both front ends (the index of a name: `ChannelRegisterIndex`,
// model/channel/channel_store.h).
namespace orbel {

class ChannelViews;
class TChannelStore;

// Register `index` recalled into or stored from the active channel window; without an active
// window or with an index past "D": 200.
void RecallChannelRegister(const ChannelViews& views, const TChannelStore& store, unsigned index);
void StoreChannelRegister(const ChannelViews& views, TChannelStore& store, unsigned index, int saveType);

}  // namespace orbel
