// The mixer and receiver calibration commands: the scalar mixer calibration's standards, thru
// and power-meter steps (each parks until its measurement has ended), its module measurement,
// clearing and save; the receiver calibrations of a port (parked the same way); the vector
// mixer's settings, its standards (overlapped: *WAI, *OPC? and *OPC cover them) and its
// characterization into a file.
#include <string>
#include <utility>

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/cal_measure.h"
#include "calkit/power_meter_cal.h"
#include "calkit/rcv_cal.h"
#include "calsolve/remote/remote_collection.h"
#include "calsolve/remote/remote_mixer.h"
#include "foundation/abort.h"
#include "model/channel/channel_accessors.h"
#include "scpi/commands/cal_measurement_wait.h"
#include "scpi/commands/procedure_wait.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/handler_bindings.h"
#include "scpi/commands/scan_range_bindings.h"
#include "scpi/parser/scpi_parser.h"
#include "scpi/commands/session_ecal.h"

namespace orbel {

namespace {

using Id = CommandId;

// Looks the channel up from the command's suffixes on every call, so the handlers and the SetBy
// bindings below name this function instead of keeping a reference to a channel's data between
// commands.
TCalData& MixerData(const CScpiParser& parser, const HeaderSuffixes& s) { return GetTCalData(ChannelOf(parser, s)); }

// ---- scalar mixer

std::pair<int, int> MixerPorts(const ParsedParameters& p) {
  // Each number is read and converted by itself, p[0] completely before p[1]. Nothing in this
  // function compares the two, so 1,1 is simply two conversions; a step that needs a pair of ports
  // uses MixerPair.
  const int p1 = RemotePort(ReadReal(p[0]));
  const int p2 = RemotePort(ReadReal(p[1]));
  return {p1, p2};
}
// Hands both numbers to RemotePortPair in one list, so that call can judge them together. The
// thru, the module measurement and the method command, which work on a pair, take their ports this
// way.
std::pair<int, int> MixerPair(const ParsedParameters& p) {
  // The braced list reads p[0] before p[1], and both are read before either is converted.
  // MixerPorts differs: there the first port is converted before the second parameter is read.
  const auto pair = RemotePortPair(std::vector<double>{ReadReal(p[0]), ReadReal(p[1])});
  return {pair[0], pair[1]};
}

// The standard's class is a template argument, so each instantiation has the plain handler
// signature and can go into the table as it is, with no lambda to carry the class.
template <int Class>
void AcquireMixerStandard(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  // The ports are read ahead of the start call, so a parameter that throws ends the command with
  // no measurement begun.
  const auto [p1, p2] = MixerPorts(p);
  // What the start returns goes straight into the park, which ties the wait to this very
  // measurement. The parser's identity goes along to name the connection that owns it.
  ParkForCalMeasurement(parser, StartScalarMixerStandard(RequireCalMeasureState(), ChannelOf(parser, s), Class, p1, p2,
                                                         parser.Identity()));
}
void AcquireMixerThru(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  // A thru joins two ports, so they are converted together here and not one by one as for the
  // standards.
  const auto [p1, p2] = MixerPair(p);
  ParkForCalMeasurement(parser,
                        StartScalarMixerThru(RequireCalMeasureState(), ChannelOf(parser, s), p1, p2, parser.Identity()));
}
// A third number is accepted and not used. The meter's sweeps run from the loop while the
// connection parks.
void AcquireMixerPower(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  // The ports are converted separately, as for a one-port standard, although the command is about
  // a power meter.
  const auto [p1, p2] = MixerPorts(p);
  // Takes the channels and an index instead of the channel itself, unlike the standards above. The
  // result is captured by copy in both lambdas below, so neither depends on this function's locals
  // once the handler has returned.
  auto run = StartScalarMixerPowerSteps(RequireCalMeasureState(), ChannelsOf(parser), ChannelIndexOf(s), p1, p2);
  parser.WaitWhile([run] { return !run->done; },
                   [run, &parser] {
                     // This step also runs when the wait ends through an abort, hence the test:
                     // the run is finished only for a connection that was not aborted.
                     if (!parser.Aborted()) FinishPowerMeterRun(*run);
                   });
}

void RegisterScalarMixer(CommandHandlerTable& table) {
  table.Set(Id::SenseCorrectionOffsetClear, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    // Clears corrections held by the scan range and leaves the measurements in the calibration
    // data alone; those have their own command, the Collect Clear further down.
    ScanRangeOf(parser, s).Corrections().ClearFomCorrections();
  });
  table.Set(Id::SenseCorrectionOffsetCollectMethodSmix2,
            [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
              const auto [p1, p2] = MixerPair(p);
              SetScalarMixerPair(ChannelOf(parser, s), p1, p2);
            });
  table.Set(Id::SenseCorrectionOffsetCollectDirection,
            [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
              // The word is passed on as text. Which words are accepted is not decided in this
              // handler, and the query returns the token in the same textual form.
              const std::string text = ReadUnquotedString(p[0]);
              MixerData(parser, s).SetSMCDirectionToken(text);
            });
  table.Set(Id::SenseCorrectionOffsetCollectDirectionQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteText(MixerData(parser, s).GetSMCDirectionToken());
            });
  table.Set(Id::SenseCorrectionOffsetCollectAcquireOpen, AcquireMixerStandard<kCalOpen>);
  table.Set(Id::SenseCorrectionOffsetCollectAcquireShort, AcquireMixerStandard<kCalShort>);
  table.Set(Id::SenseCorrectionOffsetCollectAcquireLoad, AcquireMixerStandard<kCalLoad>);
  table.Set(Id::SenseCorrectionOffsetCollectAcquireThru, AcquireMixerThru);
  table.Set(Id::SenseCorrectionOffsetCollectAcquirePmeter, AcquireMixerPower);
  table.Set(Id::SenseCorrectionOffsetCollectAcquireEcal,
            [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
              const auto [p1, p2] = MixerPair(p);
              // The module is looked up for the session, and the procedure gets the channel as an
              // index with the channels, not as a reference to one channel.
              StartScalarMixerModuleCal(FindSessionECal(parser), ChannelsOf(parser), ChannelIndexOf(s), p1, p2,
                                        ProcedureCallerOf(parser));
              // Must follow the start, because the park is given only the parser and waits for the
              // procedure begun above. No finishing step is passed, unlike the vector mixer's
              // module characterization.
              ParkForModuleProcedure(parser);
            });
  table.Set(Id::SenseCorrectionOffsetCollectClear, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    // Drops the collected measurements through the calibration data; the scan range's corrections
    // are not touched from here.
    MixerData(parser, s).ClearMeasurements();
  });
  table.Set(Id::SenseCorrectionOffsetCollectSave, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    // Runs inside the handler with no parking, so the save call has returned before the command
    // ends.
    SaveScalarMixerCal(ChannelOf(parser, s));
  });
}

