// CALCulate: the traces of a channel (count, measurement parameters, the active trace) and,
// for a trace in either addressing form, its format, data math, smoothing, hold, electrical
// delay, phase offset, conversion, correction indicator, and its data and memories as lists.
#include "model/channel/channel_accessors.h"
#include "scpi/commands/calculate_targets.h"
#include "scpi/commands/command_handlers.h"
#include "trace/trace_correction_status.h"
#include "trace/trace_data_lists.h"
#include "trace/trace_measured_data.h"

namespace orbel {

namespace {

using Id = CommandId;

// ---- the data queries (the lists are the trace's; an empty list is answered with 403)

void WriteFormattedData(CScpiParser& parser, TTrace& trace) { parser.WriteRealBlock(FormattedDataValues(trace)); }
// The measured values go out through WriteComplexValues, whereas the data memory uses
// WriteComplexBlock. Each writer has to match the form in which its source returns the numbers.
void WriteMeasuredData(CScpiParser& parser, TTrace& trace) { parser.WriteComplexValues(trace.MeasuredValues()); }
void WriteFormattedMemory(CScpiParser& parser, TTrace& trace) { parser.WriteRealBlock(FormattedMemoryValues(trace)); }
void WriteDataMemory(CScpiParser& parser, TTrace& trace) { parser.WriteComplexBlock(DataMemoryValues(trace)); }
void WriteStimulus(CScpiParser& parser, TTrace& trace) { parser.WriteRealBlock(StimulusValues(trace)); }

// ---- bodies of the twins

void MemorizeAndShowTrace(CScpiParser&, TTrace& trace) { MemorizeAndShow(trace); }

// SetTwinBody calls its body with the parser and the trace, so a member function of the trace
// cannot be bound directly.
void RestartHold(CScpiParser&, TTrace& trace) { trace.RestartHold(); }

// The status depends on the scan range as well as on the trace, so both are handed over; the text
// is worked out at each query.
void WriteCorrectionStatus(CScpiParser& parser, TTrace& trace) {
  parser.WriteText(CorrectionStatusText(trace, trace.ScanRange()));
}

template <auto Field>
void WriteRealOfTrace(CScpiParser& parser, TTrace& trace) {
  parser.WriteReal(std::invoke(Field, trace.Settings()));
}

// The same scheme for switches; it is a separate template because the reply needs the boolean
// writer.
template <auto Field>
void WriteBoolOfTrace(CScpiParser& parser, TTrace& trace) {
  parser.WriteBool(std::invoke(Field, trace.Settings()));
}

// These headers exist in one form only, so they are set directly instead of through the twin
// helpers. The first suffix gives the channel and, where a trace is addressed, the second gives
// the trace; both are reduced by 1 to an index.
void RegisterParameterCommands(CommandHandlerTable& table) {
  // The lambdas in this function capture nothing, which lets them convert to the plain function
  // pointer the table stores. A capture would no longer compile.
  table.Set(Id::CalculateParameterCount, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    // Read ahead of the channel lookup, so a malformed count is reported before a wrong channel
    // number. The allowed range of the count is not checked in this handler.
    const int count = ReadInteger(p[0]);
    GetChannel(ChannelsOf(parser), CalculateChannelOf(s)).SetTraceCount(count);
  });
  table.Set(Id::CalculateParameterCountQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    parser.WriteInt(GetChannel(ChannelsOf(parser), CalculateChannelOf(s)).TraceCount());
  });
  table.Set(Id::CalculateParameterDefine, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    // Kept as a separate statement on purpose: inside the call below, the trace would be looked up
    // first and 201 or 202 would come before the parameter error.
    const std::string text = ReadCharData(p[0]);
    IndexedTrace(parser, s).SetMeasParameterText(text);
  });
  table.Set(Id::CalculateParameterDefineQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    parser.WriteText(IndexedTrace(parser, s).GetMeasParameterName());
  });
  // Makes the numbered trace the active one, which the SELected form of the twin headers then
  // works on. With suffixes 1 and 3 it selects index 2 on channel index 0. The two indices are
  // passed on rather than a trace, because it is the choice of the channel that changes.
  table.Set(Id::CalculateParameterSelect, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    SelectTrace(ChannelsOf(parser), CalculateChannelOf(s), CalculateSecondOf(s));
  });
  // The source port alone changes; the kind and the receive port stay.
  table.Set(Id::CalculateParameterSport, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const std::int32_t port = ReadInteger(p[0]);
    IndexedTrace(parser, s).SetMeasSourcePort(port);
  });
  table.Set(Id::CalculateParameterSportQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    // Source() counts from 0 and ports from 1, so a source of 0 is answered as port 1. The setter
    // above passes the port number on without subtracting.
    parser.WriteInt(IndexedTrace(parser, s).Source() + 1);
  });
}

