// The correction state commands: the system error correction's switch, clearing, type and
// description, the calibration sweeps' trigger, the port extension with its loss terms and its
// automatic measurement, the system impedance of the kit library and the channel's cable
// correction.
#include <utility>

#include "calkit/kits/cal_kits_dm.h"
#include "calsolve/apply/calibration_inputs.h"
#include "calsolve/remote/remote_collection.h"
#include "foundation/errors.h"
#include "model/stages/auto_port_extension.h"
#include "model/channel/channel_accessors.h"
#include "model/stages/correction_reports.h"
#include "model/stages/ext_loss_selection.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/handler_bindings.h"
#include "scpi/commands/scan_range_bindings.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

namespace {

using Id = CommandId;


// ---- correction state

void WriteType(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  parser.WriteText(CorrectionTypeOfTrace(ChannelsOf(parser), ChannelIndexOf(s), SecondIndexOf(s)));
}

void WriteCorrectionInformation(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const int r = RemotePort(ReadReal(p[0]));
  const int src = RemotePort(ReadReal(p[1]));
  parser.WriteText(CorrectionInformation(ChannelsOf(parser), ChannelIndexOf(s), r, src));
}

// ON: the calibration sweeps run free; OFF: they follow the trigger system.
void SetTriggerFree(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const bool free = ReadBool(p[0]);
  ScanRangeOf(parser, s).Raw().SetCalTrigSource(free ? kCalTrigFreeRun : kCalTrigSystem);
}
void WriteTriggerFree(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  parser.WriteBool(ScanRangeOf(parser, s).Raw().CalTrigSource == kCalTrigFreeRun);
}

void RegisterState(CommandHandlerTable& table) {
  table.Set(Id::SenseCorrectionState, SetRangeBool<&TScanRange::SetCorrectionEnabled>);
  table.Set(Id::SenseCorrectionStateQuery, WriteRangeBool<&CorrectionSettings::CorrectionEnabled>);
  table.Set(Id::SenseCorrectionClear, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    ScanRangeOf(parser, s).Corrections().ClearCorrections();
  });
  table.Set(Id::SenseCorrectionTypeQuery, WriteType);
  table.Set(Id::SenseCorrectionInformationQuery, WriteCorrectionInformation);
  table.Set(Id::SenseCorrectionTriggerFreeState, SetTriggerFree);
  table.Set(Id::SenseCorrectionTriggerFreeStateQuery, WriteTriggerFree);
}

// ---- port extension

void SetExtensionTime(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const double seconds = ReadReal(p[0]);
  ScanRangeOf(parser, s).SetPortExtension(SecondIndexOf(s), seconds);
}
void WriteExtensionTime(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  parser.WriteReal(ScanRangeOf(parser, s).GetPortExtension(SecondIndexOf(s)));
}

// The PORT# suffix selects the port, the third suffix names the loss term.
TScanRange& SelectedPortOf(const CScpiParser& parser, const HeaderSuffixes& s) {
  return SelectExtensionPort(ScanRangeOf(parser, s), SecondIndexOf(s));
}
TScanRange& SelectLossTermOf(const CScpiParser& parser, const HeaderSuffixes& s, bool& second) {
  TScanRange& range = ScanRangeOf(parser, s);
  second = SelectLossTerm(range, SecondIndexOf(s), s[2]) == ExtLossTerm::Second;
  return range;
}

