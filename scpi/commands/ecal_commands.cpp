// The automatic calibration module commands: the module calibrations of one to four ports and
// the one-path one (ports checked before the channel becomes the active one), the orientation
// table, the characterization, the options, the description and the confidence check, all
// through the session's module front end. The procedures park their connection while they run.
#include <cstdint>
#include <string>
#include <vector>

#include "calkit/ecal_front_end.h"
#include "calsolve/remote/remote_collection.h"
#include "foundation/errors.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/handler_bindings.h"
#include "scpi/commands/procedure_wait.h"
#include "scpi/commands/scan_range_bindings.h"
#include "scpi/parser/scpi_parser.h"
#include "scpi/commands/session_ecal.h"

namespace orbel {

namespace {

// Every named port 1 or 2 and all different (221 otherwise), in parameter order.
std::vector<int> DistinctPorts(const ParsedParameters& p, int count) {
  std::vector<int> ports;
  for (int k = 0; k < count; ++k) {
    const int port = RemotePort(ReadReal(p[static_cast<std::size_t>(k)]));
    for (int q : ports)
      if (q == port) throw InvalidPortIndex();
    ports.push_back(port);
  }
  return ports;
}

// A full calibration of Ports ports. Three and four ports name ports above 2: 221 before the
// channel changes.
template <int Ports>
void Calibrate(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const std::vector<int> ports = DistinctPorts(p, Ports);
  StartECalCalibration(FindSessionECal(parser), ChannelsOf(parser), ChannelIndexOf(s), Ports, ports, false,
                       ProcedureCallerOf(parser));
  ParkForModuleProcedure(parser);
}

// The enhanced response: receiving port, then source port.
void CalibrateOnePath(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  const std::vector<int> ports = DistinctPorts(p, 2);
  StartECalCalibration(FindSessionECal(parser), ChannelsOf(parser), ChannelIndexOf(s), 2, ports, true, ProcedureCallerOf(parser));
  ParkForModuleProcedure(parser);
}

void SetPath(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
  // Never below -2^31 + 1, so n - 1 cannot overflow.
  const std::int32_t analyzer = ReadInteger(p[0]), module = ReadInteger(p[1]);
  SessionECal(parser).SetOrientation(analyzer - 1, module - 1);
}
void WritePath(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
  const std::int32_t analyzer = ReadInteger(p[0]);
  parser.WriteInt(SessionECal(parser).GetOrientation(analyzer - 1) + 1);
}

void WriteModuleInformation(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
  const TECal& ecal = SessionECal(parser);
  if (!ecal.IsModulePresent()) parser.PushError(241, "VoviZor Module is not ready");
  parser.WriteQuotedString(ecal.GetCharacterizationInfo());
}

// The option switches of the front end.
template <void (TECal::*Set)(bool)>
void SetOption(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
  const bool on = ReadBool(p[0]);
  (SessionECal(parser).*Set)(on);
}
template <bool (TECal::*Get)() const>
void WriteOption(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
  parser.WriteBool((SessionECal(parser).*Get)());
}

}  // namespace

void RegisterEcalCommands(CommandHandlerTable& table) {
  using Id = CommandId;
  table.BeginFamily(CommandFamily::Ecal);
  table.Set(Id::SenseCorrectionCollectEcalSolt1, Calibrate<1>);
  table.Set(Id::SenseCorrectionCollectEcalSolt2, Calibrate<2>);
  table.Set(Id::SenseCorrectionCollectEcalSolt3, Calibrate<3>);
  table.Set(Id::SenseCorrectionCollectEcalSolt4, Calibrate<4>);
  table.Set(Id::SenseCorrectionCollectEcalEresponse, CalibrateOnePath);
  table.Set(Id::SenseCorrectionCollectEcalPath, SetPath);
  table.Set(Id::SenseCorrectionCollectEcalPathQuery, WritePath);
  table.Set(Id::SenseCorrectionCollectEcalUchar, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    const std::string name = ReadCharData(p[0]);
    SessionECal(parser).SetCharacterizationByName(name);
  });
  table.Set(Id::SenseCorrectionCollectEcalUcharQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
              parser.WriteText(SessionECal(parser).GetCharacterizationName());
            });
  table.Set(Id::SenseCorrectionCollectEcalInformationQuery, WriteModuleInformation);
  table.Set(Id::SenseCorrectionCollectEcalOrientationState, SetOption<&TECal::SetAutoOrientation>);
  table.Set(Id::SenseCorrectionCollectEcalOrientationStateQuery, WriteOption<&TECal::AutoOrientation>);
  table.Set(Id::SenseCorrectionCollectEcalUthruState, SetOption<&TECal::SetForceUnknThru>);
  table.Set(Id::SenseCorrectionCollectEcalUthruStateQuery, WriteOption<&TECal::ForceUnknThru>);
  table.Set(Id::SenseCorrectionCollectEcalThermoCompensationState, SetOption<&TECal::SetThermoCompensation>);
  table.Set(Id::SenseCorrectionCollectEcalThermoCompensationStateQuery, WriteOption<&TECal::ThermoCompensation>);
  table.Set(Id::SenseCorrectionCollectEcalOrientationExecute,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              StartECalOrientation(FindSessionECal(parser), ChannelsOf(parser), ChannelIndexOf(s), ProcedureCallerOf(parser));
              ParkForModuleProcedure(parser);
            });
  table.Set(Id::SenseCorrectionCollectEcalCcheckAcquire,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              StartECalConfidenceCheck(FindSessionECal(parser), ChannelsOf(parser), ChannelIndexOf(s),
                                       ProcedureCallerOf(parser));
              ParkForModuleProcedure(parser);
            });
}

}  // namespace orbel
