// The SERVice commands: the analyzer's fixed capabilities and the active channel, trace and
// marker; the receiver's linearization, correction and dither; the service object's RF and LO
// power control; the factory segment sweeps; the engine's service writes, which write nothing
// here; and the codes of family 23's synthesizer tables.
#include <cstdint>
#include <string>
#include <utility>

#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "instrument/service_access.h"
#include "model/channel/channel_accessors.h"
#include "model/plan/model_limits.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/handler_bindings.h"
#include "scpi/commands/scan_range_bindings.h"
#include "scpi/commands/session_engine.h"
#include "scpi/commands/session_service.h"
#include "scpi/parser/scpi_parser.h"
#include "sweep/engine_service_writes.h"
#include "sweep/scanner/scanner.h"
#include "sweep/synth/engine_synt_7614.h"

namespace orbel {

// Named after the file: the unity batches join the files of the folder.
namespace service_commands {

// The state lies two calls away from the scanner, so this free function gives WriteBoolOf a single
// callable to take as its template argument.
bool LinearityOnOf(const TScanner& scanner) { return scanner.Receiver().ADCLinearityOn(); }
// The receiver commands do not use a channel suffix, so their query reads the range of whichever
// channel is active at that moment.
TRawScanRange& ActiveRawRange(const CScpiParser& parser) { return GetActiveScanRange(ChannelsOf(parser)).Raw(); }

using Id = CommandId;


// Integer settings arrive as reals and are rounded.
std::int32_t ReadRounded(const ParsedParameter& p) { return RoundSaturated(ReadReal(p)); }

// N is a template argument, so each fixed answer gets its own plain handler function without
// stored state.
template <int N>
void WriteConstant(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
  parser.WriteInt(N);
}

// ---- capabilities and selection

// The model's limits are read at each query: a model change shows at once.
template <auto Member>
constexpr CommandHandler WriteLimit = WriteBy<&CScpiParser::WriteReal, CurrentModelLimits, Member>;

void RegisterCapabilities(CommandHandlerTable& table) {
  table.Set(Id::ServiceChannelCountQuery, WriteConstant<kMaxChannelCount>);
  table.Set(Id::ServiceChannelTraceCountQuery, WriteConstant<kMaxTraces>);
  table.Set(Id::ServicePortCountQuery, WriteConstant<kServicePortCount>);
  table.Set(Id::ServiceChannelActiveQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // The model counts from 0 and remote commands count from 1: an active view of 0 is answered as
    // 1. The active trace and marker queries below add 1 for the same reason.
    parser.WriteInt(ChannelsOf(parser).ActiveView() + 1);
  });
  table.Set(Id::ServiceChannelTraceActiveQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    parser.WriteInt(ChannelOf(parser, s).ActiveTraceIndex + 1);
  });
  table.Set(Id::ServiceChannelTraceMarkerActiveQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
              // The first suffix picks the channel and the second the trace, both 1-based:
              // suffixes 2 and 3 look up channel index 1 and trace index 2. The marker asked for
              // is that trace's active one, not the active trace's.
              ChannelTrace& trace = channel_level::GetTrace(ChannelsOf(parser), ChannelIndexOf(s), SecondIndexOf(s));
              parser.WriteInt(trace.Markers().ActiveMarkerIndex() + 1);
            });
  table.Set(Id::ServiceSweepFrequencyMaximumQuery, WriteLimit<&ModelLimits::maxFrequency>);
  table.Set(Id::ServiceSweepFrequencyMinimumQuery, WriteLimit<&ModelLimits::minFrequency>);
  table.Set(Id::ServiceSweepPowerMaximumQuery, WriteLimit<&ModelLimits::maxPower>);
  table.Set(Id::ServiceSweepPowerMinimumQuery, WriteLimit<&ModelLimits::minPower>);
  // The point count is bound directly with WriteBy because WriteLimit is tied to WriteReal, and
  // this answer goes through WriteInt.
  table.Set(Id::ServiceSweepPointsQuery, WriteBy<&CScpiParser::WriteInt, CurrentModelLimits, &ModelLimits::maxPoints>);
}