// ---- receiver calibration (the RECeiver# suffix is the receiving port)

int ReceiverPortOf(const HeaderSuffixes& s) { return RemotePort(static_cast<int>(s[1])); }

// The test receiver first (its start checks the source port, so a bad one measures neither),
// then the reference receiver, each started on the channel looked up again.
void AcquireReceivers(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  // Everything the second measurement needs is copied into locals first. Its start runs in a
  // callback after the first has ended, so the callback captures port, channel and owner by value
  // and uses neither p nor s.
  const std::int32_t source = ReadInteger(p[0]);
  const int port = ReceiverPortOf(s);
  const int channel = ChannelIndexOf(s);
  const std::uint64_t owner = parser.Identity();
  // The second start is nested in the end step of the first park, which keeps the two measurements
  // in sequence; starting both here would not wait for the first one.
  ParkForCalMeasurement(parser, StartTestReceiverCal(ChannelsOf(parser), channel, port, source, owner),
                        [&parser, channel, port, owner] {
                          // Parks the same connection a second time, so the command ends only
                          // after this measurement. The source port is not needed: the reference
                          // receiver's start takes just the receiving port.
                          ParkForCalMeasurement(parser, StartRefReceiverCal(ChannelsOf(parser), channel, port, owner));
                        });
}
void AcquireTestReceiver(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
  // The source is handed over as sent. Only the receiving port from the header suffix passes
  // through RemotePort in this handler.
  const std::int32_t source = ReadInteger(p[0]);
  const int port = ReceiverPortOf(s);
  ParkForCalMeasurement(parser, StartTestReceiverCal(ChannelsOf(parser), ChannelIndexOf(s), port, source, parser.Identity()));
}
void AcquireRefReceiver(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  // The suffix is the only port involved, so the command's parameters are left unread.
  const int port = ReceiverPortOf(s);
  ParkForCalMeasurement(parser, StartRefReceiverCal(ChannelsOf(parser), ChannelIndexOf(s), port, parser.Identity()));
}

void RegisterReceiver(CommandHandlerTable& table) {
  table.Set(Id::SenseCorrectionReceiverState, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const bool on = ReadBool(p[0]);
    // The state commands index the receiver with SecondIndexOf, while the acquire handlers use
    // ReceiverPortOf. Set and query must keep the same one, or a state would be read back from
    // another port.
    ScanRangeOf(parser, s).SetRcvCorrEnabled(SecondIndexOf(s), on);
  });
  table.Set(Id::SenseCorrectionReceiverStateQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteBool(ScanRangeOf(parser, s).GetRcvCorrEnabled(SecondIndexOf(s)));
            });
  // Without a channel word in the header both receivers are measured in turn; the two commands
  // below measure one each.
  table.Set(Id::SenseCorrectionReceiverCollectAcquire, AcquireReceivers);
  table.Set(Id::SenseCorrectionReceiverCollectTchannelAcquire, AcquireTestReceiver);
  table.Set(Id::SenseCorrectionReceiverCollectRchannelAcquire, AcquireRefReceiver);
  // One offset per channel: the port suffix is not used.
  table.Set(Id::SenseCorrectionReceiverOffsetAmplitude,
            SetBy<ReadReal, MixerData, &TCalData::SetRcvPowerOffset>);
  table.Set(Id::SenseCorrectionReceiverOffsetAmplitudeQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              // Reads the stored field of the channel's setup, so RECeiver1 and RECeiver2 of one
              // channel give the same reply.
              parser.WriteReal(MixerData(parser, s).Setup().RcvPowerOffset);
            });
}

