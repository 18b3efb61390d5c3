// CALCulate markers: the marker set of a trace (count, coupling, discrete mode, reference
// marker, search range, bandwidth search, flatness readout, the readout of all markers) and its
// single markers (switch, activate, place, read, marker-to functions, searches, tracking and
// the search settings, the bandwidth readout), each in both addressing forms. The marker
// number is the second suffix of the [:SELected] form and the third of the TRACe# form.
#include <cstdint>
#include <functional>

#include "model/channel/channel_accessors.h"
#include "scpi/commands/calculate_targets.h"
#include "scpi/commands/command_handlers.h"
#include "trace/markers/marker_functions.h"
#include "trace/markers/marker_operations.h"

namespace orbel {

// Named after the file: the unity batches join the files of the folder.
namespace marker_commands {

using Id = CommandId;

// ---- handlers of a single marker: Apply(trace, marker index, value), Body(parser, trace,
// marker index); the marker index is unchecked until the operation looks the marker up.

template <TraceResolver Resolve>
int MarkerIndexOf(const HeaderSuffixes& s) {
  // The selected form carries channel and marker, so the marker is s[1]; the TRACe# form has the
  // trace between them, so it is s[2]. CALC1:MARK3 and CALC1:TRAC2:MARK3 both give 2. The cast
  // comes before the subtraction, so a suffix of 0 gives -1 and not a huge unsigned number.
  return static_cast<int>(s[Resolve == SelectedTrace ? 1 : 2]) - 1;
}

// ResolveFirst decides which error the client gets when both the trace and the parameter are
// wrong. The effect on a valid command is the same either way.
template <auto Read, auto Apply, TraceResolver Resolve, bool ResolveFirst>
void MarkerSettingHandler(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  if constexpr (ResolveFirst) {
    // The trace lookup may throw here, in which case the parameter is not read at all.
    TTrace& trace = Resolve(parser, s);
    auto value = Read(p[0]);
    // The value can be a string, so it is moved into Apply and must not be used afterwards.
    Apply(trace, MarkerIndexOf<Resolve>(s), std::move(value));
  } else {
    // The parameter is read into a local first, so a bad value is reported before the trace is
    // looked up on the next line.
    auto value = Read(p[0]);
    Apply(Resolve(parser, s), MarkerIndexOf<Resolve>(s), std::move(value));
  }
}

// Apply takes the trace, the zero-based marker index and the value, in that order. Both forms
// share it, and only the trace lookup, the suffix position and the order of checks differ.
template <auto Read, auto Apply, TwinCheckOrder Order = TwinCheckOrder::ParameterFirst>
void SetMarkerTwinSetting(CommandHandlerTable& table, CommandId selected, CommandId indexed) {
  // The selected form is bound with false whatever Order says, so it reads the parameter first
  // even when IndexedTraceFirst is asked for.
  table.Set(selected, MarkerSettingHandler<Read, Apply, SelectedTrace, false>);
  table.Set(indexed, MarkerSettingHandler<Read, Apply, IndexedTrace, Order == TwinCheckOrder::IndexedTraceFirst>);
}

// Unlike MarkerSettingHandler, this hands the raw parameters to Body. Body decides whether and
// when to read them, which SetTracking depends on.
template <auto Body, TraceResolver Resolve>
void MarkerBodyHandler(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  Body(parser, p, Resolve(parser, s), MarkerIndexOf<Resolve>(s));
}

// Has no Order argument, because the trace is resolved before Body runs in both forms and any
// parameter is read after that.
template <auto Body>
void SetMarkerTwinBody(CommandHandlerTable& table, CommandId selected, CommandId indexed) {
  table.Set(selected, MarkerBodyHandler<Body, SelectedTrace>);
  table.Set(indexed, MarkerBodyHandler<Body, IndexedTrace>);
}

// A setter of the marker (203 for a number outside the set).
template <auto Member>
constexpr auto OnMarker = [](TTrace& trace, int marker, auto value) { std::invoke(Member, GetMarker(trace, marker), value); };

// A getter or field of the marker as the response.
template <auto Member, auto Write>
void WriteOfMarker(CScpiParser& parser, const ParsedParameters&, TTrace& trace, int marker) {
  // std::invoke accepts a member function and a data member alike, so &TMarker::Enabled and
  // &TMarker::GetRelativeStimulus use the same template. The marker lookup comes before the writer
  // is called, so a wrong number produces no reply.
  std::invoke(Write, parser, std::invoke(Member, GetMarker(trace, marker)));
}

// The same for what only a marker that is on answers (204 "Marker not enabled").
template <auto Member, auto Write>
void WriteOfEnabledMarker(CScpiParser& parser, const ParsedParameters&, TTrace& trace, int marker) {
  // A marker that exists but is off is refused here, while WriteOfMarker still answers for it.
  // Choose between the two by whether the value means anything for a marker that is off.
  std::invoke(Write, parser, std::invoke(Member, GetEnabledMarker(trace, marker)));
}

// ---- bodies

// The count as SCPI reads it (unsigned); the operation clamps it.
void SetMarkerCountOf(TTrace& trace, std::uint32_t n) { SetMarkerCount(trace, n); }

// The values are computed for the whole set in one call and then sent as one block, so no marker
// number is involved.
void WriteMarkerData(CScpiParser& parser, TTrace& trace) { parser.WriteRealBlock(MarkerDataValues(trace)); }

void WriteFlatness(CScpiParser& parser, TTrace& trace) {
  // The readout is complete before anything is written. If it cannot be given, the exception
  // leaves the reply empty instead of half filled.
  const MarkerFlatnessReadout r = RequireMarkerFlatness(trace);
  // Clients tell the four numbers apart by position alone, so this order is part of the command's
  // contract.
  parser.WriteRealList({r.span, r.gain, r.slope, r.flatness});
}

// These wrappers pass the marker number on as sent, without subtracting 1. The matching queries
// add 1 to the stored FlatnessStart and FlatnessStop, so any shift belongs in the operations they
// call.
void SetFlatnessStartOf(TTrace& trace, std::int32_t n) { SetFlatnessStart(trace, n); }
void SetFlatnessStopOf(TTrace& trace, std::int32_t n) { SetFlatnessStop(trace, n); }

// The reference marker is addressed by its constant and not by a header suffix, so it is part of
// the marker set and not of the single-marker commands.
void SetReferenceMarker(TTrace& trace, bool on) { trace.Markers().Marker(TMarkers::kReferenceMarker).SetEnabled(on); }
void WriteReferenceMarker(CScpiParser& parser, TTrace& trace) {
  parser.WriteBool(trace.Markers().Marker(TMarkers::kReferenceMarker).Enabled);
}

// Coupling is kept by the channel, not by the trace. Setting it through one trace changes what the
// query answers for the other traces of that channel.
void SetMarkersCoupled(TTrace& trace, bool on) { trace.Channel().SetMarkersCoupled(on); }
void SetSearchRangeCoupled(TTrace& trace, bool on) { trace.Channel().SetMarkerSearchRangeCoupled(on); }

// These commands concern the set as a whole, so they use the trace bindings and read no marker
// suffix.
void RegisterMarkerSet(CommandHandlerTable& table) {
  SetTwinSetting<ReadUnsigned, SetMarkerCountOf>(table, Id::CalculateSelectedMarkerCount, Id::CalculateTraceMarkerCount);
  // The reply is the number of enabled markers and not the number last requested, so after a
  // clamped setting the client sees the real count.
  SetTwinBody<WriteOfPart<PartMarkers, &TMarkers::GetEnabledCount, kWriteInt>>(table, Id::CalculateSelectedMarkerCountQuery,
                                                           Id::CalculateTraceMarkerCountQuery);
  SetTwinSetting<ReadBool, SetMarkersCoupled>(table, Id::CalculateSelectedMarkerCouple, Id::CalculateTraceMarkerCouple);
  SetTwinBody<WriteOfPart<PartChannel, &TChannel::MarkersCoupled, kWriteBool>>(table, Id::CalculateSelectedMarkerCoupleQuery,
                                                               Id::CalculateTraceMarkerCoupleQuery);
  // Resolves the trace before the switch value in the TRACe# form, as the other on/off settings of
  // the marker set do, apart from the two coupling switches.
  SetTwinSetting<ReadBool, OnPart<PartMarkers, &TMarkers::SetDiscrete>, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedMarkerDiscrete, Id::CalculateTraceMarkerDiscrete);
  SetTwinBody<WriteOfPart<PartMarkers, &TMarkers::Discrete, kWriteBool>>(table, Id::CalculateSelectedMarkerDiscreteQuery,
                                                     Id::CalculateTraceMarkerDiscreteQuery);
  // The trace before the parameter in both forms.
  table.Set(Id::CalculateSelectedMarkerReferenceState, TraceSettingHandler<ReadBool, SetReferenceMarker, SelectedTrace, true>);
  table.Set(Id::CalculateTraceMarkerReferenceState, TraceSettingHandler<ReadBool, SetReferenceMarker, IndexedTrace, true>);
  SetTwinBody<WriteReferenceMarker>(table, Id::CalculateSelectedMarkerReferenceStateQuery,
                                    Id::CalculateTraceMarkerReferenceStateQuery);

