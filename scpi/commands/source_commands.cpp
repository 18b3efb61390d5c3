// The SOURce and OUTPut commands: port powers and their coupling, the power sweep, the power
// slope, the source power correction tables of the ports, the loss tables of the power
// calibration, the RF output and the auxiliary-source headers kept for compatibility.
#include <algorithm>
#include <memory>
#include <vector>

#include "calkit/data/cal_data_parts.h"
#include "calkit/power_meter_cal.h"
#include "foundation/errors.h"
#include "instrument/session_operations.h"
#include "model/channel/channel_accessors.h"
#include "model/stages/correction_tables.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/handler_bindings.h"
#include "scpi/commands/scan_range_bindings.h"
#include "scpi/commands/session_engine.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

namespace {

using Range = TScanRange;

int PortOf(const HeaderSuffixes& s) { return SecondIndexOf(s); }

// The loss tables of the power calibration take any port number, held at port 1 or 2; the
// channel's power calibration port is left alone.
TLossCompen& LossTableOf(const CScpiParser& parser, const HeaderSuffixes& s) {
  TCalData& cal = GetTCalData(ChannelOf(parser, s));
  return cal.LossTable(std::clamp(PortOf(s), 0, 1));
}

void RegisterPowers(CommandHandlerTable& table) {
  table.Set(CommandId::SourcePowerLevelImmediateAmplitude, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const double dbm = ReadPowerLevel(p[0]);
    ScanRangeOf(parser, s).Plan().SetPortPower(0, dbm);
  });
  table.Set(CommandId::SourcePowerLevelImmediateAmplitudeQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteReal(ScanRangeOf(parser, s).Plan().GetPortPower(0));
            });
  table.Set(CommandId::SourcePowerPortLevelImmediateAmplitude,
            [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
              const double dbm = ReadPowerLevel(p[0]);
              ScanRangeOf(parser, s).Plan().SetPortPower(PortOf(s), dbm);
            });
  table.Set(CommandId::SourcePowerPortLevelImmediateAmplitudeQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteReal(ScanRangeOf(parser, s).Plan().GetPortPower(PortOf(s)));
            });
  // The coupling is the channel's; the port number is not used.
  table.Set(CommandId::SourcePowerPortCouple, SetRangeBool<&TStimulusRange::SetPortCouple>);
  table.Set(CommandId::SourcePowerPortCoupleQuery, WriteRangeBool<&TStimulusRange::PortCouple>);
  table.Set(CommandId::SourcePowerStart, SetRangeLevel<&TStimulusRange::SetPowerStart>);
  table.Set(CommandId::SourcePowerStartQuery, WriteRangeReal<&TStimulusRange::PowerStart>);
  table.Set(CommandId::SourcePowerStop, SetRangeLevel<&TStimulusRange::SetPowerStop>);
  table.Set(CommandId::SourcePowerStopQuery, WriteRangeReal<&TStimulusRange::PowerStop>);
  table.Set(CommandId::SourcePowerCenter, SetRangeLevel<&TStimulusRange::SetPowerCenter>);
  table.Set(CommandId::SourcePowerCenterQuery, WriteRangeReal<&TStimulusRange::GetPowerCenter>);
  table.Set(CommandId::SourcePowerSpan, SetRangeLevel<&TStimulusRange::SetPowerSpan>);
  table.Set(CommandId::SourcePowerSpanQuery, WriteRangeReal<&TStimulusRange::GetPowerSpan>);
  table.Set(CommandId::SourcePowerLevelSlopeData, SetRangeLevel<&TStimulusRange::SetPowerSlope>);
  table.Set(CommandId::SourcePowerLevelSlopeDataQuery, WriteRangeReal<&TStimulusRange::PowerSlope>);
  table.Set(CommandId::SourcePowerLevelSlopeState, SetRangeBool<&TStimulusRange::SetPowerSlopeEnable>);
  table.Set(CommandId::SourcePowerLevelSlopeStateQuery, WriteRangeBool<&TStimulusRange::PowerSlopeEnable>);
}