// ---- vector mixer

template <int Class>
void AcquireVmcStandard(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  // Recorded as pending instead of parked: the handler returns at once and the connection can go
  // on to its next command while the standard is measured. Without this record the wait commands
  // would have nothing to wait for. No port is read; the start gets only the channel and the
  // class.
  parser.SetCalMeasurementPending(StartVmcStandard(RequireCalMeasureState(), ChannelOf(parser, s), Class, parser.Identity()));
}

std::string VmcFileName(const ParsedParameters& p) {
  // The kind is tested first because the name is optional: an omitted parameter gives an empty
  // name and is never read as a string.
  return p[0].kind == ParamKind::None ? std::string() : ReadUnquotedString(p[0]);
}

void RegisterVectorMixer(CommandHandlerTable& table) {
  table.Set(Id::SenseCorrectionVmcCollectPort, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const std::int32_t n = ReadInteger(p[0]);  // never below -2^31 + 1: n - 1 cannot overflow
    // Remote numbers count from 1 and the stored port from 0: 2 is stored as 1. The query adds the
    // 1 back, so both have to change together.
    MixerData(parser, s).SetVMCPort(n - 1);
  });
  table.Set(Id::SenseCorrectionVmcCollectPortQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteInt(MixerData(parser, s).Setup().VMCPort + 1);
            });
  // The binding lists the reader, the object lookup and the setter, the same three parts that the
  // handwritten handlers spell out.
  table.Set(Id::SenseCorrectionVmcCollectLoFrequency, SetBy<ReadReal, MixerData, &TCalData::SetVMCLOFrequency>);
  table.Set(Id::SenseCorrectionVmcCollectLoFrequencyQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteReal(MixerData(parser, s).Setup().VMCLOFrequency);
            });
  table.Set(Id::SenseCorrectionVmcCollectIfSelect, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const std::string text = ReadUnquotedString(p[0]);
    MixerData(parser, s).SetVMCIFToken(text);
  });
  table.Set(Id::SenseCorrectionVmcCollectIfSelectQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteText(MixerData(parser, s).GetVMCIFToken());
            });
  table.Set(Id::SenseCorrectionVmcCollectSetupOption, SetBy<ReadBool, MixerData, &TCalData::SetVMCSetupOption>);
  table.Set(Id::SenseCorrectionVmcCollectSetupOptionQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              parser.WriteBool(MixerData(parser, s).Setup().VMCSetupOption);
            });
  table.Set(Id::SenseCorrectionVmcCollectAcquireOpen, AcquireVmcStandard<kCalOpen>);
  table.Set(Id::SenseCorrectionVmcCollectAcquireShort, AcquireVmcStandard<kCalShort>);
  table.Set(Id::SenseCorrectionVmcCollectAcquireLoad, AcquireVmcStandard<kCalLoad>);
  table.Set(Id::SenseCorrectionVmcCollectSave, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    // The optional name is read before the channel is looked up, so a bad name ends the command
    // with nothing saved.
    const std::string name = VmcFileName(p);
    SaveVmcCharacterization(ChannelOf(parser, s), name);
  });
  table.Set(Id::SenseCorrectionVmcCollectEcalSave, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    const std::string name = VmcFileName(p);
    // The channel is kept as an index and the name as a copy, since both are used again after the
    // handler has returned.
    const int channel = ChannelIndexOf(s);
    StartVmcModuleCharacterization(FindSessionECal(parser), ChannelsOf(parser), channel, name, ProcedureCallerOf(parser));
    // The end step receives the module and looks the channels up afresh, then finishes with the
    // same index and name that the start was given. Start and finish must agree on them, or the
    // result would go to another channel or file.
    ParkForModuleProcedure(parser, [&parser, channel, name](TECal& ecal) {
      FinishVmcModuleCharacterization(ecal, ChannelsOf(parser), channel, name);
    });
  });
}

}  // namespace

// The family is opened before the first Set, so that the entries added by the three functions fall
// under it. Those functions fill different ids, so their order among themselves does not matter.
void RegisterMixerCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Mixer);
  RegisterScalarMixer(table);
  RegisterReceiver(table);
  RegisterVectorMixer(table);
}

}  // namespace orbel