// Settings whose value is a word are read back through a getter that returns its text; most plain
// numbers and switches are read straight from the settings of the trace. Setters go through the
// part that owns the value, so that part decides what it accepts.
void RegisterTraceSettings(CommandHandlerTable& table) {
  SetTwinSetting<ReadCharData, OnPart<PartScales, &TraceScales::SetFormatText>>(table, Id::CalculateSelectedFormat,
                                                                                Id::CalculateTraceFormat);
  SetTwinBody<WriteOfPart<PartScales, &TraceScales::GetFormatText, WriteTextReply>>(
      table, Id::CalculateSelectedFormatQuery, Id::CalculateTraceFormatQuery);
  SetTwinSetting<ReadCharData, OnPart<PartMemories, &TraceMemories::SetDataMathText>>(
      table, Id::CalculateSelectedMathFunction, Id::CalculateTraceMathFunction);
  SetTwinBody<WriteOfPart<PartMemories, &TraceMemories::GetDataMathText, WriteTextReply>>(
      table, Id::CalculateSelectedMathFunctionQuery, Id::CalculateTraceMathFunctionQuery);
  // Takes no parameter and sends no reply, so both forms are bound as a body and not as a setting.
  SetTwinBody<MemorizeAndShowTrace>(table, Id::CalculateSelectedMathMemorize, Id::CalculateTraceMathMemorize);

  SetTwinSetting<ReadReal, OnPart<PartResponse, &TraceResponse::SetSmoothAperture>>(
      table, Id::CalculateSelectedSmoothingAperture, Id::CalculateTraceSmoothingAperture);
  SetTwinBody<WriteRealOfTrace<&TraceSettings::SmoAperture>>(table, Id::CalculateSelectedSmoothingApertureQuery,
                                                             Id::CalculateTraceSmoothingApertureQuery);
  // For the TRACe form the trace is looked up first: trace 99 on a channel without it, sent with a
  // malformed value, gives 202, while the SELected form gives the parameter error. The aperture
  // above reads its number first in both forms.
  SetTwinSetting<ReadBool, OnPart<PartResponse, &TraceResponse::SetSmoothing>, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedSmoothingState, Id::CalculateTraceSmoothingState);
  SetTwinBody<WriteBoolOfTrace<&TraceSettings::Smoothing>>(table, Id::CalculateSelectedSmoothingStateQuery,
                                                           Id::CalculateTraceSmoothingStateQuery);

  SetTwinSetting<ReadCharData, OnPart<PartResponse, &TraceResponse::SetHoldTypeText>>(
      table, Id::CalculateSelectedHoldType, Id::CalculateTraceHoldType);
  SetTwinBody<WriteOfPart<PartResponse, &TraceResponse::GetHoldTypeText, WriteTextReply>>(
      table, Id::CalculateSelectedHoldTypeQuery, Id::CalculateTraceHoldTypeQuery);
  // Restarting the hold is separate from choosing its type and leaves that choice to the command
  // above.
  SetTwinBody<RestartHold>(table, Id::CalculateSelectedHoldClear, Id::CalculateTraceHoldClear);

  SetTwinSetting<ReadReal, OnPart<PartResponse, &TraceResponse::SetElectricalDelay>>(
      table, Id::CalculateSelectedCorrectionEdelayTime, Id::CalculateTraceCorrectionEdelayTime);
  SetTwinBody<WriteRealOfTrace<&TraceSettings::ElectricalDelay>>(table, Id::CalculateSelectedCorrectionEdelayTimeQuery,
                                                                 Id::CalculateTraceCorrectionEdelayTimeQuery);
  SetTwinSetting<ReadReal, OnPart<PartResponse, &TraceResponse::SetElectricalDistance>>(
      table, Id::CalculateSelectedCorrectionEdelayDistance, Id::CalculateTraceCorrectionEdelayDistance);
  // The delay is read as a stored field, but the distance is asked of the response part, so the
  // query follows whatever GetElectricalDistance returns and not a field of the settings.
  SetTwinBody<[](CScpiParser& parser, TTrace& trace) { parser.WriteReal(trace.Response().GetElectricalDistance()); }>(
      table, Id::CalculateSelectedCorrectionEdelayDistanceQuery, Id::CalculateTraceCorrectionEdelayDistanceQuery);
  // The units arrive as a string parameter, not as character data like the media below; swapping
  // the reader would change which spelling of the command is accepted.
  SetTwinSetting<ReadString, OnPart<PartResponse, &TraceResponse::SetEDDistUnitsText>>(
      table, Id::CalculateSelectedCorrectionEdelayDistanceUnits, Id::CalculateTraceCorrectionEdelayDistanceUnits);
  SetTwinBody<WriteOfPart<PartResponse, &TraceResponse::GetEDDistUnitsText, WriteTextReply>>(
      table, Id::CalculateSelectedCorrectionEdelayDistanceUnitsQuery,
      Id::CalculateTraceCorrectionEdelayDistanceUnitsQuery);
  SetTwinSetting<ReadCharData, OnPart<PartResponse, &TraceResponse::SetEDMediaText>>(
      table, Id::CalculateSelectedCorrectionEdelayMedia, Id::CalculateTraceCorrectionEdelayMedia);
  SetTwinBody<WriteOfPart<PartResponse, &TraceResponse::GetEDMediaText, WriteTextReply>>(
      table, Id::CalculateSelectedCorrectionEdelayMediaQuery, Id::CalculateTraceCorrectionEdelayMediaQuery);
  SetTwinSetting<ReadReal, OnPart<PartResponse, &TraceResponse::SetVelocityFactor>>(
      table, Id::CalculateSelectedCorrectionEdelayRvelocity, Id::CalculateTraceCorrectionEdelayRvelocity);
  SetTwinBody<WriteRealOfTrace<&TraceSettings::EDVelocityFactor>>(
      table, Id::CalculateSelectedCorrectionEdelayRvelocityQuery, Id::CalculateTraceCorrectionEdelayRvelocityQuery);
  SetTwinSetting<ReadReal, OnPart<PartResponse, &TraceResponse::SetEDCutoff>>(
      table, Id::CalculateSelectedCorrectionEdelayWavegiudeCutoff, Id::CalculateTraceCorrectionEdelayWavegiudeCutoff);
  SetTwinBody<WriteRealOfTrace<&TraceSettings::EDCutoff>>(table, Id::CalculateSelectedCorrectionEdelayWavegiudeCutoffQuery,
                                                          Id::CalculateTraceCorrectionEdelayWavegiudeCutoffQuery);
  SetTwinSetting<ReadReal, OnPart<PartResponse, &TraceResponse::SetPhaseOffset>>(
      table, Id::CalculateSelectedCorrectionOffsetPhase, Id::CalculateTraceCorrectionOffsetPhase);
  SetTwinBody<WriteRealOfTrace<&TraceSettings::PhaseOffset>>(table, Id::CalculateSelectedCorrectionOffsetPhaseQuery,
                                                             Id::CalculateTraceCorrectionOffsetPhaseQuery);
  // Only a query is bound, as the indicator reports a state and cannot be set.
  SetTwinBody<WriteCorrectionStatus>(table, Id::CalculateSelectedCorrectionStatusQuery,
                                     Id::CalculateTraceCorrectionStatusQuery);

  SetTwinSetting<ReadCharData, OnPart<PartResponse, &TraceResponse::SetConvFunctionText>>(
      table, Id::CalculateSelectedConversionFunction, Id::CalculateTraceConversionFunction);
  SetTwinBody<WriteOfPart<PartResponse, &TraceResponse::GetConvFunctionText, WriteTextReply>>(
      table, Id::CalculateSelectedConversionFunctionQuery, Id::CalculateTraceConversionFunctionQuery);
  // The conversion function and its switch are separate commands, and they differ in their checks:
  // the switch looks up a numbered trace before reading its value, the function reads first.
  SetTwinSetting<ReadBool, OnPart<PartResponse, &TraceResponse::SetConversion>, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedConversionState, Id::CalculateTraceConversionState);
  SetTwinBody<WriteBoolOfTrace<&TraceSettings::Conversion>>(table, Id::CalculateSelectedConversionStateQuery,
                                                            Id::CalculateTraceConversionStateQuery);
}