void RegisterPowerCorrection(CommandHandlerTable& table) {
  table.Set(CommandId::SourcePowerPortCorrectionState, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const bool on = ReadBool(p[0]);
    ScanRangeOf(parser, s).SetPowerCorrEnabled(PortOf(s), on);
  });
  table.Set(CommandId::SourcePowerPortCorrectionStateQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteBool(ScanRangeOf(parser, s).GetPowerCorrEnabled(PortOf(s)));
            });
  // One correction per sweep point, keyed by the points' stimulus frequencies.
  table.Set(CommandId::SourcePowerPortCorrectionData, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const std::vector<double> corrections = ReadRealList(p[0]);
    TScanRange& range = ScanRangeOf(parser, s);
    if (static_cast<int>(corrections.size()) != range.Plan().GetPointCount() || range.Plan().Count() != range.Plan().GetPointCount())
      throw ExecutionError();
    const int port = PortOf(s);
    range.Corrections().GetPowerCorrRange(port);  // the port check
    range.Corrections().SetPowerCorrRange(port, std::make_unique<TPowerCorrRange>(FrequencyList(range.Plan()), corrections));
  });
  // A table that cannot be used answers nothing, which the writer reports as 403.
  table.Set(CommandId::SourcePowerPortCorrectionDataQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              const TPowerCorrRange* installed = ScanRangeOf(parser, s).Corrections().GetPowerCorrRange(PortOf(s));
              std::vector<double> values;
              if (installed && installed->IsUsable()) {
                values.reserve(installed->Points.size());
                for (const TPowerCorrPoint& point : installed->Points) values.push_back(point.Correction);
              }
              parser.WriteRealBlock(values);
            });
  table.Set(CommandId::SourcePowerPortCorrectionInterpolationStatusQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteString(ScanRangeOf(parser, s).Corrections().GetPowerCorrStatusText(PortOf(s)));
            });
}

void RegisterLossTables(CommandHandlerTable& table) {
  table.Set(CommandId::SourcePowerPortCorrectionCollectTableLossState,
            [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
              const bool on = ReadBool(p[0]);
              LossTableOf(parser, s).SetEnabled(on);
            });
  table.Set(CommandId::SourcePowerPortCorrectionCollectTableLossStateQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteBool(LossTableOf(parser, s).Enabled);
            });
  table.Set(CommandId::SourcePowerPortCorrectionCollectTableLossData,
            [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
              const std::vector<double> list = ReadRealList(p[0]);
              LossTableOf(parser, s).SetDataList(list);
            });
  table.Set(CommandId::SourcePowerPortCorrectionCollectTableLossDataQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteRealBlock(LossTableOf(parser, s).GetDataList());
            });
}

// The source power calibration of the port with the power meter: the connection parks while
// the measurement runs from the loop.
void RegisterPowerCalCollection(CommandHandlerTable& table) {
  table.Set(CommandId::SourcePowerPortCorrectionCollectAcquire,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              auto run = StartSourcePowerCal(SessionChannels(parser.Context()), ChannelIndexOf(s), PortOf(s));
              parser.WaitWhile([run] { return !run->done; },
                               [run, &parser] {
                                 if (!parser.Aborted()) FinishPowerMeterRun(*run);
                               });
            });
}

// Accepted for compatibility: the settings neither read their parameter nor look the channel
// up; the queries answer fixed values.
void RegisterAuxiliarySource(CommandHandlerTable& table) {
  constexpr CommandHandler kIgnored = [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes&) {};
  constexpr CommandHandler kZero = [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteReal(0);
  };
  constexpr CommandHandler kOne = [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteInt(1);
  };
  table.Set(CommandId::SourceAuxiliaryState, kIgnored);
  table.Set(CommandId::SourceAuxiliaryStateQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteBool(false);
  });
  table.Set(CommandId::SourceAuxiliaryPort, kIgnored);
  table.Set(CommandId::SourceAuxiliaryPortQuery, kOne);
  table.Set(CommandId::SourceAuxiliaryFrequencyDivisor, kIgnored);
  table.Set(CommandId::SourceAuxiliaryFrequencyDivisorQuery, kOne);
  for (const auto& [setting, query] : {std::pair{CommandId::SourceAuxiliaryFrequencyMultiplier,
                                                CommandId::SourceAuxiliaryFrequencyMultiplierQuery},
                                      std::pair{CommandId::SourceAuxiliaryFrequencyOffset,
                                                CommandId::SourceAuxiliaryFrequencyOffsetQuery},
                                      std::pair{CommandId::SourceAuxiliaryFrequencyStart,
                                                CommandId::SourceAuxiliaryFrequencyStartQuery},
                                      std::pair{CommandId::SourceAuxiliaryFrequencyStop,
                                                CommandId::SourceAuxiliaryFrequencyStopQuery},
                                      std::pair{CommandId::SourceAuxiliaryPowerAmplitude,
                                                CommandId::SourceAuxiliaryPowerAmplitudeQuery}}) {
    table.Set(setting, kIgnored);
    table.Set(query, kZero);
  }
}

}  // namespace

void RegisterSourceCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Source);
  RegisterPowers(table);
  RegisterPowerCorrection(table);
  RegisterLossTables(table);
  RegisterPowerCalCollection(table);
  table.Set(CommandId::OutputState, SetBool<SessionEngine, &TScanner::SetRfOut>);
  table.Set(CommandId::OutputStateQuery, WriteBoolOf<SessionEngineSettings, &TScannerSettings::RFOut>);
  RegisterAuxiliarySource(table);
}

}  // namespace orbel
