// CALCulate limit tests: a trace's limit-line and ripple-limit tables as lists, their test
// switches, display settings and offsets, and the results of the last tests, each in both
// addressing forms.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scpi/commands/calculate_targets.h"
#include "scpi/commands/command_handlers.h"

namespace orbel {

// Named after the file: the unity batches join the files of the folder.
namespace limit_commands {

using Id = CommandId;

// The stimuli of the failed points of the last test, each once (403 when none failed).
void WriteFailedStimuli(CScpiParser& parser, TTrace& trace) { parser.WriteRealBlock(trace.Limits().FailedLimitStimuli()); }

// This is the point count kept by the limit line, while the failed stimuli come from TraceLimits
// with repeats removed. The two numbers need not agree, so do not derive one from the other.
void WriteFailedCount(CScpiParser& parser, TTrace& trace) {
  parser.WriteInt(static_cast<std::int32_t>(trace.Limits().GetLimitLine().FailedPointCount()));
}

void WriteLimitReport(CScpiParser& parser, TTrace& trace) { parser.WriteRealBlock(trace.Limits().LimitReport()); }

// Takes the parser only to fit the shape SetTwinBody calls. Nothing is written, because this is an
// action and not a query.
void SetLimitOffsetFromMarker(CScpiParser&, TTrace& trace) { trace.Limits().SetLimitOffsetFromMarker(); }

// The band number is passed on as the client sent it, with no shift to zero-based. The query
// returns ShowBandNumber without a shift too, so both sides must change together.
void SetShowBand(TTrace& trace, std::int32_t n) { trace.Limits().GetRippleLimit().SetShowBandNumber(n); }

// Each call registers one behaviour under two ids, first the selected-trace form and then the
// TRACe# form. Swapping the two ids compiles but resolves the wrong trace.
void RegisterLimitLine(CommandHandlerTable& table) {
  // IndexedTraceFirst affects the TRACe# form: the trace is resolved before the parameter is read,
  // so a missing trace is reported ahead of a bad value.
  SetTwinSetting<ReadBool, OnPart<PartLimits, &TraceLimits::SetLimitTest>, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedLimitState, Id::CalculateTraceLimitState);
  // The switch is set through TraceLimits but read back from TraceSettings, so the setter has to
  // keep that field up to date for the query to be right.
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::LimitTest, kWriteBool>>(table, Id::CalculateSelectedLimitStateQuery,
                                                                     Id::CalculateTraceLimitStateQuery);
  // The whole table arrives as one list of reals and goes to the limit line in one call. The
  // binding does not look at its length or contents.
  SetTwinSetting<ReadRealList, OnPart<PartLimitLine, &TLimitLine::SetRemoteList>>(table, Id::CalculateSelectedLimitData,
                                                                       Id::CalculateTraceLimitData);
  SetTwinBody<WriteOfPart<PartLimitLine, &TLimitLine::GetRemoteList, kWriteRealBlock>>(table, Id::CalculateSelectedLimitDataQuery,
                                                                   Id::CalculateTraceLimitDataQuery);
  // Showing the lines and testing against them are separate switches, held by different objects.
  SetTwinSetting<ReadBool, OnPart<PartLimitLine, &TLimitLine::SetShowLimit>, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedLimitDisplayState, Id::CalculateTraceLimitDisplayState);
  SetTwinBody<WriteOfPart<PartLimitLine, &TLimitLine::ShowLimit, kWriteBool>>(table, Id::CalculateSelectedLimitDisplayStateQuery,
                                                              Id::CalculateTraceLimitDisplayStateQuery);
  // Reads the stored verdict through Failed, with no parameter and no separate request for a new
  // test in this binding.
  SetTwinBody<WriteOfPart<PartLimitLine, &TLimitLine::Failed, kWriteBool>>(table, Id::CalculateSelectedLimitFailQuery,
                                                           Id::CalculateTraceLimitFailQuery);
  SetTwinSetting<ReadPowerLevel, OnPart<PartLimitLine, &TLimitLine::SetResponseOffset>>(
      table, Id::CalculateSelectedLimitOffsetAmplitude, Id::CalculateTraceLimitOffsetAmplitude);
  SetTwinBody<WriteOfPart<PartLimitLine, &TLimitLine::ResponseOffset, kWriteReal>>(
      table, Id::CalculateSelectedLimitOffsetAmplitudeQuery, Id::CalculateTraceLimitOffsetAmplitudeQuery);
  // The stimulus offset goes through the same reader as the response offset, so both accept the
  // same notation.
  SetTwinSetting<ReadPowerLevel, OnPart<PartLimitLine, &TLimitLine::SetStimulusOffset>>(
      table, Id::CalculateSelectedLimitOffsetStimulus, Id::CalculateTraceLimitOffsetStimulus);
  SetTwinBody<WriteOfPart<PartLimitLine, &TLimitLine::StimulusOffset, kWriteReal>>(
      table, Id::CalculateSelectedLimitOffsetStimulusQuery, Id::CalculateTraceLimitOffsetStimulusQuery);
  // Registered as a body because it takes no parameter: the offset is worked out from the marker
  // inside TraceLimits.
  SetTwinBody<SetLimitOffsetFromMarker>(table, Id::CalculateSelectedLimitOffsetMarker, Id::CalculateTraceLimitOffsetMarker);
  SetTwinBody<WriteFailedStimuli>(table, Id::CalculateSelectedLimitReportDataQuery, Id::CalculateTraceLimitReportDataQuery);
  SetTwinBody<WriteFailedCount>(table, Id::CalculateSelectedLimitReportPointsQuery,
                                Id::CalculateTraceLimitReportPointsQuery);
  SetTwinBody<WriteLimitReport>(table, Id::CalculateSelectedLimitReportAllQuery, Id::CalculateTraceLimitReportAllQuery);
}