void SetInclude(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  bool second = false;
  TScanRange& range = SelectLossTermOf(parser, s, second);
  const bool on = ReadBool(p[0]);
  second ? range.SetExtLoss2Enabled(on) : range.SetExtLoss1Enabled(on);
}
void WriteInclude(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  bool second = false;
  const TScanRange& range = SelectLossTermOf(parser, s, second);
  parser.WriteBool(second ? range.GetExtLoss2Enabled() : range.GetExtLoss1Enabled());
}
void SetLoss(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  bool second = false;
  TScanRange& range = SelectLossTermOf(parser, s, second);
  const double db = ReadReal(p[0]);
  second ? range.SetExtLoss2(db) : range.SetExtLoss1(db);
}
void WriteLoss(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  bool second = false;
  const TScanRange& range = SelectLossTermOf(parser, s, second);
  parser.WriteReal(second ? range.GetExtLoss2() : range.GetExtLoss1());
}
void SetExtLossFrequency(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  bool second = false;
  TScanRange& range = SelectLossTermOf(parser, s, second);
  const double hz = ReadReal(p[0]);
  second ? range.SetExtFreq2(hz) : range.SetExtFreq1(hz);
}
void WriteExtLossFrequency(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  bool second = false;
  const TScanRange& range = SelectLossTermOf(parser, s, second);
  parser.WriteReal(second ? range.GetExtFreq2() : range.GetExtFreq1());
}
void SetLossAtDc(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  TScanRange& range = SelectedPortOf(parser, s);
  const double db = ReadReal(p[0]);
  range.SetExtLossAtDC(db);
}
void WriteLossAtDc(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  parser.WriteReal(SelectedPortOf(parser, s).GetExtLossAtDC());
}

void SetAutoPort(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const bool on = ReadBool(p[0]);
  ScanRangeOf(parser, s).SetAutoExtPort(SecondIndexOf(s), on);
}
void WriteAutoPort(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  parser.WriteBool(ScanRangeOf(parser, s).GetAutoExtPort(SecondIndexOf(s)));
}

void RegisterExtension(CommandHandlerTable& table) {
  const std::pair<Id, CommandHandler> rows[] = {
      {Id::SenseCorrectionExtensionState, SetRangeBool<&TScanRange::SetPortExtensionsEnabled>},
      {Id::SenseCorrectionExtensionStateQuery, WriteRangeBool<&CorrectionSettings::PortExtensionsEnabled>},
      {Id::SenseCorrectionExtensionPortTime, SetExtensionTime},
      {Id::SenseCorrectionExtensionPortTimeQuery, WriteExtensionTime},
      {Id::SenseCorrectionExtensionPortIncludeState, SetInclude},
      {Id::SenseCorrectionExtensionPortIncludeStateQuery, WriteInclude},
      {Id::SenseCorrectionExtensionPortLoss, SetLoss},
      {Id::SenseCorrectionExtensionPortLossQuery, WriteLoss},
      {Id::SenseCorrectionExtensionPortFrequency, SetExtLossFrequency},
      {Id::SenseCorrectionExtensionPortFrequencyQuery, WriteExtLossFrequency},
      {Id::SenseCorrectionExtensionPortLdc, SetLossAtDc},
      {Id::SenseCorrectionExtensionPortLdcQuery, WriteLossAtDc},
      {Id::SenseCorrectionExtensionAutoConfig, SetRangeText<&TScanRange::SetAutoExtMethodText>},
      {Id::SenseCorrectionExtensionAutoConfigQuery, WriteRangeText<&TScanRange::GetAutoExtMethodText>},
      {Id::SenseCorrectionExtensionAutoPort, SetAutoPort},
      {Id::SenseCorrectionExtensionAutoPortQuery, WriteAutoPort},
      {Id::SenseCorrectionExtensionAutoLoss, SetRangeBool<&TScanRange::SetAutoExtIncludeLoss>},
      {Id::SenseCorrectionExtensionAutoLossQuery, WriteRangeBool<&TScanRange::GetAutoExtIncludeLoss>},
      {Id::SenseCorrectionExtensionAutoDcoffset, SetRangeBool<&TScanRange::SetAutoExtAdjustMismatch>},
      {Id::SenseCorrectionExtensionAutoDcoffsetQuery, WriteRangeBool<&TScanRange::GetAutoExtAdjustMismatch>},
      {Id::SenseCorrectionExtensionAutoStart, SetRangeReal<&TScanRange::SetAutoExtUserStart>},
      {Id::SenseCorrectionExtensionAutoStartQuery, WriteRangeReal<&TScanRange::GetAutoExtUserStart>},
      {Id::SenseCorrectionExtensionAutoStop, SetRangeReal<&TScanRange::SetAutoExtUserStop>},
      {Id::SenseCorrectionExtensionAutoStopQuery, WriteRangeReal<&TScanRange::GetAutoExtUserStop>},
  };
  for (const auto& [id, handler] : rows) table.Set(id, handler);
  // SHORt is standard 0, OPEN 1, in the order of the row's items.
  table.Set(Id::SenseCorrectionExtensionAutoMeasure,
            [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
              const int standard = static_cast<int>(ReadCharIndex(p[0]));
              MeasureAutoPortExtensionOnPorts(ChannelsOf(parser), ChannelIndexOf(s), standard);
            });
  table.Set(Id::SenseCorrectionExtensionAutoReset, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    ChannelOf(parser, s).ResetAutoPortExtension();
  });
}