// ---- receiver

void RegisterReceiver(CommandHandlerTable& table) {
  // Reading and measuring linearity tables are not available on this engine: 220.
  table.Set(Id::ServiceReceiverLinearizationData, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // The handler writes no answer of its own: the engine call is made for the error it raises.
    SessionEngine(parser).GetReceiverLinearity();
  });
  table.Set(Id::ServiceReceiverLinearizationState, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // The value is read only to check the parameter and is then dropped. Because it comes first,
    // an unreadable parameter raises its own error rather than the engine's.
    ReadBool(p[0]);
    SessionEngine(parser).StartAdcLinearization();
  });
  table.Set(Id::ServiceReceiverLinearizationStateQuery, WriteBoolOf<SessionEngine, &LinearityOnOf>);
  // The receiver correction is always on: the setter of every window's range (in use or
  // not) keeps it.
  table.Set(Id::ServiceReceiverCorrectionState, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // The setting goes to the channels of the whole session, while the query below reads the
    // active channel's range alone. The two agree because the correction has the same state in
    // each range.
    SetRcvCorrectionOfAllChannels(ChannelsOf(parser), ReadBool(p[0]));
  });
  table.Set(Id::ServiceReceiverCorrectionStateQuery, WriteBoolOf<ActiveRawRange, &TRawScanRange::RcvCorrection>);
  table.Set(Id::ServiceReceiverDitherState, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // FindSessionEngine gives a pointer that can be null, as SavePowerTable's test shows. It is
    // handed on untested, so what happens without an engine is settled in SetEngineSynt7614Dither.
    SetEngineSynt7614Dither(FindSessionEngine(parser), ReadBool(p[0]));
  });
  table.Set(Id::ServiceReceiverDitherStateQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // The getter's result is compared with 0, so any nonzero value is answered as on.
    parser.WriteBool(GetEngineSynt7614Dither(FindSessionEngine(parser)) != 0);
  });
}

// ---- RF and LO power control of the service object

const ServiceAdjustments& Adjustments(const CScpiParser& parser) { return SessionService(parser).Adjustments(); }

// Settings go to the setters of the session's service object, while the queries read the fields of
// its Adjustments record. The two sides meet only inside that object, so a new setting needs both
// a setter there and a field in the record.
template <auto Setter>
constexpr CommandHandler SetServiceBool = SetBool<SessionService, Setter>;
// ReadRounded lets a client send a real for an integer setting: 12.7 arrives at the setter as 13.
// The query answers the stored integer, so it need not repeat the text that was sent.
template <auto Setter>
constexpr CommandHandler SetServiceInt = SetBy<ReadRounded, SessionService, Setter>;
// Adjustments is looked up at each query, so the answer shows the present value and not one taken
// at registration.
template <auto Field>
constexpr CommandHandler WriteServiceBool = WriteBoolOf<Adjustments, Field>;
template <auto Field>
constexpr CommandHandler WriteServiceInt = WriteBy<&CScpiParser::WriteInt, Adjustments, Field>;

