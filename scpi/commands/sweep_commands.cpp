// The SENSe commands of a channel's sweep plan and measured data: sweep type, points,
// frequencies, IF bandwidth, point delay, CW time, reverse sweep, averaging, the segment table
// as one list, the frequency list, the raw and corrected receiver data by wave name, the
// reference oscillator and the voltmeter ranges.
#include <vector>

#include "model/channel/receiver_data.h"
#include "model/plan/segment_data_list.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/handler_bindings.h"
#include "scpi/commands/scan_range_bindings.h"
#include "scpi/commands/session_engine.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

namespace {

using Range = TScanRange;

// The frequency setters take an extra switch for callers that place values unclamped.
template <void (TStimulusRange::*Setter)(double, bool)>
void SetFrequency(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const double v = ReadPowerLevel(p[0]);
  (ScanRangeOf(parser, s).Plan().*Setter)(v, false);
}

// The voltmeter inputs' ranges: 0 is the 1 V range, 1 the 10 V range.
constexpr double kVoltRangeLow = 1.0, kVoltRangeHigh = 10.0;

void RegisterPlan(CommandHandlerTable& table) {
  table.Set(CommandId::SenseSweepType, SetRangeText<&TStimulusRange::SetSweepTypeText>);
  table.Set(CommandId::SenseSweepTypeQuery, WriteRangeText<&TStimulusRange::GetSweepTypeText>);
  table.Set(CommandId::SenseSweepPoints, SetRangeInteger<&TStimulusRange::SetPoints>);
  table.Set(CommandId::SenseSweepPointsQuery, WriteRangeInt<&TStimulusRange::Points>);
  table.Set(CommandId::SenseFrequencyStart, SetFrequency<&TStimulusRange::SetStartFrequency>);
  table.Set(CommandId::SenseFrequencyStartQuery, WriteRangeReal<&TStimulusRange::FrequencyStart>);
  table.Set(CommandId::SenseFrequencyStop, SetFrequency<&TStimulusRange::SetStopFrequency>);
  table.Set(CommandId::SenseFrequencyStopQuery, WriteRangeReal<&TStimulusRange::FrequencyStop>);
  table.Set(CommandId::SenseFrequencyCenter, SetRangeLevel<&TStimulusRange::SetCenterFrequency>);
  table.Set(CommandId::SenseFrequencyCenterQuery, WriteRangeReal<&TStimulusRange::GetCenterFrequency>);
  table.Set(CommandId::SenseFrequencySpan, SetRangeLevel<&TStimulusRange::SetSpanFrequency>);
  table.Set(CommandId::SenseFrequencySpanQuery, WriteRangeReal<&TStimulusRange::GetSpanFrequency>);
  table.Set(CommandId::SenseFrequencyCw, SetRangeLevel<&TStimulusRange::SetFixedFrequency>);
  table.Set(CommandId::SenseFrequencyCwQuery, WriteRangeReal<&TStimulusRange::FixedFrequency>);
  table.Set(CommandId::SenseFrequencyFixed, SetRangeLevel<&TStimulusRange::SetFixedFrequency>);
  table.Set(CommandId::SenseFrequencyFixedQuery, WriteRangeReal<&TStimulusRange::FixedFrequency>);
  table.Set(CommandId::SenseBandwidthResolution, SetRangeLevel<&TStimulusRange::SetIFBW>);
  table.Set(CommandId::SenseBandwidthResolutionQuery, WriteRangeReal<&TStimulusRange::IFBW>);
  table.Set(CommandId::SenseBwidthResolution, SetRangeLevel<&TStimulusRange::SetIFBW>);
  table.Set(CommandId::SenseBwidthResolutionQuery, WriteRangeReal<&TStimulusRange::IFBW>);
  table.Set(CommandId::SenseSweepPointTime, SetRangeLevel<&TStimulusRange::SetPointDelay>);
  table.Set(CommandId::SenseSweepPointTimeQuery, WriteRangeReal<&TStimulusRange::Delay>);
  table.Set(CommandId::SenseSweepCwTime, SetRangeLevel<&TStimulusRange::SetSweepTime>);
  table.Set(CommandId::SenseSweepCwTimeQuery, WriteRangeReal<&TStimulusRange::GetSweepTime>);
  table.Set(CommandId::SenseSweepReverseState, SetRangeBool<&TRawScanRange::SetReverseSweep>);
  table.Set(CommandId::SenseSweepReverseStateQuery, WriteRangeBool<&TRawScanRange::ReverseSweep>);
  table.Set(CommandId::SenseAverageState, SetRangeBool<&TRawScanRange::SetAveragingEnabled>);
  table.Set(CommandId::SenseAverageStateQuery, WriteRangeBool<&TRawScanRange::AveragingEnabled>);
  table.Set(CommandId::SenseAverageCount, SetRangeInteger<&TRawScanRange::SetAveragingFactor>);
  table.Set(CommandId::SenseAverageCountQuery, WriteRangeInt<&TRawScanRange::AveragingFactor>);
  table.Set(CommandId::SenseAverageClear, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    ScanRangeOf(parser, s).Raw().RestartAveraging();
  });
  table.Set(CommandId::SenseSegmentData, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const std::vector<double> list = ReadRealList(p[0]);
    ScanRangeOf(parser, s).Plan().SetSegmentDataList(list);
  });
  table.Set(CommandId::SenseSegmentDataQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    parser.WriteRealBlock(GetSegmentDataList(ScanRangeOf(parser, s).Plan()));
  });
}