// Parallels the limit-line registrations, with PartRippleLimit in place of PartLimitLine. The
// differences are the band selection and the text-valued display setting.
void RegisterRippleLimit(CommandHandlerTable& table) {
  SetTwinSetting<ReadBool, OnPart<PartLimits, &TraceLimits::SetRippleLimitTest>, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedRlimitState, Id::CalculateTraceRlimitState);
  // As with the limit line, the test switch is read from TraceSettings, although TraceLimits sets
  // it.
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::RippleLimitTest, kWriteBool>>(
      table, Id::CalculateSelectedRlimitStateQuery, Id::CalculateTraceRlimitStateQuery);
  SetTwinSetting<ReadRealList, OnPart<PartRippleLimit, &TRippleLimit::SetRemoteList>>(table, Id::CalculateSelectedRlimitData,
                                                                           Id::CalculateTraceRlimitData);
  SetTwinBody<WriteOfPart<PartRippleLimit, &TRippleLimit::GetRemoteList, kWriteRealBlock>>(table, Id::CalculateSelectedRlimitDataQuery,
                                                                       Id::CalculateTraceRlimitDataQuery);
  SetTwinSetting<ReadBool, OnPart<PartRippleLimit, &TRippleLimit::SetShowLimit>, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedRlimitDisplayLine, Id::CalculateTraceRlimitDisplayLine);
  SetTwinBody<WriteOfPart<PartRippleLimit, &TRippleLimit::RLimShow, kWriteBool>>(table, Id::CalculateSelectedRlimitDisplayLineQuery,
                                                                 Id::CalculateTraceRlimitDisplayLineQuery);
  SetTwinSetting<ReadInteger, SetShowBand, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedRlimitDisplaySelect, Id::CalculateTraceRlimitDisplaySelect);
  // The value sits two steps below the trace, and a captureless lambda as the template argument
  // saves a named function used once.
  SetTwinBody<[](CScpiParser& parser, TTrace& trace) {
    parser.WriteInt(trace.Limits().GetRippleLimit().ShowBandNumber());
  }>(table, Id::CalculateSelectedRlimitDisplaySelectQuery, Id::CalculateTraceRlimitDisplaySelectQuery);
  // The display value is a choice given by name, so setter and getter both work with text and the
  // ripple limit does the matching.
  SetTwinSetting<ReadCharData, OnPart<PartRippleLimit, &TRippleLimit::SetShowValueText>>(
      table, Id::CalculateSelectedRlimitDisplayValue, Id::CalculateTraceRlimitDisplayValue);
  SetTwinBody<WriteOfPart<PartRippleLimit, &TRippleLimit::GetShowValueText, WriteTextReply>>(
      table, Id::CalculateSelectedRlimitDisplayValueQuery, Id::CalculateTraceRlimitDisplayValueQuery);
  SetTwinBody<WriteOfPart<PartRippleLimit, &TRippleLimit::Failed, kWriteBool>>(table, Id::CalculateSelectedRlimitFailQuery,
                                                               Id::CalculateTraceRlimitFailQuery);
  // The ripple report is built by TRippleLimit itself, unlike the limit-line reports, which come
  // from TraceLimits.
  SetTwinBody<WriteOfPart<PartRippleLimit, &TRippleLimit::GetRemoteReport, kWriteRealBlock>>(
      table, Id::CalculateSelectedRlimitReportDataQuery, Id::CalculateTraceRlimitReportDataQuery);
}

}  // namespace limit_commands

// The family is opened first, then both tables are filled. They share no command id, so either may
// come first.
void RegisterLimitCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Limit);
  limit_commands::RegisterLimitLine(table);
  limit_commands::RegisterRippleLimit(table);
}

}  // namespace orbel
