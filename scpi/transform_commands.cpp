// CALCulate time domain: a trace's transform (type, stimulus, window, Kaiser beta or impulse
// width, unit, reflection type, DC handling) and its gate (type, shape, window), each in both
// addressing forms, and the harmonic grid the low-pass transform asks of the channel's sweep.
#include "model/channel_accessors.h"
#include "model/harmonic_grid.h"
#include "scpi/calculate_targets.h"
#include "scpi/command_handlers.h"

namespace orbel {

// Named after the file: the unity batches join the files of the folder.
namespace transform_commands {

using Id = CommandId;

// The sweep of the channel, whatever the trace: neither form resolves a trace.
void SetHarmonicGridOfChannel(CScpiParser&, const ParsedParameters&, const HeaderSuffixes& s) {
  // The header suffixes alone pick the channel; the parser and the parameters are not used. The
  // grid is set on that channel's scan range, so the command acts on the sweep that the channel's
  // traces share.
  SetHarmonicGrid(GetScanRange(CalculateChannelOf(s)));
}

// A setting takes two calls: SetTwinSetting names the reader of the parameter and the TTrace
// setter it feeds, and SetTwinBody names the value the query writes and its writer. Both take the
// selected-trace id first and the indexed-trace id second. The ids share one type, so the compiler
// accepts swapped or mismatched ones; check all four when adding a setting.
void RegisterTransform(CommandHandlerTable& table) {
  // The check order is named for the three on/off settings here and in RegisterGate: transform, DC
  // extrapolation and gating. The other settings leave it at the template's default, so keep the
  // argument when copying one of these three.
  SetTwinSetting<ReadBool, &TTrace::SetTransform, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedTransformTimeState, Id::CalculateTraceTransformTimeState);
  // PartSettings goes with a member of TraceSettings and PartTrace with a getter of TTrace; the
  // part and the member pointer have to be changed together.
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::Transform, kWriteBool>>(
      table, Id::CalculateSelectedTransformTimeStateQuery, Id::CalculateTraceTransformTimeStateQuery);
  // The type passes as text in both directions, through a setter and a getter of TTrace, so no
  // type name is spelled out in this table.
  SetTwinSetting<ReadCharData, &TTrace::SetTransformTypeText>(table, Id::CalculateSelectedTransformTimeType,
                                                              Id::CalculateTraceTransformTimeType);
  SetTwinBody<WriteOfPart<PartTrace, &TTrace::GetTransformTypeText, WriteTextReply>>(
      table, Id::CalculateSelectedTransformTimeTypeQuery, Id::CalculateTraceTransformTimeTypeQuery);
  SetTwinSetting<ReadCharData, &TTrace::SetTransformStimulusText>(table, Id::CalculateSelectedTransformTimeStimulus,
                                                                  Id::CalculateTraceTransformTimeStimulus);
  SetTwinBody<WriteOfPart<PartTrace, &TTrace::GetTransformStimulusText, WriteTextReply>>(
      table, Id::CalculateSelectedTransformTimeStimulusQuery, Id::CalculateTraceTransformTimeStimulusQuery);

