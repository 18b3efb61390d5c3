// CALCulate time domain: a trace's transform (type, stimulus, window, Kaiser beta or impulse
// width, unit, reflection type, DC handling) and its gate (type, shape, window), each in both
// addressing forms, and the harmonic grid the low-pass transform asks of the channel's sweep.
#include "model/channel/channel_accessors.h"
#include "model/plan/harmonic_grid.h"
#include "scpi/commands/calculate_targets.h"
#include "scpi/commands/command_handlers.h"

namespace orbel {

// Named after the file: the unity batches join the files of the folder.
namespace transform_commands {

using Id = CommandId;

// The sweep of the channel, whatever the trace: neither form resolves a trace.
void SetHarmonicGridOfChannel(CScpiParser& parser, const ParsedParameters&, const HeaderSuffixes& s) {
  // The channel comes from the header's suffix, and the grid is applied to the plan of that
  // channel's scan range. Since the grid belongs to the sweep, it concerns all traces of the
  // channel.
  SetHarmonicGrid(GetScanRange(ChannelsOf(parser), CalculateChannelOf(s)).Plan());
}

// Each setting is bound in pairs: the first id is the selected-trace form, the second the form
// that names its trace. Both ids of a call must belong to the same setting. Set commands go
// through TraceTimeDomain, while queries read a stored value straight from TraceSettings, or ask
// TraceTimeDomain when it is a word or a derived number.
void RegisterTransform(CommandHandlerTable& table) {
  // The on/off switches of this file name a check order of their own, and the other settings keep
  // the default. The order can decide which error a client sees when both the trace and the value
  // are wrong, so keep it when changing these bindings.
  SetTwinSetting<ReadBool, OnPart<PartTimeDomain, &TraceTimeDomain::SetTransform>, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedTransformTimeState, Id::CalculateTraceTransformTimeState);
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::Transform, kWriteBool>>(
      table, Id::CalculateSelectedTransformTimeStateQuery, Id::CalculateTraceTransformTimeStateQuery);
  // Types, shapes and units travel as words. TraceTimeDomain translates them in both directions,
  // so a new word is added there and not in this table.
  SetTwinSetting<ReadCharData, OnPart<PartTimeDomain, &TraceTimeDomain::SetTransformTypeText>>(
      table, Id::CalculateSelectedTransformTimeType, Id::CalculateTraceTransformTimeType);
  SetTwinBody<WriteOfPart<PartTimeDomain, &TraceTimeDomain::GetTransformTypeText, WriteTextReply>>(
      table, Id::CalculateSelectedTransformTimeTypeQuery, Id::CalculateTraceTransformTimeTypeQuery);
  SetTwinSetting<ReadCharData, OnPart<PartTimeDomain, &TraceTimeDomain::SetTransformStimulusText>>(
      table, Id::CalculateSelectedTransformTimeStimulus, Id::CalculateTraceTransformTimeStimulus);
  // The reply comes from the text getter that belongs to the setter above, so what a client reads
  // is the wording TraceTimeDomain uses and not an echo of what was sent.
  SetTwinBody<WriteOfPart<PartTimeDomain, &TraceTimeDomain::GetTransformStimulusText, WriteTextReply>>(
      table, Id::CalculateSelectedTransformTimeStimulusQuery, Id::CalculateTraceTransformTimeStimulusQuery);