  // search range
  SetTwinSetting<ReadBool, OnPart<PartMarkers, &TMarkers::SetSearchRange>, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedMarkerFunctionDomainState, Id::CalculateTraceMarkerFunctionDomainState);
  SetTwinBody<WriteOfPart<PartMarkers, &TMarkers::SearchRange, kWriteBool>>(table, Id::CalculateSelectedMarkerFunctionDomainStateQuery,
                                                        Id::CalculateTraceMarkerFunctionDomainStateQuery);
  // Start and stop are separate commands, each passing one bound. The binding does not compare
  // them, so any rule about their order lies in TMarkers.
  SetTwinSetting<ReadPowerLevel, OnPart<PartMarkers, &TMarkers::SetSearchMin>>(table, Id::CalculateSelectedMarkerFunctionDomainStart,
                                                                 Id::CalculateTraceMarkerFunctionDomainStart);
  SetTwinBody<WriteOfPart<PartMarkers, &TMarkers::SearchMin, kWriteReal>>(table, Id::CalculateSelectedMarkerFunctionDomainStartQuery,
                                                      Id::CalculateTraceMarkerFunctionDomainStartQuery);
  SetTwinSetting<ReadPowerLevel, OnPart<PartMarkers, &TMarkers::SetSearchMax>>(table, Id::CalculateSelectedMarkerFunctionDomainStop,
                                                                 Id::CalculateTraceMarkerFunctionDomainStop);
  SetTwinBody<WriteOfPart<PartMarkers, &TMarkers::SearchMax, kWriteReal>>(table, Id::CalculateSelectedMarkerFunctionDomainStopQuery,
                                                      Id::CalculateTraceMarkerFunctionDomainStopQuery);
  SetTwinSetting<ReadBool, SetSearchRangeCoupled>(table, Id::CalculateSelectedMarkerFunctionDomainCouple,
                                                  Id::CalculateTraceMarkerFunctionDomainCouple);
  // Reads the channel, matching SetSearchRangeCoupled. The range switch and its bounds are read
  // from the trace's markers instead.
  SetTwinBody<WriteOfPart<PartChannel, &TChannel::MarkersSearchRangeCoupled, kWriteBool>>(
      table, Id::CalculateSelectedMarkerFunctionDomainCoupleQuery, Id::CalculateTraceMarkerFunctionDomainCoupleQuery);