  // the time window, in the unit UNIT selects
  SetTwinSetting<ReadPowerLevel, &TTrace::SetTransformStart>(table, Id::CalculateSelectedTransformTimeStart,
                                                             Id::CalculateTraceTransformTimeStart);
  // Start and stop are answered from stored settings fields, although they are written through
  // TTrace setters. A setter that stopped updating its field would leave this query with the old
  // value.
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::TransformStart, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeStartQuery, Id::CalculateTraceTransformTimeStartQuery);
  SetTwinSetting<ReadPowerLevel, &TTrace::SetTransformStop>(table, Id::CalculateSelectedTransformTimeStop,
                                                            Id::CalculateTraceTransformTimeStop);
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::TransformStop, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeStopQuery, Id::CalculateTraceTransformTimeStopQuery);
  SetTwinSetting<ReadPowerLevel, &TTrace::SetTransformCenter>(table, Id::CalculateSelectedTransformTimeCenter,
                                                              Id::CalculateTraceTransformTimeCenter);
  // Center and span are answered by TTrace getters instead of settings fields, so their replies
  // follow whatever the getters work out at the time of the query.
  SetTwinBody<WriteOfPart<PartTrace, &TTrace::GetTransformCenter, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeCenterQuery, Id::CalculateTraceTransformTimeCenterQuery);
  SetTwinSetting<ReadPowerLevel, &TTrace::SetTransformSpan>(table, Id::CalculateSelectedTransformTimeSpan,
                                                            Id::CalculateTraceTransformTimeSpan);
  SetTwinBody<WriteOfPart<PartTrace, &TTrace::GetTransformSpan, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeSpanQuery, Id::CalculateTraceTransformTimeSpanQuery);

  // window shape: the Kaiser beta, or the impulse width (the step rise time) it gives
  SetTwinSetting<ReadPowerLevel, &TTrace::SetKaiserBeta>(table, Id::CalculateSelectedTransformTimeKbessel,
                                                         Id::CalculateTraceTransformTimeKbessel);
  // The beta is read from the settings field TransformKiser, while the impulse width below is
  // asked of the trace.
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::TransformKiser, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeKbesselQuery, Id::CalculateTraceTransformTimeKbesselQuery);
  SetTwinSetting<ReadPowerLevel, &TTrace::SetImpulseWidth>(table, Id::CalculateSelectedTransformTimeImpulseWidth,
                                                           Id::CalculateTraceTransformTimeImpulseWidth);
  SetTwinBody<WriteOfPart<PartTrace, &TTrace::GetImpulseWidth, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeImpulseWidthQuery, Id::CalculateTraceTransformTimeImpulseWidthQuery);
  // Step rise time has no setting of its own: it uses the setter and getter of the impulse width.
  // A value written by either command is therefore read back by both queries, and a change to
  // SetImpulseWidth reaches both commands.
  SetTwinSetting<ReadPowerLevel, &TTrace::SetImpulseWidth>(table, Id::CalculateSelectedTransformTimeStepRtime,
                                                           Id::CalculateTraceTransformTimeStepRtime);
  SetTwinBody<WriteOfPart<PartTrace, &TTrace::GetImpulseWidth, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeStepRtimeQuery, Id::CalculateTraceTransformTimeStepRtimeQuery);

  // The time window commands above take their numbers in this unit, so a client should select the
  // unit before it sends times that rely on it.
  SetTwinSetting<ReadCharData, &TTrace::SetTransformUnitText>(table, Id::CalculateSelectedTransformTimeUnit,
                                                              Id::CalculateTraceTransformTimeUnit);
  SetTwinBody<WriteOfPart<PartTrace, &TTrace::GetTransformUnitText, WriteTextReply>>(
      table, Id::CalculateSelectedTransformTimeUnitQuery, Id::CalculateTraceTransformTimeUnitQuery);
  SetTwinSetting<ReadCharData, &TTrace::SetReflectionTypeText>(table, Id::CalculateSelectedTransformTimeReflectionType,
                                                               Id::CalculateTraceTransformTimeReflectionType);
  SetTwinBody<WriteOfPart<PartTrace, &TTrace::GetReflectionTypeText, WriteTextReply>>(
      table, Id::CalculateSelectedTransformTimeReflectionTypeQuery, Id::CalculateTraceTransformTimeReflectionTypeQuery);
  // Written through the trace but answered from the settings field, like the transform's own
  // state.
  SetTwinSetting<ReadBool, &TTrace::SetExtrapolateDC, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedTransformTimeExtrapolateDcState, Id::CalculateTraceTransformTimeExtrapolateDcState);
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::ExtrapolateDC, kWriteBool>>(
      table, Id::CalculateSelectedTransformTimeExtrapolateDcStateQuery,
      Id::CalculateTraceTransformTimeExtrapolateDcStateQuery);
  // Nothing here ties the value to the extrapolation switch above: the two are registered as
  // separate settings, so a rule between them has to be kept by the trace.
  SetTwinSetting<ReadPowerLevel, &TTrace::SetDCValue>(table, Id::CalculateSelectedTransformTimeDcValue,
                                                      Id::CalculateTraceTransformTimeDcValue);
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::DCValue, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeDcValueQuery, Id::CalculateTraceTransformTimeDcValueQuery);

  // Both ids get the same handler through table.Set, since the twin helpers above work on a trace
  // and this command needs only the channel. It is an action with no stored value of its own, and
  // no query is registered beside it.
  table.Set(Id::CalculateSelectedTransformTimeLpfrequency, SetHarmonicGridOfChannel);
  table.Set(Id::CalculateTraceTransformTimeLpfrequency, SetHarmonicGridOfChannel);
}

