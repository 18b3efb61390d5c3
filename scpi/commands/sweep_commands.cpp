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
void SetFrequency(CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
  const double v = ReadPowerLevel(p[0]);
  (ScanRangeOf(s).*Setter)(v, false);
}

std::vector<double> FrequencyList(const TScanRange& range) {
  std::vector<double> out(static_cast<std::size_t>(range.Count()));
  for (int i = 0; i < range.Count(); ++i) out[static_cast<std::size_t>(i)] = range.Point(i)->Stimulus;
  return out;
}

// The voltmeter inputs' ranges: 0 is the 1 V range, 1 the 10 V range.
constexpr double kVoltRangeLow = 1.0, kVoltRangeHigh = 10.0;

void RegisterPlan(CommandHandlerTable& table) {
  table.Set(CommandId::SenseSweepType, SetRangeText<&Range::SetSweepTypeText>);
  table.Set(CommandId::SenseSweepTypeQuery, WriteRangeText<&Range::GetSweepTypeText>);
  table.Set(CommandId::SenseSweepPoints, SetRangeInteger<&Range::SetPoints>);
  table.Set(CommandId::SenseSweepPointsQuery, WriteRangeInt<&Range::Points>);
  table.Set(CommandId::SenseFrequencyStart, SetFrequency<&TStimulusRange::SetStartFrequency>);
  table.Set(CommandId::SenseFrequencyStartQuery, WriteRangeReal<&Range::FrequencyStart>);
  table.Set(CommandId::SenseFrequencyStop, SetFrequency<&TStimulusRange::SetStopFrequency>);
  table.Set(CommandId::SenseFrequencyStopQuery, WriteRangeReal<&Range::FrequencyStop>);
  table.Set(CommandId::SenseFrequencyCenter, SetRangeLevel<&Range::SetCenterFrequency>);
  table.Set(CommandId::SenseFrequencyCenterQuery, WriteRangeReal<&Range::GetCenterFrequency>);
  table.Set(CommandId::SenseFrequencySpan, SetRangeLevel<&Range::SetSpanFrequency>);
  table.Set(CommandId::SenseFrequencySpanQuery, WriteRangeReal<&Range::GetSpanFrequency>);
  table.Set(CommandId::SenseFrequencyCw, SetRangeLevel<&Range::SetFixedFrequency>);
  table.Set(CommandId::SenseFrequencyCwQuery, WriteRangeReal<&Range::FixedFrequency>);
  table.Set(CommandId::SenseFrequencyFixed, SetRangeLevel<&Range::SetFixedFrequency>);
  table.Set(CommandId::SenseFrequencyFixedQuery, WriteRangeReal<&Range::FixedFrequency>);
  table.Set(CommandId::SenseBandwidthResolution, SetRangeLevel<&Range::SetIFBW>);
  table.Set(CommandId::SenseBandwidthResolutionQuery, WriteRangeReal<&Range::IFBW>);
  table.Set(CommandId::SenseBwidthResolution, SetRangeLevel<&Range::SetIFBW>);
  table.Set(CommandId::SenseBwidthResolutionQuery, WriteRangeReal<&Range::IFBW>);
  table.Set(CommandId::SenseSweepPointTime, SetRangeLevel<&Range::SetPointDelay>);
  table.Set(CommandId::SenseSweepPointTimeQuery, WriteRangeReal<&Range::Delay>);
  table.Set(CommandId::SenseSweepCwTime, SetRangeLevel<&Range::SetSweepTime>);
  table.Set(CommandId::SenseSweepCwTimeQuery, WriteRangeReal<&Range::GetSweepTime>);
  table.Set(CommandId::SenseSweepReverseState, SetRangeBool<&Range::SetReverseSweep>);
  table.Set(CommandId::SenseSweepReverseStateQuery, WriteRangeBool<&Range::ReverseSweep>);
  table.Set(CommandId::SenseAverageState, SetRangeBool<&Range::SetAveragingEnabled>);
  table.Set(CommandId::SenseAverageStateQuery, WriteRangeBool<&Range::AveragingEnabled>);
  table.Set(CommandId::SenseAverageCount, SetRangeInteger<&Range::SetAveragingFactor>);
  table.Set(CommandId::SenseAverageCountQuery, WriteRangeInt<&Range::AveragingFactor>);
  table.Set(CommandId::SenseAverageClear, [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes& s) {
    ScanRangeOf(s).RestartAveraging();
  });
  table.Set(CommandId::SenseSegmentData, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
    const std::vector<double> list = ReadRealList(p[0]);
    ScanRangeOf(s).SetSegmentDataList(list);
  });
  table.Set(CommandId::SenseSegmentDataQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    parser.WriteRealBlock(GetSegmentDataList(ScanRangeOf(s)));
  });
}

void RegisterData(CommandHandlerTable& table) {
  table.Set(CommandId::SenseFrequencyDataQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    parser.WriteRealBlock(FrequencyList(ScanRangeOf(s)));
  });
  // The name is parsed before the channel is looked up.
  table.Set(CommandId::SenseDataRawdataQuery, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const ReceiverName name = ParseReceiverName(ReadString(p[0]));
    parser.WriteRealBlock(RawReceiverData(ScanRangeOf(s), name));
  });
  table.Set(CommandId::SenseDataCorrdataQuery, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const ReceiverName name = ParseReceiverName(ReadString(p[0]));
    parser.WriteRealBlock(CorrectedReceiverData(ScanRangeOf(s), name));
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
  table.Set(CommandId::SenseVoltageDcRangeUpper, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
    const double volts = ReadReal(p[0]);
    ScanRangeOf(s).SetVoltRange(SecondIndexOf(s), volts <= kVoltRangeLow ? 0 : 1);
  });
  table.Set(CommandId::SenseVoltageDcRangeUpperQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    parser.WriteReal(ScanRangeOf(s).GetVoltRange(SecondIndexOf(s)) == 0 ? kVoltRangeLow : kVoltRangeHigh);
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
