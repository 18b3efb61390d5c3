// CALCulate analysis: a trace's analysis function (type, range, peak and target settings, the
// execution and its result list) and the statistics readout of its marker set (switch, marker
// range and the mean, deviation and peak-to-peak), each in both addressing forms.
#include <cstdint>

#include "model/channel/channel_accessors.h"
#include "scpi/commands/calculate_targets.h"
#include "scpi/commands/command_handlers.h"
#include "trace/markers/marker_functions.h"
#include "trace/markers/marker_operations.h"
#include "trace/trace_data_lists.h"

namespace orbel {

// Named after the file: the unity batches join the files of the folder.
namespace analysis_commands {

using Id = CommandId;

// Each record as a value and stimulus pair, in list order (403 when the list is empty).
void WriteFunctionData(CScpiParser& parser, TTrace& trace) { parser.WriteComplexBlock(FunctionResultPairs(trace)); }

// At most one record per point of the trace, so the count fits.
void WriteFunctionPoints(CScpiParser& parser, TTrace& trace) {
  // An empty result list is answered with 0, whereas the data query above raises an error for it,
  // so a client can ask for the count first.
  parser.WriteInt(static_cast<std::int32_t>(trace.Searches().GetFuncResults().size()));
}

// A twin body is called as Body(parser, trace), so a member of the searches part needs a small
// function like this one around it. The parser stays unused because the command sends no reply.
void ExecuteFunction(CScpiParser&, TTrace& trace) { trace.Searches().ExecuteFunction(); }

// The coupling belongs to the channel, not to the trace: the trace in the header only leads to its
// channel, so setting it through one trace shows in the query of every other trace of that
// channel.
void SetFunctionDomainCouple(TTrace& trace, bool on) { trace.Channel().SetFunctionDomainCouple(on); }

// The number is passed on as the client sent it, without subtracting 1. The matching queries add 1
// to the stored index, so the step from marker number to index has to stay inside
// SetStatisticsStart and SetStatisticsStop.
void SetStatisticsStartOf(TTrace& trace, std::int32_t n) { SetStatisticsStart(trace, n); }
void SetStatisticsStopOf(TTrace& trace, std::int32_t n) { SetStatisticsStop(trace, n); }

// Over the marker range while it is on, else the x-axis; zeros when the range holds nothing.
// The readout switch is not consulted.
void WriteStatistics(CScpiParser& parser, TTrace& trace) {
  // All three figures come from one calculation, so they describe the same data. Clients rely on
  // the position in the reply: mean, deviation, peak-to-peak.
  const MarkerStatisticsReadout r = CalcMarkerStatistics(trace);
  parser.WriteRealList({r.mean, r.deviation, r.peakToPeak});
}

// Each setting is bound twice, once for the active trace and once for the numbered one, and its
// query follows it. Unless a check order is given, both forms read the parameter before they look
// for the trace.
void RegisterFunction(CommandHandlerTable& table) {
  SetTwinSetting<ReadCharData, OnPart<PartSearches, &TraceSearches::SetFuncTypeText>>(
      table, Id::CalculateSelectedFunctionType, Id::CalculateTraceFunctionType);
  SetTwinBody<WriteOfPart<PartSearches, &TraceSearches::GetFuncTypeText, WriteTextReply>>(
      table, Id::CalculateSelectedFunctionTypeQuery, Id::CalculateTraceFunctionTypeQuery);
  SetTwinBody<ExecuteFunction>(table, Id::CalculateSelectedFunctionExecute, Id::CalculateTraceFunctionExecute);
  SetTwinBody<WriteFunctionData>(table, Id::CalculateSelectedFunctionDataQuery, Id::CalculateTraceFunctionDataQuery);
  SetTwinBody<WriteFunctionPoints>(table, Id::CalculateSelectedFunctionPointsQuery,
                                   Id::CalculateTraceFunctionPointsQuery);

  // the function range
  SetTwinSetting<ReadBool, OnPart<PartSearches, &TraceSearches::SetFuncDomain>, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedFunctionDomainState, Id::CalculateTraceFunctionDomainState);
  SetTwinBody<WriteOfPart<PartSearches, &TraceSearches::GetFuncUserRange, kWriteBool>>(
      table, Id::CalculateSelectedFunctionDomainStateQuery, Id::CalculateTraceFunctionDomainStateQuery);
  // The two range limits are read with ReadPowerLevel, while the excursion and target below use
  // ReadReal. The queries write all of them as plain reals.
  SetTwinSetting<ReadPowerLevel, OnPart<PartSearches, &TraceSearches::SetFuncStart>>(
      table, Id::CalculateSelectedFunctionDomainStart, Id::CalculateTraceFunctionDomainStart);
  SetTwinBody<WriteOfPart<PartSearches, &TraceSearches::GetFuncStart, kWriteReal>>(
      table, Id::CalculateSelectedFunctionDomainStartQuery, Id::CalculateTraceFunctionDomainStartQuery);
  SetTwinSetting<ReadPowerLevel, OnPart<PartSearches, &TraceSearches::SetFuncStop>>(
      table, Id::CalculateSelectedFunctionDomainStop, Id::CalculateTraceFunctionDomainStop);
  SetTwinBody<WriteOfPart<PartSearches, &TraceSearches::GetFuncStop, kWriteReal>>(
      table, Id::CalculateSelectedFunctionDomainStopQuery, Id::CalculateTraceFunctionDomainStopQuery);
  // Unlike the other switches registered here, this one keeps the default order. With a bad
  // parameter and a bad channel together, its TRACe form reports the parameter error, where the
  // domain state above would report 201.
  SetTwinSetting<ReadBool, SetFunctionDomainCouple>(table, Id::CalculateSelectedFunctionDomainCouple,
                                                    Id::CalculateTraceFunctionDomainCouple);
  // The getter is a member of the channel, so the binding goes through PartChannel; the setter
  // reaches the same flag through SetFunctionDomainCouple above.
  SetTwinBody<WriteOfPart<PartChannel, &TChannel::FunctionDomainCouple, kWriteBool>>(
      table, Id::CalculateSelectedFunctionDomainCoupleQuery, Id::CalculateTraceFunctionDomainCoupleQuery);