void RegisterTraceData(CommandHandlerTable& table) {
  // SetFormattedData is a member of the trace itself, so it is bound directly. The memory setters
  // belong to a part of the trace and need OnPart to reach it.
  SetTwinSetting<ReadRealList, &TTrace::SetFormattedData>(table, Id::CalculateSelectedDataFdata, Id::CalculateTraceDataFdata);
  SetTwinBody<WriteFormattedData>(table, Id::CalculateSelectedDataFdataQuery, Id::CalculateTraceDataFdataQuery);
  SetTwinSetting<ReadRealList, OnPart<PartMemories, &TraceMemories::SetFormattedMemory>>(
      table, Id::CalculateSelectedDataFmemory, Id::CalculateTraceDataFmemory);
  SetTwinBody<WriteFormattedMemory>(table, Id::CalculateSelectedDataFmemoryQuery, Id::CalculateTraceDataFmemoryQuery);
  // Complex data also arrives as a flat list of reals. The handler passes the list on as read, so
  // how its numbers form complex values, and whether their count fits the trace, is a matter for
  // SetTraceMeasuredData.
  SetTwinSetting<ReadRealList, SetTraceMeasuredData>(table, Id::CalculateSelectedDataSdata, Id::CalculateTraceDataSdata);
  SetTwinBody<WriteMeasuredData>(table, Id::CalculateSelectedDataSdataQuery, Id::CalculateTraceDataSdataQuery);
  SetTwinSetting<ReadRealList, OnPart<PartMemories, &TraceMemories::SetDataMemory>>(
      table, Id::CalculateSelectedDataSmemory, Id::CalculateTraceDataSmemory);
  SetTwinBody<WriteDataMemory>(table, Id::CalculateSelectedDataSmemoryQuery, Id::CalculateTraceDataSmemoryQuery);
  // The stimulus values can be read but not written, so there is no setting beside this query.
  SetTwinBody<WriteStimulus>(table, Id::CalculateSelectedDataXaxisQuery, Id::CalculateTraceDataXaxisQuery);
}

}  // namespace

// The three groups fill different ids, so their order among themselves does not matter; the family
// is opened ahead of them.
void RegisterCalculateCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Calculate);
  RegisterParameterCommands(table);
  RegisterTraceSettings(table);
  RegisterTraceData(table);
}

}  // namespace orbel
