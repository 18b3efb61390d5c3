// The SOURce and OUTPut commands: port powers and their coupling, the power sweep, the power
// slope, the source power correction tables of the ports, the loss tables of the power
// calibration, the RF output and the auxiliary-source headers kept for compatibility.
#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "calkit/data/cal_data_parts.h"
#include "calkit/cal_measure.h"
#include "calkit/power_meter_cal.h"
#include "foundation/errors.h"
#include "instrument/session_operations.h"
#include "model/channel/channel_accessors.h"
#include "model/stages/correction_tables.h"
#include "platform/event_loop.h"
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
TLossCompen& LossTableOf(const HeaderSuffixes& s) {
  TCalData& cal = GetTCalData(ChannelIndexOf(s));
  return cal.LossTable(std::clamp(PortOf(s), 0, 1));
}

void RegisterPowers(CommandHandlerTable& table) {
  table.Set(CommandId::SourcePowerLevelImmediateAmplitude, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
    const double dbm = ReadPowerLevel(p[0]);
    ScanRangeOf(s).SetPortPower(0, dbm);
  });
  table.Set(CommandId::SourcePowerLevelImmediateAmplitudeQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteReal(ScanRangeOf(s).GetPortPower(0));
            });
  table.Set(CommandId::SourcePowerPortLevelImmediateAmplitude,
            [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
              const double dbm = ReadPowerLevel(p[0]);
              ScanRangeOf(s).SetPortPower(PortOf(s), dbm);
            });
  table.Set(CommandId::SourcePowerPortLevelImmediateAmplitudeQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteReal(ScanRangeOf(s).GetPortPower(PortOf(s)));
            });
  // The coupling is the channel's; the port number is not used.
  table.Set(CommandId::SourcePowerPortCouple, SetRangeBool<&Range::SetPortCouple>);
  table.Set(CommandId::SourcePowerPortCoupleQuery, WriteRangeBool<&Range::PortCouple>);
  table.Set(CommandId::SourcePowerStart, SetRangeLevel<&Range::SetPowerStart>);
  table.Set(CommandId::SourcePowerStartQuery, WriteRangeReal<&Range::PowerStart>);
  table.Set(CommandId::SourcePowerStop, SetRangeLevel<&Range::SetPowerStop>);
  table.Set(CommandId::SourcePowerStopQuery, WriteRangeReal<&Range::PowerStop>);
  table.Set(CommandId::SourcePowerCenter, SetRangeLevel<&Range::SetPowerCenter>);
  table.Set(CommandId::SourcePowerCenterQuery, WriteRangeReal<&Range::GetPowerCenter>);
  table.Set(CommandId::SourcePowerSpan, SetRangeLevel<&Range::SetPowerSpan>);
  table.Set(CommandId::SourcePowerSpanQuery, WriteRangeReal<&Range::GetPowerSpan>);
  table.Set(CommandId::SourcePowerLevelSlopeData, SetRangeLevel<&Range::SetPowerSlope>);
  table.Set(CommandId::SourcePowerLevelSlopeDataQuery, WriteRangeReal<&Range::PowerSlope>);
  table.Set(CommandId::SourcePowerLevelSlopeState, SetRangeBool<&Range::SetPowerSlopeEnable>);
  table.Set(CommandId::SourcePowerLevelSlopeStateQuery, WriteRangeBool<&Range::PowerSlopeEnable>);
}

void RegisterPowerCorrection(CommandHandlerTable& table) {
  table.Set(CommandId::SourcePowerPortCorrectionState, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
    const bool on = ReadBool(p[0]);
    ScanRangeOf(s).SetPowerCorrEnabled(PortOf(s), on);
  });
  table.Set(CommandId::SourcePowerPortCorrectionStateQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteBool(ScanRangeOf(s).GetPowerCorrEnabled(PortOf(s)));
            });
  // One correction per sweep point, keyed by the points' stimulus frequencies.
  table.Set(CommandId::SourcePowerPortCorrectionData, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
    const std::vector<double> corrections = ReadRealList(p[0]);
    TScanRange& range = ScanRangeOf(s);
    if (static_cast<int>(corrections.size()) != range.GetPointCount() || range.Count() != range.GetPointCount())
      throw ExecutionError();
    const int port = PortOf(s);
    range.Corrections().GetPowerCorrRange(port);  // the port check
    std::vector<double> frequencies(corrections.size());
    for (int i = 0; i < range.Count(); ++i) frequencies[static_cast<std::size_t>(i)] = range.Point(i)->Stimulus;
    range.Corrections().SetPowerCorrRange(port, std::make_unique<TPowerCorrRange>(frequencies, corrections));
  });
  // A table that cannot be used answers nothing, which the writer reports as 403.
  table.Set(CommandId::SourcePowerPortCorrectionDataQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              const TPowerCorrRange* installed = ScanRangeOf(s).Corrections().GetPowerCorrRange(PortOf(s));
              std::vector<double> values;
              if (installed && installed->IsUsable()) {
                values.reserve(installed->Points.size());
                for (const TPowerCorrPoint& point : installed->Points) values.push_back(point.Correction);
              }
              parser.WriteRealBlock(values);
            });
  table.Set(CommandId::SourcePowerPortCorrectionInterpolationStatusQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteString(ScanRangeOf(s).Corrections().GetPowerCorrStatusText(PortOf(s)));
            });
}

void RegisterLossTables(CommandHandlerTable& table) {
  table.Set(CommandId::SourcePowerPortCorrectionCollectTableLossState,
            [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
              const bool on = ReadBool(p[0]);
              LossTableOf(s).SetEnabled(on);
            });
  table.Set(CommandId::SourcePowerPortCorrectionCollectTableLossStateQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteBool(LossTableOf(s).Enabled);
            });
  table.Set(CommandId::SourcePowerPortCorrectionCollectTableLossData,
            [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
              const std::vector<double> list = ReadRealList(p[0]);
              LossTableOf(s).SetDataList(list);
            });
  table.Set(CommandId::SourcePowerPortCorrectionCollectTableLossDataQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteRealBlock(LossTableOf(s).GetDataList());
            });
}

// The source power calibration of the port with the power meter: the channel's power
// calibration port is set (and stays), then the measurement runs from the loop while the
// connection parks; a failed measurement is "Power sensor error" (200).
struct PowerCalRun {
  bool done = false;
  bool ok = false;
  std::exception_ptr error;
};

void RegisterPowerCalCollection(CommandHandlerTable& table) {
  table.Set(CommandId::SourcePowerPortCorrectionCollectAcquire,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              if (!SessionReady(parser.Context())) throw AnalyzerNotReady();
              const int channel = ChannelIndexOf(s);
              GetTCalData(channel).SetPowerCalPort(PortOf(s));
              CalMeasureState* state = &RequireCalMeasureState();
              auto run = std::make_shared<PowerCalRun>();
              // The channel is looked up again when the measurement starts: a command of another
              // connection may have changed the channels meanwhile.
              platform::mainLoop().post([run, state, channel] {
                try {
                  run->ok = MeasureSourcePowerCal(*state, GetChannel(channel));
                } catch (...) {
                  run->error = std::current_exception();
                }
                run->done = true;
              });
              parser.WaitWhile([run] { return !run->done; },
                               [run, &parser] {
                                 if (parser.Aborted()) return;
                                 if (run->error) std::rethrow_exception(run->error);
                                 if (!run->ok) throw PowerSensorError();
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