// Same scheme as RegisterTransform: a reader with a TTrace setter, then a query body, each for the
// selected and the indexed trace.
void RegisterGate(CommandHandlerTable& table) {
  SetTwinSetting<ReadBool, &TTrace::SetGating, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedFilterGateTimeState, Id::CalculateTraceFilterGateTimeState);
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::Gating, kWriteBool>>(
      table, Id::CalculateSelectedFilterGateTimeStateQuery, Id::CalculateTraceFilterGateTimeStateQuery);
  // Gate type and shape are two separate text settings with their own setters and getters, and
  // neither registration refers to the other.
  SetTwinSetting<ReadCharData, &TTrace::SetGatingTypeText>(table, Id::CalculateSelectedFilterGateTimeType,
                                                           Id::CalculateTraceFilterGateTimeType);
  SetTwinBody<WriteOfPart<PartTrace, &TTrace::GetGatingTypeText, WriteTextReply>>(
      table, Id::CalculateSelectedFilterGateTimeTypeQuery, Id::CalculateTraceFilterGateTimeTypeQuery);
  SetTwinSetting<ReadCharData, &TTrace::SetGatingShapeText>(table, Id::CalculateSelectedFilterGateTimeShape,
                                                            Id::CalculateTraceFilterGateTimeShape);
  SetTwinBody<WriteOfPart<PartTrace, &TTrace::GetGatingShapeText, WriteTextReply>>(
      table, Id::CalculateSelectedFilterGateTimeShapeQuery, Id::CalculateTraceFilterGateTimeShapeQuery);
  // The gate times are read with ReadReal, where the transform times use ReadPowerLevel. A change
  // to one reader does not reach the other group, so pick the reader by group when adding a time.
  SetTwinSetting<ReadReal, &TTrace::SetGatingStart>(table, Id::CalculateSelectedFilterGateTimeStart,
                                                    Id::CalculateTraceFilterGateTimeStart);
  // As with the transform window, start and stop are answered from the settings, center and span
  // by the trace.
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::GatingStart, kWriteReal>>(
      table, Id::CalculateSelectedFilterGateTimeStartQuery, Id::CalculateTraceFilterGateTimeStartQuery);
  SetTwinSetting<ReadReal, &TTrace::SetGatingStop>(table, Id::CalculateSelectedFilterGateTimeStop,
                                                   Id::CalculateTraceFilterGateTimeStop);
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::GatingStop, kWriteReal>>(
      table, Id::CalculateSelectedFilterGateTimeStopQuery, Id::CalculateTraceFilterGateTimeStopQuery);
  // Center and span are a second way to address the gate that start and stop describe. All four go
  // through setters of the trace, which is the place to keep the two pairs consistent.
  SetTwinSetting<ReadReal, &TTrace::SetGatingCenter>(table, Id::CalculateSelectedFilterGateTimeCenter,
                                                     Id::CalculateTraceFilterGateTimeCenter);
  SetTwinBody<WriteOfPart<PartTrace, &TTrace::GetGatingCenter, kWriteReal>>(
      table, Id::CalculateSelectedFilterGateTimeCenterQuery, Id::CalculateTraceFilterGateTimeCenterQuery);
  SetTwinSetting<ReadReal, &TTrace::SetGatingSpan>(table, Id::CalculateSelectedFilterGateTimeSpan,
                                                   Id::CalculateTraceFilterGateTimeSpan);
  SetTwinBody<WriteOfPart<PartTrace, &TTrace::GetGatingSpan, kWriteReal>>(
      table, Id::CalculateSelectedFilterGateTimeSpanQuery, Id::CalculateTraceFilterGateTimeSpanQuery);
}

}  // namespace transform_commands

void RegisterTransformCommands(CommandHandlerTable& table) {
  // Comes before the two calls below, which hand over only the table and name no family
  // themselves.
  table.BeginFamily(CommandFamily::Transform);
  transform_commands::RegisterTransform(table);
  transform_commands::RegisterGate(table);
}

}  // namespace orbel
