// The common commands that act on the instrument (*IDN?, *RST, *TST?, *TRG, *OPC, *OPC?,
// *WAI), SYSTem:VERSion?, and the ABORt, INITiate and TRIGger subsystems.
#include "app/main_window_services.h"
#include "foundation/abort.h"
#include "link/device.h"
#include "model/channel_accessors.h"
#include "scpi/command_handlers.h"
#include "scpi/engine_hooks.h"
#include "scpi/scpi_parser.h"
#include "scpi/sweep_engine_access.h"

namespace orbel {

namespace {

// Both codes are compared directly with TScanner::TriggerSource, so they must keep to the
// numbering of that field.
constexpr int kTriggerSourceExternal = 1;
constexpr int kTriggerSourceBus = 3;

// The checks that TRIGger:IMMediate and TRIGger:SINGle share, then the trigger.
void FireCheckedTrigger(TScanner& scanner) {
  // Readiness is tested first, so an engine that is not ready answers with 240 whatever its sweep
  // state or trigger source is.
  if (!SweepEngineReady(scanner)) throw EAbort("Analyzer not ready", 240);
  if (scanner.SweepState() != TSweepState::Wait)
    throw EAbort("Trigger system is not in the trigger wait state", 211);
  // The external source alone is refused; every other source, the bus included, may be triggered
  // by these commands.
  if (scanner.TriggerSource == kTriggerSourceExternal) throw EAbort("Invalid trigger source", 212);
  scanner.FireTrigger();
}

// Initiate modes of a channel's scan range.
constexpr int kHold = 0;
constexpr int kSingle = 1;
// INITiate:CONTinuous switches between this mode and hold, while INITiate:IMMediate sets kSingle
// and does so only from hold.
constexpr int kContinuous = 2;

// Header suffixes count channels from 1 and the accessors from 0, so suffix 3 gives index 2. A
// header without digits carries suffix 1 and so means index 0. Whether the channel is in use is
// not checked here.
int ChannelOf(const HeaderSuffixes& suffixes) { return static_cast<int>(suffixes[0]) - 1; }

// Hold is written after the preset, so it is the last trigger mode a channel gets here, and the
// loop covers the channels that are in use once the preset is done.
void ResetAnalyzer() {
  PresetAnalyzer();
  for (int i = 0; i < GetChannelCount(); ++i) GetScanRange(i).SetTriggerMode(kHold);
}

// ABORt: the single sweeps end, continuous channels keep running; the engine's update bracket
// rebuilds the sweep list once and arms the trigger again.
void AbortSweeps() {
  TScanner* scanner = EngineHooks().sweepEngine;
  if (scanner) scanner->BeginUpdate();
  // Only channels in use are visited, so no index check fails between the bracket's ends.
  for (int i = 0; i < GetChannelCount(); ++i) {
    TScanRange& range = GetScanRange(i);
    if (range.TriggerMode == kSingle) range.SetTriggerMode(kHold);
  }
  if (scanner) scanner->EndUpdate();
}

// A *TRG under another trigger source returns silently, because the source is tested before
// readiness; the two errors below can arise only with the bus source.
void TriggerBus() {
  TScanner& scanner = SweepEngine();
  if (scanner.TriggerSource != kTriggerSourceBus) return;
  if (!SweepEngineReady(scanner)) throw EAbort("Analyzer not ready", 240);
  if (scanner.SweepState() != TSweepState::Wait) throw EAbort("Trigger ignored", 211);
  scanner.FireTrigger();
}

// A setter by text and its query, on the sweep engine.
using TextSetter = void (TScanner::*)(std::string_view);
using TextGetter = std::string (TScanner::*)() const;

// The setter is a template argument, so each instantiation is a plain function with the signature
// that the handler table takes. For character data, ReadCharData passes on the spelling of the
// item list: with an item "EXTernal", a received "EXT" reaches the setter as "EXTernal".
template <TextSetter set>
void SetByText(CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
  (SweepEngine().*set)(ReadCharData(p[0]));
}

template <TextGetter get>
void WriteTextOf(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
  parser.WriteText((SweepEngine().*get)());
}

using BoolSetter = void (TScanner::*)(bool);
using BoolField = bool TScannerSettings::*;  // the stored switches

template <BoolSetter set>
void SetBool(CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
  (SweepEngine().*set)(ReadBool(p[0]));
}

// Reads the stored switch through a pointer to member of TScannerSettings, which works on the
// engine because TScanner derives from it.
template <BoolField field>
void WriteBoolOf(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
  parser.WriteBool(SweepEngine().*field);
}

}  // namespace

// The handlers capture nothing and fetch the engine or the channel when they run, so filling the
// table does not touch the sweep engine. Refusals are thrown as EAbort with an error number
// instead of being written to the parser.
void RegisterCommonTriggerCommands(CommandHandlerTable& table) {
  table.Set(CommandId::CommonIdnQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteString(TDevice::Instance().GetIdentification());
  });
  table.Set(CommandId::CommonRst, [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes&) { ResetAnalyzer(); });
  table.Set(CommandId::CommonTstQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteText(HasHardwareWarnings() ? "1" : "0");
  });
  table.Set(CommandId::CommonTrg, [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes&) { TriggerBus(); });
  table.Set(CommandId::CommonOpc, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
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

  table.Set(CommandId::Abort, [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes&) { AbortSweeps(); });
  table.Set(CommandId::InitiateContinuous, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes& s) {
    // Off leads to hold from any mode, also from a single sweep that INITiate:IMMediate started.
    GetScanRange(ChannelOf(s)).SetTriggerMode(ReadBool(p[0]) ? kContinuous : kHold);
  });
  table.Set(CommandId::InitiateContinuousQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
    // A channel in single mode reads as off here, the same as one in hold.
    parser.WriteBool(GetScanRange(ChannelOf(s)).TriggerMode == kContinuous);
  });
  table.Set(CommandId::InitiateImmediate, [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes& s) {
    TScanRange& range = GetScanRange(ChannelOf(s));
    // Only a channel in hold accepts the command; one in single or continuous mode is refused with
    // 213 and keeps its mode.
    if (range.TriggerMode != kHold) throw EAbort("Init ignored", 213);
    range.SetTriggerMode(kSingle);
  });
  table.Set(CommandId::InitiateContinuousAll, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
    const int mode = ReadBool(p[0]) ? kContinuous : kHold;
    // Goes up to the maximum channel count through the raw accessor, so channels not in use get
    // the mode too, unlike in ResetAnalyzer and AbortSweeps.
    for (int i = 0; i < GetMaxChannelCount(); ++i) GetRawScanRange(i).SetTriggerMode(mode);
  });

  table.Set(CommandId::TriggerSequenceImmediate, [](CScpiParser&, const ParsedParameters&, const HeaderSuffixes&) {
    FireCheckedTrigger(SweepEngine());
  });
  table.Set(CommandId::TriggerSequenceSingle, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    FireCheckedTrigger(SweepEngine());
    // Comes after the trigger on purpose of order: when FireCheckedTrigger throws, this call is
    // not reached and the parser gets no pending mark.
    parser.SetSinglePending();
  });
  table.Set(CommandId::TriggerSequenceSource, SetByText<&TScanner::SetTriggerSourceStr>);
  table.Set(CommandId::TriggerSequenceSourceQuery, WriteTextOf<&TScanner::GetTriggerSourceStr>);
  table.Set(CommandId::TriggerSequenceScope, SetByText<&TScanner::SetTriggerScopeStr>);
  table.Set(CommandId::TriggerSequenceScopeQuery, WriteTextOf<&TScanner::GetTriggerScopeStr>);
  table.Set(CommandId::TriggerSequencePoint, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
    // The point switch is stored as 1 for on and 0 for off, and the query below reports on for
    // exactly 1.
    SweepEngine().SetTriggerEvent(ReadBool(p[0]) ? 1 : 0);
  });
  table.Set(CommandId::TriggerSequencePointQuery, [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
    parser.WriteBool(SweepEngine().TriggerEvent == 1);
  });
  table.Set(CommandId::TriggerSequenceExternalSlope, SetByText<&TScanner::SetTriggerPolarityStr>);
  table.Set(CommandId::TriggerSequenceExternalSlopeQuery, WriteTextOf<&TScanner::GetTriggerPolarityStr>);
  table.Set(CommandId::TriggerSequenceExternalDelay, [](CScpiParser&, const ParsedParameters& p, const HeaderSuffixes&) {
    SweepEngine().SetTriggerDelay(ReadReal(p[0]));
  });
  table.Set(CommandId::TriggerSequenceExternalDelayQuery,
            [](CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes&) {
              parser.WriteReal(SweepEngine().TriggerDelay);
            });
  table.Set(CommandId::TriggerSequenceExternalPosition, SetByText<&TScanner::SetTriggerPositionStr>);
  table.Set(CommandId::TriggerSequenceExternalPositionQuery, WriteTextOf<&TScanner::GetTriggerPositionStr>);
  table.Set(CommandId::TriggerSequenceExternalRoute, SetByText<&TScanner::SetInTrigRouteStr>);
  table.Set(CommandId::TriggerSequenceExternalRouteQuery, WriteTextOf<&TScanner::GetInTrigRouteStr>);
  table.Set(CommandId::TriggerOutputState, SetBool<&TScanner::SetOutTrigEnable>);
  table.Set(CommandId::TriggerOutputStateQuery, WriteBoolOf<&TScanner::OutTrigEnable>);
  table.Set(CommandId::TriggerOutputPolarity, SetByText<&TScanner::SetOutTrigPolarityStr>);
  table.Set(CommandId::TriggerOutputPolarityQuery, WriteTextOf<&TScanner::GetOutTrigPolarityStr>);
  table.Set(CommandId::TriggerOutputFunction, SetByText<&TScanner::SetOutTrigFunctionStr>);
  table.Set(CommandId::TriggerOutputFunctionQuery, WriteTextOf<&TScanner::GetOutTrigFunctionStr>);
  table.Set(CommandId::TriggerOutputRoute, SetByText<&TScanner::SetOutTrigRouteStr>);
  table.Set(CommandId::TriggerOutputRouteQuery, WriteTextOf<&TScanner::GetOutTrigRouteStr>);
  table.Set(CommandId::TriggerSequenceAverage, SetBool<&TScanner::SetAvgTrigger>);
  table.Set(CommandId::TriggerSequenceAverageQuery, WriteBoolOf<&TScanner::AvgTrigger>);
  table.Set(CommandId::TriggerSequenceStatusQuery, WriteTextOf<&TScanner::GetSweepStateStr>);
  table.Set(CommandId::TriggerSequenceWait, [](CScpiParser& parser, const ParsedParameters& p, const HeaderSuffixes&) {
    // The state is passed as a function, so TriggerWait gets the current one whenever it calls it
    // instead of a value frozen when the command arrived.
    parser.TriggerWait(ReadCharData(p[0]), [] { return TriggerStateOf(SweepEngine().SweepState()); });
  });
}

}  // namespace orbel