  // the time window, in the unit UNIT selects
  SetTwinSetting<ReadPowerLevel, OnPart<PartTimeDomain, &TraceTimeDomain::SetTransformStart>>(
      table, Id::CalculateSelectedTransformTimeStart, Id::CalculateTraceTransformTimeStart);
  // Start and stop are stored fields, so their queries read the settings directly.
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::TransformStart, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeStartQuery, Id::CalculateTraceTransformTimeStartQuery);
  SetTwinSetting<ReadPowerLevel, OnPart<PartTimeDomain, &TraceTimeDomain::SetTransformStop>>(
      table, Id::CalculateSelectedTransformTimeStop, Id::CalculateTraceTransformTimeStop);
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::TransformStop, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeStopQuery, Id::CalculateTraceTransformTimeStopQuery);
  // Center and span describe the same window as start and stop. They have no field bound here, so
  // both setting and reading go through TraceTimeDomain.
  SetTwinSetting<ReadPowerLevel, OnPart<PartTimeDomain, &TraceTimeDomain::SetTransformCenter>>(
      table, Id::CalculateSelectedTransformTimeCenter, Id::CalculateTraceTransformTimeCenter);
  SetTwinBody<WriteOfPart<PartTimeDomain, &TraceTimeDomain::GetTransformCenter, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeCenterQuery, Id::CalculateTraceTransformTimeCenterQuery);
  // Changing the span changes the window that the start and stop queries report, so a client
  // should use one pair or the other and not mix them carelessly.
  SetTwinSetting<ReadPowerLevel, OnPart<PartTimeDomain, &TraceTimeDomain::SetTransformSpan>>(
      table, Id::CalculateSelectedTransformTimeSpan, Id::CalculateTraceTransformTimeSpan);
  SetTwinBody<WriteOfPart<PartTimeDomain, &TraceTimeDomain::GetTransformSpan, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeSpanQuery, Id::CalculateTraceTransformTimeSpanQuery);

  // window shape: the Kaiser beta, or the impulse width (the step rise time) it gives
  SetTwinSetting<ReadPowerLevel, OnPart<PartTimeDomain, &TraceTimeDomain::SetKaiserBeta>>(
      table, Id::CalculateSelectedTransformTimeKbessel, Id::CalculateTraceTransformTimeKbessel);
  // The beta is the stored value of the window shape, so this query reads the field itself.
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::TransformKiser, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeKbesselQuery, Id::CalculateTraceTransformTimeKbesselQuery);
  SetTwinSetting<ReadPowerLevel, OnPart<PartTimeDomain, &TraceTimeDomain::SetImpulseWidth>>(
      table, Id::CalculateSelectedTransformTimeImpulseWidth, Id::CalculateTraceTransformTimeImpulseWidth);
  // The width is asked of TraceTimeDomain and not read from a field, because it is derived; a
  // change of the beta therefore shows up here too.
  SetTwinBody<WriteOfPart<PartTimeDomain, &TraceTimeDomain::GetImpulseWidth, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeImpulseWidthQuery, Id::CalculateTraceTransformTimeImpulseWidthQuery);
  // The step rise time is bound to the same setter and getter as the impulse width, so a value set
  // under one header is read back under the other.
  SetTwinSetting<ReadPowerLevel, OnPart<PartTimeDomain, &TraceTimeDomain::SetImpulseWidth>>(
      table, Id::CalculateSelectedTransformTimeStepRtime, Id::CalculateTraceTransformTimeStepRtime);
  SetTwinBody<WriteOfPart<PartTimeDomain, &TraceTimeDomain::GetImpulseWidth, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeStepRtimeQuery, Id::CalculateTraceTransformTimeStepRtimeQuery);

  // The unit decides how the numbers of the time window are meant, so a client that changes it
  // should read start and stop afresh.
  SetTwinSetting<ReadCharData, OnPart<PartTimeDomain, &TraceTimeDomain::SetTransformUnitText>>(
      table, Id::CalculateSelectedTransformTimeUnit, Id::CalculateTraceTransformTimeUnit);
  SetTwinBody<WriteOfPart<PartTimeDomain, &TraceTimeDomain::GetTransformUnitText, WriteTextReply>>(
      table, Id::CalculateSelectedTransformTimeUnitQuery, Id::CalculateTraceTransformTimeUnitQuery);
  // A word again, handled like the transform type above.
  SetTwinSetting<ReadCharData, OnPart<PartTimeDomain, &TraceTimeDomain::SetReflectionTypeText>>(
      table, Id::CalculateSelectedTransformTimeReflectionType, Id::CalculateTraceTransformTimeReflectionType);
  SetTwinBody<WriteOfPart<PartTimeDomain, &TraceTimeDomain::GetReflectionTypeText, WriteTextReply>>(
      table, Id::CalculateSelectedTransformTimeReflectionTypeQuery, Id::CalculateTraceTransformTimeReflectionTypeQuery);
  SetTwinSetting<ReadBool, OnPart<PartTimeDomain, &TraceTimeDomain::SetExtrapolateDC>,
                 TwinCheckOrder::IndexedTraceFirst>(table, Id::CalculateSelectedTransformTimeExtrapolateDcState,
                                                    Id::CalculateTraceTransformTimeExtrapolateDcState);
  // The switch and the DC value below are separate fields with separate headers, and each query
  // reports its own field whatever the other holds.
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::ExtrapolateDC, kWriteBool>>(
      table, Id::CalculateSelectedTransformTimeExtrapolateDcStateQuery,
      Id::CalculateTraceTransformTimeExtrapolateDcStateQuery);
  // The value is a plain number read like the other numbers of the transform, with ReadPowerLevel.
  SetTwinSetting<ReadPowerLevel, OnPart<PartTimeDomain, &TraceTimeDomain::SetDCValue>>(
      table, Id::CalculateSelectedTransformTimeDcValue, Id::CalculateTraceTransformTimeDcValue);
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::DCValue, kWriteReal>>(
      table, Id::CalculateSelectedTransformTimeDcValueQuery, Id::CalculateTraceTransformTimeDcValueQuery);

  // Bound straight to the table and not through the twin templates, because those work on a trace
  // and this needs only the channel. Both headers therefore do the same, and the trace named in
  // the second form plays no part.
  table.Set(Id::CalculateSelectedTransformTimeLpfrequency, SetHarmonicGridOfChannel);
  table.Set(Id::CalculateTraceTransformTimeLpfrequency, SetHarmonicGridOfChannel);
}