void RegisterData(CommandHandlerTable& table) {
  table.Set(CommandId::SenseFrequencyDataQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    parser.WriteRealBlock(FrequencyList(ScanRangeOf(parser, s).Plan()));
  });
  // The name is parsed before the channel is looked up.
  table.Set(CommandId::SenseDataRawdataQuery, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const ReceiverName name = ParseReceiverName(ReadString(p[0]));
    parser.WriteRealBlock(RawReceiverData(ScanRangeOf(parser, s), name));
  });
  table.Set(CommandId::SenseDataCorrdataQuery, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const ReceiverName name = ParseReceiverName(ReadString(p[0]));
    parser.WriteRealBlock(CorrectedReceiverData(ScanRangeOf(parser, s), name));
  });
}

// The reference oscillator belongs to the engine: the channel number is not used.
void RegisterEngineAndInputs(CommandHandlerTable& table) {
  table.Set(CommandId::SenseRoscillatorSource, SetByText<SessionEngine, &TScanner::SetReferenceSourceStr>);
  table.Set(CommandId::SenseRoscillatorSourceQuery, WriteTextOf<SessionEngine, &TScanner::GetReferenceSourceStr>);
  table.Set(CommandId::SenseRoscillatorExternalRoute, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    SessionEngine(parser).SetExtRefRouteStr(ReadString(p[0]));
  });
  table.Set(CommandId::SenseRoscillatorExternalRouteQuery, WriteTextOf<SessionEngine, &TScanner::GetExtRefRouteStr>);
  table.Set(CommandId::SenseVoltageDcRangeUpper, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const double volts = ReadReal(p[0]);
    ScanRangeOf(parser, s).Raw().SetVoltRange(SecondIndexOf(s), volts <= kVoltRangeLow ? 0 : 1);
  });
  table.Set(CommandId::SenseVoltageDcRangeUpperQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    parser.WriteReal(ScanRangeOf(parser, s).Raw().GetVoltRange(SecondIndexOf(s)) == 0 ? kVoltRangeLow : kVoltRangeHigh);
  });
}

}  // namespace

void RegisterSweepCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Sweep);
  RegisterPlan(table);
  RegisterData(table);
  RegisterEngineAndInputs(table);
}

}  // namespace orbel
