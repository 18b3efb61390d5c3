#pragma once
// What an editor frame works on, held as owner and index and found again through the checked
// accessors at every use. Remote commands and timers run while an editor or menu is open and
// may delete the trace or standard, clear the kit slot or swap the table; a target whose
// object is no longer the one it was given answers null, so a late callback does nothing.
#include <cstdint>

namespace orbel {

class ChannelViews;
class TTrace;
class TCalKit;
class TCalStd;
class TCalData;
class TLossCompen;

// Objects are compared by address only; no pointer to a gone object is ever used.
using TObjectIdentity = std::uintptr_t;

template <class T>
TObjectIdentity IdentityOf(const T* object) {
  return reinterpret_cast<TObjectIdentity>(object);
}

// A trace of a channel in use of the given channel windows.
class TTraceTarget {
public:
  explicit TTraceTarget(const ChannelViews& channels) : channels_(&channels) {}
  // Finds the trace among the channels in use; a trace outside them is remembered as none.
  void Set(const TTrace* trace);
  TTrace* Get() const;

private:
  const ChannelViews* channels_;
  int channel_ = -1;
  int trace_ = -1;
  TObjectIdentity identity_ = 0;
};

// A kit of the kit library's 64 slots.
class TKitTarget {
public:
  void Set(const TCalKit* kit);
  TCalKit* Get() const;
  int Slot() const { return slot_; }

private:
  int slot_ = -1;
  TObjectIdentity identity_ = 0;
};

// A standard of a kit of the library.
class TStdTarget {
public:
  void Set(const TCalStd* standard);
  TCalStd* Get() const;
  TCalKit* Kit() const { return kit_.Get(); }

private:
  TKitTarget kit_;
  int index_ = -1;
  TObjectIdentity identity_ = 0;
};

// The calibration data store of a channel in use of the given channel windows and the loss
// table its PowerCalPort selects.
class TLossTarget {
public:
  explicit TLossTarget(const ChannelViews& channels) : channels_(&channels) {}
  void Set(const TCalData* data);
  TCalData* Data() const;
  TLossCompen* Table() const;

private:
  const ChannelViews* channels_;
  int channel_ = -1;
  TObjectIdentity identity_ = 0;
};

}  // namespace orbel