  // bandwidth search
  SetTwinSetting<ReadBool, OnPart<PartMarkers, &TMarkers::SetBandwidthSearch>, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedMarkerBwidthState, Id::CalculateTraceMarkerBwidthState);
  SetTwinBody<WriteOfPart<PartMarkers, &TMarkers::BandwidthSearch, kWriteBool>>(table, Id::CalculateSelectedMarkerBwidthStateQuery,
                                                            Id::CalculateTraceMarkerBwidthStateQuery);
  // Type and reference are given as words, which TMarkers matches itself. The queries send its own
  // text back.
  SetTwinSetting<ReadCharData, OnPart<PartMarkers, &TMarkers::SetBandwidthTypeText>>(table, Id::CalculateSelectedMarkerBwidthType,
                                                                      Id::CalculateTraceMarkerBwidthType);
  SetTwinBody<WriteOfPart<PartMarkers, &TMarkers::GetBandwidthTypeText, WriteTextReply>>(
      table, Id::CalculateSelectedMarkerBwidthTypeQuery, Id::CalculateTraceMarkerBwidthTypeQuery);
  SetTwinSetting<ReadCharData, OnPart<PartMarkers, &TMarkers::SetBandwidthRefText>>(table, Id::CalculateSelectedMarkerBwidthReference,
                                                                     Id::CalculateTraceMarkerBwidthReference);
  SetTwinBody<WriteOfPart<PartMarkers, &TMarkers::GetBandwidthRefText, WriteTextReply>>(
      table, Id::CalculateSelectedMarkerBwidthReferenceQuery, Id::CalculateTraceMarkerBwidthReferenceQuery);

  SetTwinBody<WriteMarkerData>(table, Id::CalculateSelectedMarkerDataQuery, Id::CalculateTraceMarkerDataQuery);

  // flatness readout
  SetTwinSetting<ReadBool, OnPart<PartMarkers, &TMarkers::SetFlatness>, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedMarkerMathFlatnessState, Id::CalculateTraceMarkerMathFlatnessState);
  SetTwinBody<WriteOfPart<PartMarkers, &TMarkers::Flatness, kWriteBool>>(table, Id::CalculateSelectedMarkerMathFlatnessStateQuery,
                                                     Id::CalculateTraceMarkerMathFlatnessStateQuery);
  // The start and stop numbers are read as signed integers, so a zero or negative number is not
  // stopped by an unsigned reader and reaches SetFlatnessStart.
  SetTwinSetting<ReadInteger, SetFlatnessStartOf, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedMarkerMathFlatnessDomainStart, Id::CalculateTraceMarkerMathFlatnessDomainStart);
  // The stored number is zero-based and the client counts from 1, so a stored 0 is answered as 1.
  SetTwinBody<[](CScpiParser& parser, TTrace& trace) { parser.WriteInt(trace.Markers().FlatnessStart + 1); }>(
      table, Id::CalculateSelectedMarkerMathFlatnessDomainStartQuery, Id::CalculateTraceMarkerMathFlatnessDomainStartQuery);
  SetTwinSetting<ReadInteger, SetFlatnessStopOf, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedMarkerMathFlatnessDomainStop, Id::CalculateTraceMarkerMathFlatnessDomainStop);
  // Same shift as for the start: a stored 3 is answered as 4. If the storage ever becomes
  // one-based, both queries must drop the addition.
  SetTwinBody<[](CScpiParser& parser, TTrace& trace) { parser.WriteInt(trace.Markers().FlatnessStop + 1); }>(
      table, Id::CalculateSelectedMarkerMathFlatnessDomainStopQuery, Id::CalculateTraceMarkerMathFlatnessDomainStopQuery);
  SetTwinBody<WriteFlatness>(table, Id::CalculateSelectedMarkerMathFlatnessDataQuery,
                             Id::CalculateTraceMarkerMathFlatnessDataQuery);
}

