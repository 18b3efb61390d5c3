// The common commands that act on the instrument (*IDN?, *RST, *TST?, *TRG, *OPC, *OPC?,
// *WAI), SYSTem:VERSion?, and the ABORt, INITiate and TRIGger subsystems.
#include "app/main_window_services.h"
#include "link/device.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/commands/handler_bindings.h"
#include "scpi/commands/session_engine.h"
#include "scpi/parser/scpi_parser.h"
#include "scpi/commands/sweep_engine_access.h"
#include "scpi/commands/session_analyzer.h"
#include "scpi/commands/session_window.h"
#include "instrument/session_operations.h"
#include "sweep/trigger_operations.h"

namespace orbel {

namespace {

// The header counts channels from 1 and the trigger operations from 0: INITiate2 gives 1. No range
// is checked here; the index goes on as it is.
int TriggerChannelOf(const HeaderSuffixes& suffixes) { return static_cast<int>(suffixes[0]) - 1; }

// The engine's settings by text, boolean or real.
template <auto Member>
constexpr CommandHandler kEngineText = SetByText<SessionEngine, Member>;
// Text settings are queried through a getter of the engine, so Member is a member function here,
// not a field.
template <auto Member>
constexpr CommandHandler kEngineTextQuery = WriteTextOf<SessionEngine, Member>;
// The setting goes through a setter of the engine, while the matching query below reads a field of
// the engine's settings. The two therefore take members of different classes, TScanner and
// TScannerSettings.
template <auto Member>
constexpr CommandHandler kEngineBool = SetBool<SessionEngine, Member>;
template <auto Member>
constexpr CommandHandler kEngineBoolQuery = WriteBoolOf<SessionEngineSettings, Member>;

}  // namespace

// Rows that only carry a value to or from the engine use the shared bindings; a lambda stands
// where a handler does more, such as converting a number or touching the parser's own state.
void RegisterCommonTriggerCommands(CommandHandlerTable& table) {
  table.BeginFamily(CommandFamily::CommonTrigger);
  table.Set(CommandId::CommonIdnQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteString(TDevice::Instance().GetIdentification());
  });
  table.Set(CommandId::CommonRst, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) { ResetSession(parser); });
  table.Set(CommandId::CommonTstQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // No test is run by this query: it reports whether hardware warnings are present. As usual for
    // *TST?, 0 stands for passed.
    parser.WriteText(SessionWindow(parser).HasHardwareWarnings() ? "1" : "0");
  });
  table.Set(CommandId::CommonTrg, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // *TRG is the bus trigger and has its own operation; the TRIGger:SEQuence commands below fire
    // the manual one. The two are not interchangeable.
    FireBusTrigger(FindSessionEngine(parser));
  });
  table.Set(CommandId::CommonOpc, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // What is still pending is known to the parser of the session, so *OPC, *OPC? and *WAI are
    // handed to it whole. The handler of *OPC? writes no answer itself.
    parser.OperationComplete();
  });
  table.Set(CommandId::CommonOpcQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.QueryOperationComplete();
  });
  table.Set(CommandId::CommonWai, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WaitPending();
  });
  table.Set(CommandId::SystemVersionQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteInt(1);
  });

  table.Set(CommandId::Abort, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // Takes the context of the session and no channel suffix: the abort is not limited to one
    // channel.
    AbortSessionSweeps(parser.Context());
  });
  table.Set(CommandId::InitiateContinuous, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes& s) {
    // The handler passes the channel set and an index instead of a channel, which leaves the
    // lookup to the operation. The query and INITiate:IMMediate do the same.
    SetChannelContinuous(ChannelsOf(parser), TriggerChannelOf(s), ReadBool(p[0]));
  });
  table.Set(CommandId::InitiateContinuousQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    parser.WriteBool(ChannelContinuous(ChannelsOf(parser), TriggerChannelOf(s)));
  });
  table.Set(CommandId::InitiateImmediate, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    InitiateChannel(ChannelsOf(parser), TriggerChannelOf(s));
  });
  table.Set(CommandId::InitiateContinuousAll, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // The form for all channels takes no suffix, so there is no index to convert.
    SetAllChannelsContinuous(ChannelsOf(parser), ReadBool(p[0]));
  });

  table.Set(CommandId::TriggerSequenceImmediate, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    FireManualTrigger(FindSessionEngine(parser));
  });
  table.Set(CommandId::TriggerSequenceSingle, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // The same trigger as IMMediate, followed by a mark on the parser that a single sweep is
    // pending. The mark comes second, so a trigger that fails with an exception leaves none
    // behind.
    FireManualTrigger(FindSessionEngine(parser));
    parser.SetSinglePending();
  });
  table.Set(CommandId::TriggerSequenceSource, kEngineText<&TScanner::SetTriggerSourceStr>);
  table.Set(CommandId::TriggerSequenceSourceQuery, kEngineTextQuery<&TScanner::GetTriggerSourceStr>);
  table.Set(CommandId::TriggerSequenceScope, kEngineText<&TScanner::SetTriggerScopeStr>);
  table.Set(CommandId::TriggerSequenceScopeQuery, kEngineTextQuery<&TScanner::GetTriggerScopeStr>);
  table.Set(CommandId::TriggerSequencePoint, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // The engine holds the trigger event as a number: ON stores 1 and OFF stores 0.
    SessionEngine(parser).SetTriggerEvent(ReadBool(p[0]) ? 1 : 0);
  });
  table.Set(CommandId::TriggerSequencePointQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    // Compares with 1 instead of converting to bool, so any other stored number is answered as
    // OFF.
    parser.WriteBool(SessionEngine(parser).Settings().TriggerEvent == 1);
  });
  table.Set(CommandId::TriggerSequenceExternalSlope, kEngineText<&TScanner::SetTriggerPolarityStr>);
  table.Set(CommandId::TriggerSequenceExternalSlopeQuery, kEngineTextQuery<&TScanner::GetTriggerPolarityStr>);
  // The delay follows the pattern of the boolean settings: written through the engine's setter,
  // read from the field of its settings, with no scaling in this row.
  table.Set(CommandId::TriggerSequenceExternalDelay, SetReal<SessionEngine, &TScanner::SetTriggerDelay>);
  table.Set(CommandId::TriggerSequenceExternalDelayQuery, WriteRealOf<SessionEngineSettings, &TScannerSettings::TriggerDelay>);
  table.Set(CommandId::TriggerSequenceExternalPosition, kEngineText<&TScanner::SetTriggerPositionStr>);
  table.Set(CommandId::TriggerSequenceExternalPositionQuery, kEngineTextQuery<&TScanner::GetTriggerPositionStr>);
  table.Set(CommandId::TriggerSequenceExternalRoute, kEngineText<&TScanner::SetInTrigRouteStr>);
  table.Set(CommandId::TriggerSequenceExternalRouteQuery, kEngineTextQuery<&TScanner::GetInTrigRouteStr>);
  table.Set(CommandId::TriggerOutputState, kEngineBool<&TScanner::SetOutTrigEnable>);
  table.Set(CommandId::TriggerOutputStateQuery, kEngineBoolQuery<&TScannerSettings::OutTrigEnable>);
  table.Set(CommandId::TriggerOutputPolarity, kEngineText<&TScanner::SetOutTrigPolarityStr>);
  table.Set(CommandId::TriggerOutputPolarityQuery, kEngineTextQuery<&TScanner::GetOutTrigPolarityStr>);
  table.Set(CommandId::TriggerOutputFunction, kEngineText<&TScanner::SetOutTrigFunctionStr>);
  table.Set(CommandId::TriggerOutputFunctionQuery, kEngineTextQuery<&TScanner::GetOutTrigFunctionStr>);
  table.Set(CommandId::TriggerOutputRoute, kEngineText<&TScanner::SetOutTrigRouteStr>);
  table.Set(CommandId::TriggerOutputRouteQuery, kEngineTextQuery<&TScanner::GetOutTrigRouteStr>);
  table.Set(CommandId::TriggerSequenceAverage, kEngineBool<&TScanner::SetAvgTrigger>);
  table.Set(CommandId::TriggerSequenceAverageQuery, kEngineBoolQuery<&TScannerSettings::AvgTrigger>);
  // The sweep state is bound as a query only; it reuses the text binding because its getter has
  // the same form as those of the settings.
  table.Set(CommandId::TriggerSequenceStatusQuery, kEngineTextQuery<&TScanner::GetSweepStateStr>);
  table.Set(CommandId::TriggerSequenceWait, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // The inner lambda fetches the engine and its sweep state each time it is called, so the wait
    // sees the present state and not the one at the start. It holds the parser by reference and
    // must not outlive it. The outer lambda still captures nothing, as a CommandHandler requires.
    parser.TriggerWait(ReadCharData(p[0]), [&parser] { return TriggerStateOf(SessionEngine(parser).SweepState()); });
  });
}

}  // namespace orbel
