#pragma once
// The trigger system's operations on the channels and the one engine, each with its checks and
// error numbers: the soft keys, the remote commands and the automation methods convert their
// input and call these, on their session's channels. The channel numbers are 0-based.
namespace orbel {

class ChannelViews;
class TScanner;

// A single sweep of a held channel; 213 "Init ignored" when the channel is not on hold.
void InitiateChannel(const ChannelViews& channels, int channel);
// Continuous sweeping of one channel on or off (off holds it).
void SetChannelContinuous(const ChannelViews& channels, int channel, bool on);
bool ChannelContinuous(const ChannelViews& channels, int channel);
// Continuous sweeping of every channel, in use or not.
void SetAllChannelsContinuous(const ChannelViews& channels, bool on);
// Every channel in use on hold (the reset's second step).
void HoldChannelsInUse(const ChannelViews& channels);
// Single sweeps end on hold, continuous channels keep running; the engine rebuilds its sweep
// list once and arms its trigger again, on the session's engine (null: none) and channels
// (AbortSessionSweeps, instrument/session_operations.h, decides which).
void AbortSweeps(TScanner* scanner, const ChannelViews& channels);

// The checked manual trigger of the session's engine (null: none): 240 "Analyzer not ready"
// without a ready engine, 211 when the trigger system is not waiting for a trigger, 212 with
// the external trigger source.
void FireManualTrigger(TScanner* engine);
// The bus trigger: nothing unless the trigger source is the bus; 240 without a ready engine,
// 211 "Trigger ignored" when the trigger system is not waiting.
// Quiet (the automation IEEE4882 TRG): a trigger that is not taken raises nothing.
void FireBusTrigger(TScanner* engine, bool quiet = false);

}  // namespace orbel