// ---- single markers

void SetMarkerState(TTrace& trace, int marker, bool on) { SetMarkerEnabled(trace, marker, on); }

void WriteMarkerY(CScpiParser& parser, const ParsedParameters&, TTrace& trace, int marker) {
  // The pair is fetched once, so both numbers of the reply belong to the same reading.
  const ValuePair v = GetMarker(trace, marker).GetValue();
  parser.WriteRealList({v.first, v.second});
}

// Only the marker's existence is required here, not that it is on. The word naming the function is
// interpreted by the marker itself.
void ExecuteMarkerTo(TTrace& trace, int marker, const std::string& text) { GetMarker(trace, marker).ExecuteMarkerTo(text); }

// A search needs a marker that is on, so the lookup raises 204 for one that is off instead of
// switching it on.
void ExecuteSearch(CScpiParser&, const ParsedParameters&, TTrace& trace, int marker) { GetEnabledMarker(trace, marker).Search(); }

// The marker is resolved, and must be on, before the parameter is read.
void SetTracking(CScpiParser&, const ParsedParameters& p, TTrace& trace, int marker) {
  // Looking the marker up first means that a disabled marker is reported even when the parameter
  // is bad as well. Folding the two lines into one MarkerSettingHandler binding would lose that
  // order in the selected form.
  TMarker& m = GetEnabledMarker(trace, marker);
  m.SetTracking(ReadBool(p[0]));
}

// The threshold is the set's one bandwidth value: the marker number is neither used nor checked.
void SetThreshold(TTrace& trace, int, double level) { trace.Markers().SetBandwidthValue(level); }
// The index is left unnamed because it plays no part: marker 1 and marker 9 of the same trace give
// the same reply.
void WriteThreshold(CScpiParser& parser, const ParsedParameters&, TTrace& trace, int) {
  parser.WriteReal(trace.Markers().BandwidthValue);
}