// ---- system impedance (the kit library's; no channel)

void SetImpedance(CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
  const double ohms = ReadReal(p[0]);
  TCalKitsDM& kits = CurrentKitLibrary();
  kits.SetSystemZ0(0, ohms);
  kits.SetSystemZ0(1, ohms);
}
// The port is the header's only suffix.
void SetPortImpedance(CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
  const double ohms = ReadReal(p[0]);
  CurrentKitLibrary().SetSystemZ0(static_cast<int>(s[0]) - 1, ohms);
}
void WritePortImpedance(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  parser.WriteReal(CurrentKitLibrary().GetSystemZ0(static_cast<int>(s[0]) - 1));
}

void RegisterImpedance(CommandHandlerTable& table) {
  table.Set(Id::SenseCorrectionImpedanceInputMagnitude, SetImpedance);
  table.Set(Id::SenseCorrectionImpedanceInputMagnitudeQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
              parser.WriteReal(CurrentKitLibrary().GetSystemZ0(0));
            });
  table.Set(Id::SenseCorrectionPortImpedanceInputMagnitude, SetPortImpedance);
  table.Set(Id::SenseCorrectionPortImpedanceInputMagnitudeQuery, WritePortImpedance);
  table.Set(Id::SenseCorrectionImpedanceInputSelectAuto,
            [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
              const bool on = ReadBool(p[0]);
              CurrentKitLibrary().SetAutoSelectZ0(on);
            });
  table.Set(Id::SenseCorrectionImpedanceInputSelectAutoQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
              parser.WriteBool(CurrentKitLibrary().AutoSelectZ0);
            });
}

// ---- cable correction (the channel's)

template <auto Member>
constexpr CommandHandler SetCableBool = SetBy<ReadBool, ChannelOf, Member>;
template <auto Member>
constexpr CommandHandler SetCableReal = SetBy<ReadReal, ChannelOf, Member>;
template <auto Member>
constexpr CommandHandler WriteCableReal = WriteBy<&CScpiParser::WriteReal, ChannelOf, Member>;

void RegisterCable(CommandHandlerTable& table) {
  const std::pair<Id, CommandHandler> rows[] = {
      {Id::SenseCorrectionTransformTimeState, SetCableBool<&TChannel::SetCableCorrection>},
      {Id::SenseCorrectionTransformTimeStateQuery,
       WriteBy<&CScpiParser::WriteBool, ChannelOf, &TChannel::CableCorrection>},
      {Id::SenseCorrectionTransformTimeRvelocity, SetCableReal<&TChannel::SetVelocityFactor>},
      {Id::SenseCorrectionTransformTimeRvelocityQuery, WriteCableReal<&TChannel::VelocityFactor>},
      {Id::SenseCorrectionTransformTimeLoss, SetCableReal<&TChannel::SetCoaxLoss>},
      {Id::SenseCorrectionTransformTimeLossQuery, WriteCableReal<&TChannel::CoaxLoss>},
      {Id::SenseCorrectionTransformTimeFrequency, SetCableReal<&TChannel::SetLossFrequency>},
      {Id::SenseCorrectionTransformTimeFrequencyQuery, WriteCableReal<&TChannel::LossFrequency>},
  };
  for (const auto& [id, handler] : rows) table.Set(id, handler);
}

}  // namespace

void RegisterCorrectionCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Correction);
  RegisterState(table);
  RegisterExtension(table);
  RegisterImpedance(table);
  RegisterCable(table);
}

}  // namespace orbel