// Binds the settings as rows of id and handler, since they differ only in the setter or field they
// name.
void RegisterPowerControl(CommandHandlerTable& table) {
  using S = ServiceAccess;
  using A = ServiceAdjustments;
  // Each setting's row is followed by its query's, and the setter's name is the field's name with
  // Set in front. Keep both rows of a pair of the same kind: a bool setter with a bool query, an
  // integer one with an integer query. The synthesizer delay value is the one real among them and
  // uses the shared real bindings directly.
  const std::pair<Id, CommandHandler> rows[] = {
      {Id::ServiceRfctlPowerState, SetServiceBool<&S::SetRfPowerControlState>},
      {Id::ServiceRfctlPowerStateQuery, WriteServiceBool<&A::RfPowerControlState>},
      {Id::ServiceRfctlPowerAttmeander, SetServiceBool<&S::SetRfPowerAttenMeander>},
      {Id::ServiceRfctlPowerAttmeanderQuery, WriteServiceBool<&A::RfPowerAttenMeander>},
      {Id::ServiceRfctlPowerAttramp, SetServiceBool<&S::SetRfPowerAttenRamp>},
      {Id::ServiceRfctlPowerAttrampQuery, WriteServiceBool<&A::RfPowerAttenRamp>},
      {Id::ServiceRfctlPowerDacmeander, SetServiceBool<&S::SetRfPowerDacMeander>},
      {Id::ServiceRfctlPowerDacmeanderQuery, WriteServiceBool<&A::RfPowerDacMeander>},
      {Id::ServiceRfctlPowerDacramp, SetServiceBool<&S::SetRfPowerDacRamp>},
      {Id::ServiceRfctlPowerDacrampQuery, WriteServiceBool<&A::RfPowerDacRamp>},
      {Id::ServiceRfctlPowerAtten, SetServiceInt<&S::SetRfPowerAtten>},
      {Id::ServiceRfctlPowerAttenQuery, WriteServiceInt<&A::RfPowerAtten>},
      {Id::ServiceRfctlPowerAtt2, SetServiceInt<&S::SetRfPowerAtten2>},
      {Id::ServiceRfctlPowerAtt2Query, WriteServiceInt<&A::RfPowerAtten2>},
      {Id::ServiceRfctlPowerDac, SetServiceInt<&S::SetRfPowerDac>},
      {Id::ServiceRfctlPowerDacQuery, WriteServiceInt<&A::RfPowerDac>},
      {Id::ServiceRfctlPowerDac2, SetServiceInt<&S::SetRfPowerDac2>},
      {Id::ServiceRfctlPowerDac2Query, WriteServiceInt<&A::RfPowerDac2>},
      {Id::ServiceSynthesizerDelayState, SetServiceBool<&S::SetSynthDelayState>},
      {Id::ServiceSynthesizerDelayStateQuery, WriteServiceBool<&A::SynthDelayState>},
      {Id::ServiceSynthesizerDelayValue, SetReal<SessionService, &S::SetSynthDelayValue>},
      {Id::ServiceSynthesizerDelayValueQuery, WriteRealOf<Adjustments, &A::SynthDelayValue>},
      {Id::ServiceLoctlPowerState, SetServiceBool<&S::SetLoDacControl>},
      {Id::ServiceLoctlPowerStateQuery, WriteServiceBool<&A::LoDacControl>},
      {Id::ServiceLoctlPowerRampState, SetServiceBool<&S::SetLoDacRamp>},
      {Id::ServiceLoctlPowerRampStateQuery, WriteServiceBool<&A::LoDacRamp>},
      {Id::ServiceLoctlPowerDac, SetServiceInt<&S::SetLoDacValue>},
      {Id::ServiceLoctlPowerDacQuery, WriteServiceInt<&A::LoDacValue>},
      {Id::ServiceLoctlPowerRamplitude, SetServiceInt<&S::SetLoDacRampAmplitude>},
      {Id::ServiceLoctlPowerRamplitudeQuery, WriteServiceInt<&A::LoDacRampAmplitude>},
  };
  // The rows only feed the table here; a row whose id is already bound elsewhere would be a second
  // Set for that command, so keep each id in one place.
  for (const auto& [id, handler] : rows) table.Set(id, handler);
}

// ---- factory sweeps and the engine's service writes

template <EngineServiceWrite Write>
void WriteThroughEngine(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
  // The name or data is read into a local before the engine is looked up, so a malformed string is
  // reported whatever the state of the engine. The kind of write is fixed by the template
  // argument, which lets one body serve several commands.
  const std::string text = ReadUnquotedString(p[0]);
  WriteEngineServiceData(FindSessionEngine(parser), Write, text);
}