void WriteBandwidth(CScpiParser& parser, const ParsedParameters&, TTrace& trace, int marker) {
  // The calculation takes the trace and the index instead of a marker, so the check of the number
  // happens inside it. The result is complete before the reply starts.
  const MarkerBandwidthReadout r = CalcMarkerBandwidth(trace, marker);
  // The order is bandwidth, center, q, loss, and the client has nothing but the position to tell
  // them apart.
  parser.WriteRealList({r.bandwidth, r.center, r.q, r.loss});
}

// On, then the active marker; the TRACe# form makes its trace the channel's active one between.
void ActivateSelectedMarker(CScpiParser&, const ParsedParameters&, TTrace& trace, int marker) {
  // The trace is already the selected one in this form, so no step is needed to make it active.
  ActivateMarker(trace, marker);
}

// Takes the full handler signature instead of the Body form, because selecting the trace needs the
// header suffixes, which MarkerBodyHandler does not pass on.
void ActivateIndexedMarker(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  TTrace& trace = IndexedTrace(parser, s);
  const int marker = MarkerIndexOf<IndexedTrace>(s);
  // Enabling comes first, so a marker number that is refused here leaves the channel's active
  // trace as it was.
  SetMarkerEnabled(trace, marker, true);
  // The trace is selected by its numbers from the header, taken from the same suffixes that
  // IndexedTrace used, so both steps address the same trace.
  SelectTrace(ChannelsOf(parser), CalculateChannelOf(s), CalculateSecondOf(s));
  // Uses the reference obtained before the selection, so SelectTrace must not replace the trace
  // object. The index was already accepted when the marker was enabled.
  trace.Markers().SetActiveMarker(marker);
}

