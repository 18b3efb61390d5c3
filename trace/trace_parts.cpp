/*
 * Creates a channel's traces as TTrace children and passes requests for calibration data and
 * offset adjustment on to the next parts in the chain.
 */
#include "trace/trace_parts.h"

#include "model/channel/channel.h"
#include "model/channel/plain_trace.h"
#include "trace/trace.h"

namespace orbel {

namespace {
// Static, so next_ can point at it for the whole run.
const PlainChannelParts kPlainParts;
}  // namespace

TraceChannelParts::TraceChannelParts(const ChannelParts* next) : next_(next ? next : &kPlainParts) {}

ChannelTrace& TraceChannelParts::CreateTrace(TChannel& channel, int kind, int receiver, int source) const {
  // Hands over the address of the shared ReadoutDigits, not a copy.
  return CreateChild<TTrace>(channel, kind, receiver, source, &ReadoutDigits);
}

std::unique_ptr<ChannelCalData> TraceChannelParts::CreateCalData(TChannel& channel) const {
  return next_->CreateCalData(channel);
}

std::unique_ptr<OffsetAdjustRunner> TraceChannelParts::CreateOffsetAdjust(TChannel& channel) const {
  return next_->CreateOffsetAdjust(channel);
}

}  // namespace orbel
