/*
 * Implements traces and markers that hold plain values and count the calls made to them instead of
 * computing results. The parts object makes each trace as a child of its channel, and the trace
 * finds that channel again through its owner. Ready points come from the channel's scan range, and
 * a changed parameter is reported back to the channel. Markers refer back to their set, which
 * chooses the active one when a marker is switched.
 */
#include "model/channel/plain_trace.h"

#include "foundation/errors.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/write_ini.h"
#include "model/channel/channel.h"

namespace orbel {

namespace {
int PortModulo2(int p) { return ((p % 2) + 2) % 2; }

class PlainCalData final : public ChannelCalData {
public:
  void ClearMeasurements() override {}
  void Save(TFastIni&, const std::string&) const override {}
  void Load(const TFastIni&, const std::string&) override {}
};

class PlainOffsetAdjust final : public OffsetAdjustRunner {
public:
  void Execute() override {}
};
}  // namespace

// ---- markers

void PlainMarker::SetEnabled(bool on) {
  // The flag must change before the selection reads it: with markers 0 and 2 on and 2 active,
  // switching 2 off makes 0 active.
  Enabled = on;
  set_.SelectActive(index_);
}

void PlainMarker::CopyPosition(const ChannelMarker& from) {
  // Written directly, so the set does not choose its active marker again; CopyActiveAndDiscrete
  // carries that over separately.
  Enabled = from.IsEnabled();
  CopyStimulus(from);
}

void PlainMarker::CopyStimulus(const ChannelMarker& from) {
  // The marker interface offers no absolute stimulus, so a marker of another class leaves the
  // position as it was.
  if (const auto* m = dynamic_cast<const PlainMarker*>(&from)) Stimulus = m->Stimulus;
}

double PlainMarker::GetRelativeStimulus() const {
  const PlainMarker& ref = set_.Marker(PlainMarkerSet::kReferenceMarker);
  // With the reference at 1e9, a marker at 3e9 reads 2e9; the reference itself keeps its absolute
  // value.
  if (ref.Enabled && index_ != PlainMarkerSet::kReferenceMarker) return Stimulus - ref.Stimulus;
  return Stimulus;
}

PlainMarkerSet::PlainMarkerSet() {
  for (int i = 0; i < kMarkerCount; ++i) markers_[static_cast<size_t>(i)] = std::make_unique<PlainMarker>(*this, i);
}

void PlainMarkerSet::CopyActiveAndDiscrete(const ChannelMarkerSet& from) {
  ActiveMarker = from.ActiveMarkerIndex();
  if (const auto* s = dynamic_cast<const PlainMarkerSet*>(&from)) Discrete = s->Discrete;
}

void PlainMarkerSet::CopySearchRange(const ChannelMarkerSet& from) {
  if (const auto* s = dynamic_cast<const PlainMarkerSet*>(&from)) {
    SearchStart = s->SearchStart;
    SearchStop = s->SearchStop;
  }
}

void PlainMarkerSet::SelectActive(int switched) { ActiveMarker = SelectActiveMarker(*this, ActiveMarker, switched); }

// ---- trace

PlainTrace::PlainTrace(TObject* owner, int source, int receiver, int kind)
    : ChannelTrace(owner), kind_(kind), receiver_(PortModulo2(receiver)), source_(PortModulo2(source)) {}

// Null when the owner is not a channel; the callers test for it.
TChannel* PlainTrace::Channel() const { return dynamic_cast<TChannel*>(Owner()); }

void PlainTrace::SetMeasParameter(int kind, int receiver, int source) {
  // Checked before anything is assigned, so a refused parameter leaves the trace unchanged. Ports
  // are not wrapped as in the constructor: 2 is an error here.
  if (!IsMeasurementKind(kind) || receiver < 0 || receiver > 1 || source < 0 || source > 1)
    throw InvalidMeasurementParameterSpecifier();
  if (kind == kind_ && receiver == receiver_ && source == source_) return;
  kind_ = kind;
  receiver_ = receiver;
  source_ = source;
  RecalculateAll();
  if (TChannel* c = Channel()) c->ObjectChanged(*this);
}

bool PlainTrace::ProcessSweepPoints() {
  const TChannel* c = Channel();
  if (!c) return false;
  const auto& ready = c->ScanRange->GetReadyPoints(kind_, receiver_, source_);
  Calls.points += static_cast<long>(ready.size());
  return !ready.empty();
}

bool PlainTrace::ProcessSweepEnd() {
  ++Calls.sweepEnd;
  return true;
}

void PlainTrace::SetRefPosition(double value) {
  RefPosition = value < 0 ? 0 : value > 10 ? 10 : value;
}

void PlainTrace::CopyFuncRange(const ChannelTrace& from) {
  if (const auto* t = dynamic_cast<const PlainTrace*>(&from)) {
    FuncStart = t->FuncStart;
    FuncStop = t->FuncStop;
  }
}

void PlainTrace::Save(TFastIni& store, const std::string& section, int) const {
  SaveTraceParameter(store, section, Index(), {kind_, receiver_, source_});
}

void PlainTrace::Load(const TFastIni& store, const std::string& section, int) {
  const TraceParameter p = LoadTraceParameter(store, section, Index());
  // The checked setter throws for a stored kind or port out of range and reports a real change to
  // the channel.
  SetMeasParameter(p.kind, p.receiver, p.source);
}

namespace {
struct PlainKept : ChannelTrace::KeptState {
  int kind, receiver, source;
};
}  // namespace

std::unique_ptr<ChannelTrace::KeptState> PlainTrace::KeepState() {
  auto kept = std::make_unique<PlainKept>();
  kept->kind = kind_;
  kept->receiver = receiver_;
  kept->source = source_;
  return kept;
}

void PlainTrace::PutBackState(KeptState& kept) {
  // The cast is unchecked, so the state must come from KeepState of a PlainTrace. The members are
  // then set directly, without a recalculation or a report to the channel.
  const auto& k = static_cast<PlainKept&>(kept);
  kind_ = k.kind;
  receiver_ = k.receiver;
  source_ = k.source;
}

// ---- the stand-in parts

ChannelTrace& PlainChannelParts::CreateTrace(TChannel& channel, int kind, int receiver, int source) const {
  // The argument order turns round here; all three are ints, so a mix-up would still compile.
  return CreateChild<PlainTrace>(channel, source, receiver, kind);
}

std::unique_ptr<ChannelCalData> PlainChannelParts::CreateCalData(TChannel&) const {
  return std::make_unique<PlainCalData>();
}

std::unique_ptr<OffsetAdjustRunner> PlainChannelParts::CreateOffsetAdjust(TChannel&) const {
  return std::make_unique<PlainOffsetAdjust>();
}

}  // namespace orbel