// Unlike RegisterMarkerSet, the bindings here work out a marker index from the header, so they
// need the Marker variants of the twin helpers. The plain ones would drop the marker number.
void RegisterSingleMarkers(CommandHandlerTable& table) {
  SetMarkerTwinSetting<ReadBool, SetMarkerState, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedMarkerState, Id::CalculateTraceMarkerState);
  // Uses the lookup that accepts a marker that is off, since off is one of the two answers this
  // query has to give.
  SetMarkerTwinBody<WriteOfMarker<&TMarker::Enabled, kWriteBool>>(table, Id::CalculateSelectedMarkerStateQuery,
                                                            Id::CalculateTraceMarkerStateQuery);
  // The two forms need different handlers, so they are registered one by one instead of through
  // SetMarkerTwinBody.
  table.Set(Id::CalculateSelectedMarkerActivate, MarkerBodyHandler<ActivateSelectedMarker, SelectedTrace>);
  table.Set(Id::CalculateTraceMarkerActivate, ActivateIndexedMarker);

  // The setting calls SetStimulus while the query answers GetRelativeStimulus, so a client must
  // not expect to read back the number it has sent in every case.
  SetMarkerTwinSetting<ReadPowerLevel, OnMarker<&TMarker::SetStimulus>>(table, Id::CalculateSelectedMarkerX,
                                                                        Id::CalculateTraceMarkerX);
  SetMarkerTwinBody<WriteOfMarker<&TMarker::GetRelativeStimulus, kWriteReal>>(table, Id::CalculateSelectedMarkerXQuery,
                                                                        Id::CalculateTraceMarkerXQuery);
  SetMarkerTwinBody<WriteMarkerY>(table, Id::CalculateSelectedMarkerYQuery, Id::CalculateTraceMarkerYQuery);
  // Set and Position are two spellings of one command and share ExecuteMarkerTo, so a change there
  // affects both.
  SetMarkerTwinSetting<ReadCharData, ExecuteMarkerTo>(table, Id::CalculateSelectedMarkerSet, Id::CalculateTraceMarkerSet);
  SetMarkerTwinSetting<ReadCharData, ExecuteMarkerTo>(table, Id::CalculateSelectedMarkerPosition,
                                                      Id::CalculateTraceMarkerPosition);

  // search and tracking
  SetMarkerTwinSetting<ReadCharData, OnMarker<&TMarker::SetSearchTypeText>>(
      table, Id::CalculateSelectedMarkerFunctionType, Id::CalculateTraceMarkerFunctionType);
  SetMarkerTwinBody<WriteOfMarker<&TMarker::GetSearchTypeText, WriteTextReply>>(
      table, Id::CalculateSelectedMarkerFunctionTypeQuery, Id::CalculateTraceMarkerFunctionTypeQuery);
  SetMarkerTwinBody<ExecuteSearch>(table, Id::CalculateSelectedMarkerFunctionExecute,
                                   Id::CalculateTraceMarkerFunctionExecute);
  // Bound as a body although it has a parameter, so that SetTracking can check the marker before
  // it reads the value.
  SetMarkerTwinBody<SetTracking>(table, Id::CalculateSelectedMarkerFunctionTracking,
                                 Id::CalculateTraceMarkerFunctionTracking);
  // The tracking state is refused for a marker that is off, in line with its setting. The search
  // settings below can be set and read whether the marker is on or off.
  SetMarkerTwinBody<WriteOfEnabledMarker<&TMarker::Tracking, kWriteBool>>(
      table, Id::CalculateSelectedMarkerFunctionTrackingQuery, Id::CalculateTraceMarkerFunctionTrackingQuery);
  // The target, its transition and the peak settings belong to the single marker, so two markers
  // of one trace can search for different things.
  SetMarkerTwinSetting<ReadPowerLevel, OnMarker<&TMarker::SetTargetValue>>(
      table, Id::CalculateSelectedMarkerFunctionTarget, Id::CalculateTraceMarkerFunctionTarget);
  SetMarkerTwinBody<WriteOfMarker<&TMarker::TargetValue, kWriteReal>>(table, Id::CalculateSelectedMarkerFunctionTargetQuery,
                                                                Id::CalculateTraceMarkerFunctionTargetQuery);
  SetMarkerTwinSetting<ReadCharData, OnMarker<&TMarker::SetTargetTransitionText>>(
      table, Id::CalculateSelectedMarkerFunctionTtransition, Id::CalculateTraceMarkerFunctionTtransition);
  SetMarkerTwinBody<WriteOfMarker<&TMarker::GetTargetTransitionText, WriteTextReply>>(
      table, Id::CalculateSelectedMarkerFunctionTtransitionQuery, Id::CalculateTraceMarkerFunctionTtransitionQuery);
  SetMarkerTwinSetting<ReadPowerLevel, OnMarker<&TMarker::SetPeakExcursion>>(
      table, Id::CalculateSelectedMarkerFunctionPexcursion, Id::CalculateTraceMarkerFunctionPexcursion);
  SetMarkerTwinBody<WriteOfMarker<&TMarker::PeakExcursion, kWriteReal>>(
      table, Id::CalculateSelectedMarkerFunctionPexcursionQuery, Id::CalculateTraceMarkerFunctionPexcursionQuery);
  SetMarkerTwinSetting<ReadCharData, OnMarker<&TMarker::SetPeakPolarityText>>(
      table, Id::CalculateSelectedMarkerFunctionPpolarity, Id::CalculateTraceMarkerFunctionPpolarity);
  SetMarkerTwinBody<WriteOfMarker<&TMarker::GetPeakPolarityText, WriteTextReply>>(
      table, Id::CalculateSelectedMarkerFunctionPpolarityQuery, Id::CalculateTraceMarkerFunctionPpolarityQuery);

  // bandwidth readout of one marker
  SetMarkerTwinSetting<ReadPowerLevel, SetThreshold>(table, Id::CalculateSelectedMarkerBwidthThreshold,
                                                     Id::CalculateTraceMarkerBwidthThreshold);
  // The threshold keeps the marker suffix in its header, yet setting it through one marker changes
  // it for the whole set.
  SetMarkerTwinBody<WriteThreshold>(table, Id::CalculateSelectedMarkerBwidthThresholdQuery,
                                    Id::CalculateTraceMarkerBwidthThresholdQuery);
  SetMarkerTwinBody<WriteBandwidth>(table, Id::CalculateSelectedMarkerBwidthDataQuery,
                                    Id::CalculateTraceMarkerBwidthDataQuery);
}

}  // namespace marker_commands

// Both helpers run inside the family opened here. Set-wide and single-marker commands have no id
// in common, so neither overwrites the other's entries.
void RegisterMarkerCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Marker);
  marker_commands::RegisterMarkerSet(table);
  marker_commands::RegisterSingleMarkers(table);
}

}  // namespace orbel