// Follows the pattern of RegisterTransform, with the gate's own fields: moving the gate does not
// go through the transform's start and stop, or the other way round.
void RegisterGate(CommandHandlerTable& table) {
  SetTwinSetting<ReadBool, OnPart<PartTimeDomain, &TraceTimeDomain::SetGating>, TwinCheckOrder::IndexedTraceFirst>(
      table, Id::CalculateSelectedFilterGateTimeState, Id::CalculateTraceFilterGateTimeState);
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::Gating, kWriteBool>>(
      table, Id::CalculateSelectedFilterGateTimeStateQuery, Id::CalculateTraceFilterGateTimeStateQuery);
  // The gate's type and its shape are two independent words, each with its own setter and getter.
  SetTwinSetting<ReadCharData, OnPart<PartTimeDomain, &TraceTimeDomain::SetGatingTypeText>>(
      table, Id::CalculateSelectedFilterGateTimeType, Id::CalculateTraceFilterGateTimeType);
  SetTwinBody<WriteOfPart<PartTimeDomain, &TraceTimeDomain::GetGatingTypeText, WriteTextReply>>(
      table, Id::CalculateSelectedFilterGateTimeTypeQuery, Id::CalculateTraceFilterGateTimeTypeQuery);
  SetTwinSetting<ReadCharData, OnPart<PartTimeDomain, &TraceTimeDomain::SetGatingShapeText>>(
      table, Id::CalculateSelectedFilterGateTimeShape, Id::CalculateTraceFilterGateTimeShape);
  SetTwinBody<WriteOfPart<PartTimeDomain, &TraceTimeDomain::GetGatingShapeText, WriteTextReply>>(
      table, Id::CalculateSelectedFilterGateTimeShapeQuery, Id::CalculateTraceFilterGateTimeShapeQuery);
  // The gate's numbers are read with ReadReal, while the transform's use ReadPowerLevel. Keep each
  // group with its reader, as the two may differ in what they accept.
  SetTwinSetting<ReadReal, OnPart<PartTimeDomain, &TraceTimeDomain::SetGatingStart>>(
      table, Id::CalculateSelectedFilterGateTimeStart, Id::CalculateTraceFilterGateTimeStart);
  // As with the transform, start and stop are stored and read from the settings.
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::GatingStart, kWriteReal>>(
      table, Id::CalculateSelectedFilterGateTimeStartQuery, Id::CalculateTraceFilterGateTimeStartQuery);
  SetTwinSetting<ReadReal, OnPart<PartTimeDomain, &TraceTimeDomain::SetGatingStop>>(
      table, Id::CalculateSelectedFilterGateTimeStop, Id::CalculateTraceFilterGateTimeStop);
  SetTwinBody<WriteOfPart<PartSettings, &TraceSettings::GatingStop, kWriteReal>>(
      table, Id::CalculateSelectedFilterGateTimeStopQuery, Id::CalculateTraceFilterGateTimeStopQuery);
  SetTwinSetting<ReadReal, OnPart<PartTimeDomain, &TraceTimeDomain::SetGatingCenter>>(
      table, Id::CalculateSelectedFilterGateTimeCenter, Id::CalculateTraceFilterGateTimeCenter);
  // The gate's center and span are asked of TraceTimeDomain, so they follow a change of start or
  // stop.
  SetTwinBody<WriteOfPart<PartTimeDomain, &TraceTimeDomain::GetGatingCenter, kWriteReal>>(
      table, Id::CalculateSelectedFilterGateTimeCenterQuery, Id::CalculateTraceFilterGateTimeCenterQuery);
  SetTwinSetting<ReadReal, OnPart<PartTimeDomain, &TraceTimeDomain::SetGatingSpan>>(
      table, Id::CalculateSelectedFilterGateTimeSpan, Id::CalculateTraceFilterGateTimeSpan);
  SetTwinBody<WriteOfPart<PartTimeDomain, &TraceTimeDomain::GetGatingSpan, kWriteReal>>(
      table, Id::CalculateSelectedFilterGateTimeSpanQuery, Id::CalculateTraceFilterGateTimeSpanQuery);
}

}  // namespace transform_commands

void RegisterTransformCommands(CommandHandlerTable& table) {
  // The family is opened before either half registers, since both add their commands to the same
  // table.
  table.BeginFamily(CommandFamily::Transform);
  transform_commands::RegisterTransform(table);
  transform_commands::RegisterGate(table);
}

}  // namespace orbel