// The family 23 power tables' save (kind 4 RF, 3 LO); its 200 carries no text of its own.
template <int Kind>
void SavePowerTable(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
  const std::string text = ReadUnquotedString(p[0]);
  TScanner* engine = FindSessionEngine(parser);
  // A missing engine and a failed write end in the same error. The null test must stay on the
  // left, since the call on the right goes through the pointer.
  if (!engine || !engine->WritePowerTableFromFile(text, Kind)) throw BareExecutionError();
}

// Sets one code of the table named by the template argument. The value is passed on as a real,
// without the rounding that the ALC row below applies. The session's channels go along with the
// engine.
template <T7614Table Table>
void SetTableCode(CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
  SetEngineSynt7614TableConstant(FindSessionEngine(parser), ChannelsOf(parser), Table, ReadReal(p[0]));
}

void RegisterAdjustmentData(CommandHandlerTable& table) {
  // The two factory sweeps are actions without a parameter: each makes one call on the service
  // object and writes no answer.
  table.Set(Id::ServiceSweepFrequencyFactory, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    SessionService(parser).SetFactorySweep();
  });
  table.Set(Id::ServiceSweepFrequencyFact2, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    SessionService(parser).SetFactorySweep2();
  });
  // The RF and LO slope commands hand over their text under the same write kind, RfControlData;
  // only the LO power calibration uses a kind of its own.
  table.Set(Id::ServiceRfctlSlope, WriteThroughEngine<EngineServiceWrite::RfControlData>);
  table.Set(Id::ServiceLoctlSlope, WriteThroughEngine<EngineServiceWrite::RfControlData>);
  table.Set(Id::ServiceLoctlPwrcal, WriteThroughEngine<EngineServiceWrite::LoPowerFromFile>);
  table.Set(Id::ServiceS7459LmxRfPowerCode, SetTableCode<T7614Table::RfPower>);
  table.Set(Id::ServiceS7459LmxLoPowerCode, SetTableCode<T7614Table::LoPower>);
  // One ALC row: code A the first value, code B the second.
  table.Set(Id::ServiceS7459AlcRfCorrectionCode, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // Both codes are rounded to 32-bit integers and then held as doubles, which represent them
    // exactly: 10.6 and 20.2 become 11 and 20. Two separate initializers also fix the order, so an
    // unreadable first value is reported before the second is read.
    const double codeA = ReadRounded(p[0]), codeB = ReadRounded(p[1]);
    SetEngineSynt7614TableConstant(FindSessionEngine(parser), ChannelsOf(parser), T7614Table::RfAlc, codeA, codeB);
  });
  // The kind passed to WritePowerTableFromFile is all that tells the two saves apart, so swapping
  // 4 and 3 would send a file to the other table without an error at compile time.
  table.Set(Id::ServiceS7459LmxRfPowerTableSave, SavePowerTable<4>);
  table.Set(Id::ServiceS7459LmxLoPowerTableSave, SavePowerTable<3>);
  table.Set(Id::ServiceS7459AlcRfCorrectionTableSave, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    const std::string text = ReadUnquotedString(p[0]);
    TScanner* engine = FindSessionEngine(parser);
    // The write is tried only if EngineSynt7614 accepts the engine, so another kind of engine ends
    // in the same bare error as a failed write. This extra test is why the ALC save does not share
    // SavePowerTable.
    if (!EngineSynt7614(engine) || !engine->WriteRfAlcFromFile(text)) throw BareExecutionError();
  });
}

}  // namespace service_commands

// Opens the Service family once and then lets each group add its handlers to the same table. The
// groups bind separate commands and read nothing back from the table, so their order among
// themselves does not matter, but BeginFamily stays ahead of them.
void RegisterServiceCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::Service);
  service_commands::RegisterCapabilities(table);
  service_commands::RegisterReceiver(table);
  service_commands::RegisterPowerControl(table);
  service_commands::RegisterAdjustmentData(table);
}

}  // namespace orbel
