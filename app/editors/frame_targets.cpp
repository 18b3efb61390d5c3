/*
 * Remembers an object by its place in its owner plus its address, and looks it up again on
 * request. Set searches the channels or the kit library for the object and records where it was
 * found; Get walks the same path and returns the object only if the address still matches. A
 * target that was never set, or whose object was not found, answers null.
 */
#include "app/editors/frame_targets.h"

#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/kits/cal_std.h"
#include "calkit/data/loss_compen.h"
#include "foundation/abort.h"
#include "trace/trace_accessors.h"

namespace orbel {

// The assignment first empties the target but keeps its channel windows, so a null or unknown
// trace leaves no earlier one behind.
void TTraceTarget::Set(const TTrace* trace) {
  *this = TTraceTarget(*channels_);
  if (!trace) return;
  for (int c = 0; c < GetChannelCount(*channels_); ++c) {
    TChannel& channel = GetChannel(*channels_, c);
    for (int t = 0; t < channel.TraceCount(); ++t)
      if (&channel.Trace(t) == trace) {
        channel_ = c;
        trace_ = t;
        identity_ = IdentityOf(trace);
        return;
      }
  }
}

TTrace* TTraceTarget::Get() const {
  if (channel_ < 0) return nullptr;
  // An abort raised by the accessors, for instance for a channel that cannot be reached, counts as
  // a missing trace.
  try {
    if (channel_ >= GetChannelCount(*channels_)) return nullptr;
    TChannel& channel = GetChannel(*channels_, channel_);
    // The index is checked before the access, the address after it. With the target at index 1, a
    // different trace now at index 1 gives null; the other indexes are not searched.
    if (trace_ >= channel.TraceCount() || IdentityOf(&channel.Trace(trace_)) != identity_) return nullptr;
    return &AsTrace(channel.Trace(trace_));
  } catch (const EAbort&) {
    return nullptr;
  }
}

void TKitTarget::Set(const TCalKit* kit) {
  *this = {};
  const TCalKitsDM* library = TCalKitsDM::Current();
  if (!kit || !library) return;
  for (int s = 0; s < kKitSlots; ++s)
    if (&library->GetKit(s) == kit) {
      slot_ = s;
      identity_ = IdentityOf(kit);
      return;
    }
}

TCalKit* TKitTarget::Get() const {
  const TCalKitsDM* library = TCalKitsDM::Current();
  if (slot_ < 0 || !library) return nullptr;
  // Set stores only slots from 0 to kKitSlots - 1, so the slot needs no upper check here.
  TCalKit& kit = library->GetKit(slot_);
  return IdentityOf(&kit) == identity_ ? &kit : nullptr;
}

void TStdTarget::Set(const TCalStd* standard) {
  *this = {};
  const TCalKitsDM* library = TCalKitsDM::Current();
  if (!standard || !library) return;
  for (int s = 0; s < kKitSlots; ++s) {
    const TCalKit& kit = library->GetKit(s);
    for (int i = 0; i < kit.StdCount(); ++i)
      if (&kit.GetStd(i) == standard) {
        kit_.Set(&kit);
        // The index serves Get only as a sign that a standard was set; the lookup itself goes by
        // address.
        index_ = i;
        identity_ = IdentityOf(standard);
        return;
      }
  }
}

TCalStd* TStdTarget::Get() const {
  TCalKit* kit = kit_.Get();
  // A standard moved up or down keeps its object at another index: found again by address.
  if (!kit || index_ < 0) return nullptr;
  for (int i = 0; i < kit->StdCount(); ++i)
    if (IdentityOf(&kit->GetStd(i)) == identity_) return &kit->GetStd(i);
  return nullptr;
}

void TLossTarget::Set(const TCalData* data) {
  *this = TLossTarget(*channels_);
  if (!data) return;
  for (int c = 0; c < GetChannelCount(*channels_); ++c) {
    // The try block sits inside the loop so that a channel whose data aborts is skipped and the
    // search goes on with the next one.
    try {
      if (&GetTCalData(GetChannel(*channels_, c)) == data) {
        channel_ = c;
        identity_ = IdentityOf(data);
        return;
      }
    } catch (const EAbort&) {
    }
  }
}

TCalData* TLossTarget::Data() const {
  if (channel_ < 0) return nullptr;
  try {
    if (channel_ >= GetChannelCount(*channels_)) return nullptr;
    TCalData& data = GetTCalData(GetChannel(*channels_, channel_));
    return IdentityOf(&data) == identity_ ? &data : nullptr;
  } catch (const EAbort&) {
    return nullptr;
  }
}

TLossCompen* TLossTarget::Table() const {
  TCalData* data = Data();
  // The port is read at each call, so the table follows a changed PowerCalPort. A port outside 0
  // to kKitPorts - 1 has no table and gives null.
  if (!data || data->Setup().PowerCalPort < 0 || data->Setup().PowerCalPort >= kKitPorts) return nullptr;
  return &data->LossTable(data->Setup().PowerCalPort);
}

}  // namespace orbel