  // peak and target settings
  SetTwinSetting<ReadReal, OnPart<PartSearches, &TraceSearches::SetFuncPeakExcursion>>(
      table, Id::CalculateSelectedFunctionPexcursion, Id::CalculateTraceFunctionPexcursion);
  SetTwinBody<WriteOfPart<PartSearches, &TraceSearches::GetFuncPeakExcursion, kWriteReal>>(
      table, Id::CalculateSelectedFunctionPexcursionQuery, Id::CalculateTraceFunctionPexcursionQuery);
  // Polarity, like the function type and the target transition, travels as character data in both
  // directions. The mapping between words and values lies in the setter and getter of the searches
  // part, not in this table.
  SetTwinSetting<ReadCharData, OnPart<PartSearches, &TraceSearches::SetFuncPeakPolarityText>>(
      table, Id::CalculateSelectedFunctionPpolarity, Id::CalculateTraceFunctionPpolarity);
  SetTwinBody<WriteOfPart<PartSearches, &TraceSearches::GetFuncPeakPolarityText, WriteTextReply>>(
      table, Id::CalculateSelectedFunctionPpolarityQuery, Id::CalculateTraceFunctionPpolarityQuery);
  SetTwinSetting<ReadReal, OnPart<PartSearches, &TraceSearches::SetFuncTarget>>(
      table, Id::CalculateSelectedFunctionTarget, Id::CalculateTraceFunctionTarget);
  SetTwinBody<WriteOfPart<PartSearches, &TraceSearches::GetFuncTarget, kWriteReal>>(
      table, Id::CalculateSelectedFunctionTargetQuery, Id::CalculateTraceFunctionTargetQuery);
  SetTwinSetting<ReadCharData, OnPart<PartSearches, &TraceSearches::SetFuncTargetTransitionText>>(
      table, Id::CalculateSelectedFunctionTtransition, Id::CalculateTraceFunctionTtransition);
  SetTwinBody<WriteOfPart<PartSearches, &TraceSearches::GetFuncTargetTransitionText, WriteTextReply>>(
      table, Id::CalculateSelectedFunctionTtransitionQuery, Id::CalculateTraceFunctionTtransitionQuery);
}

// Every setting here looks up the numbered trace before it reads the parameter. For a trace number
// that does not exist and a malformed value, the TRACe form therefore raises 202, while the
// SELected form, which always reads first, raises the parameter error.
void RegisterStatistics(CommandHandlerTable& table) {
  SetTwinSetting<ReadBool, OnPart<PartMarkers, &TMarkers::SetStatistics>, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedMstatisticsState, Id::CalculateTraceMstatisticsState);
  SetTwinBody<WriteOfPart<PartMarkers, &TMarkers::Statistics, kWriteBool>>(
      table, Id::CalculateSelectedMstatisticsStateQuery, Id::CalculateTraceMstatisticsStateQuery);
  SetTwinSetting<ReadBool, OnPart<PartMarkers, &TMarkers::SetStatRange>, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedMstatisticsDomainState, Id::CalculateTraceMstatisticsDomainState);
  SetTwinBody<WriteOfPart<PartMarkers, &TMarkers::StatRange, kWriteBool>>(
      table, Id::CalculateSelectedMstatisticsDomainStateQuery, Id::CalculateTraceMstatisticsDomainStateQuery);
  SetTwinSetting<ReadInteger, SetStatisticsStartOf, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedMstatisticsDomainMarkerStart, Id::CalculateTraceMstatisticsDomainMarkerStart);
  // StatStart is a 0-based marker index and the reply is a marker number, so a stored 0 is
  // answered as 1. WriteOfPart would send the field unchanged, which is why a lambda stands here.
  SetTwinBody<[](CScpiParser& parser, TTrace& trace) { parser.WriteInt(trace.Markers().StatStart + 1); }>(
      table, Id::CalculateSelectedMstatisticsDomainMarkerStartQuery, Id::CalculateTraceMstatisticsDomainMarkerStartQuery);
  SetTwinSetting<ReadInteger, SetStatisticsStopOf, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedMstatisticsDomainMarkerStop, Id::CalculateTraceMstatisticsDomainMarkerStop);
  // Same step from index to number as for the start marker: a stored 1 is answered as 2.
  SetTwinBody<[](CScpiParser& parser, TTrace& trace) { parser.WriteInt(trace.Markers().StatStop + 1); }>(
      table, Id::CalculateSelectedMstatisticsDomainMarkerStopQuery, Id::CalculateTraceMstatisticsDomainMarkerStopQuery);
  // A query only: the figures are calculated on request, and no command sets them.
  SetTwinBody<WriteStatistics>(table, Id::CalculateSelectedMstatisticsDataQuery, Id::CalculateTraceMstatisticsDataQuery);
}

}  // namespace analysis_commands

void RegisterAnalysisCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Analysis);
  analysis_commands::RegisterFunction(table);
  analysis_commands::RegisterStatistics(table);
}

}  // namespace orbel
