// The measurement functions: what a trace measures, its scale, averaging, hold and memory,
// its analysis function, the display colours and the analyzer's channel and trace limits.
// Functions whose trace is optional address the channel's active trace when the selector
// names none.
#include "ividriver/zelna.h"

#include "ividriver/frame/instrument_frame.h"
#include "ividriver/frame/measurement_parameter.h"

#include <string>

namespace zelna = orbel::zelna;
using zelna::InstrumentCall;
using zelna::Requires;
using zelna::RunInstrumentCall;
using zelna::Status;
using zelna::StatusCheck;

namespace {

// A command on a channel's trace, its two %d the channel and trace numbers.
ViStatus traceCommand(ViSession vi, ViConstString selector, const char* format) {
  return RunInstrumentCall(vi, selector, Requires::ChannelAndTrace,
                           [&](InstrumentCall& c) { return c.Send(format, c.Channel(), c.Trace()); });
}

// A command whose trace is optional: "CALCulate<n>:" + tail, or "CALCulate<n>:TRACe<m>:" + tail
// for a named trace.
ViStatus optionalTraceCommand(ViSession vi, ViConstString selector, const char* tail) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
    if (c.NamesTrace()) return c.Send("CALCulate%d:TRACe%d:%s\n", c.Channel(), c.Trace(), tail);
    return c.Send("CALCulate%d:%s\n", c.Channel(), tail);
  });
}

// One of the analyzer's limits, read as "%d" without the status check.
ViStatus analyzerLimit(ViSession vi, ViInt32* count, const char* query) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, std::nullopt, StatusCheck::Never,
                           [&](InstrumentCall& c) -> Status {
                             if (const Status st = c.NeedPointer(count, "count"); st != zelna::kSuccess) return st;
                             int value = 0;
                             if (const Status st = c.Query("%s", "%d", query, &value); st < 0) return st;
                             *count = value;
                             return zelna::kSuccess;
                           });
}

bool isPortNumber(ViInt32 port) { return port >= 1 && port <= 4; }

// A V definition names one of the analyzer's two auxiliary voltage inputs (V1, V2), whatever its
// port count: a higher receiver port names no input, and is refused as a port.
constexpr int kVoltageType = 3;
constexpr int kVoltageInputs = 2;

}  // namespace

extern "C" {

ViStatus ZelNA_MeasurementSetParameter(ViSession vi, ViConstString selector, ViInt32 measurementType,
                                       ViInt32 receiverPort, ViInt32 sourcePort) {
  return RunInstrumentCall(vi, selector, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (!isPortNumber(receiverPort) || !isPortNumber(sourcePort)) return c.Fail(zelna::kInvalidPort);
    if (measurementType == kVoltageType && receiverPort > kVoltageInputs) return c.Fail(zelna::kInvalidPort);
    if (const Status st = c.Check(Requires::ChannelAndTrace); st != zelna::kSuccess) return st;
    const int ch = c.Channel(), tr = c.Trace();
    const int receiver = receiverPort, source = sourcePort;
    switch (measurementType) {
      case 0: return c.Send("CALCulate%d:PARameter%d:DEFine S%d%d\n", ch, tr, receiver, source);
      case 1:
      case 2: {
        const char kind = measurementType == 1 ? 'T' : 'R';
        if (const Status st = c.Send("CALCulate%d:PARameter%d:DEFine %c%d\n", ch, tr, kind, receiver); st < 0)
          return st;
        return c.Send("CALCulate%d:PARameter%d:SPORt %d\n", ch, tr, source);
      }
      case kVoltageType: return c.Send("CALCulate%d:PARameter%d:DEFine V%d\n", ch, tr, receiver);
      default: return c.Fail(zelna::kNotSupportedValue);
    }
  });
}

ViStatus ZelNA_MeasurementGetParameter(ViSession vi, ViConstString selector, ViInt32* measurementType,
                                       ViInt32* receiverPort, ViInt32* sourcePort) {
  return RunInstrumentCall(vi, selector, Requires::Nothing, std::nullopt, StatusCheck::Never,
                           [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedPointers({{measurementType, "measurementType"},
                                  {receiverPort, "receiverPort"}, {sourcePort, "sourcePort"}}); st != zelna::kSuccess) return st;
    if (const Status st = c.Check(Requires::ChannelAndTrace); st != zelna::kSuccess) return st;
    char answer[17] = {};
    if (const Status st = c.Query("CALCulate%d:PARameter%d:DEFine?\n", "%16[^\n]", c.Channel(), c.Trace(), answer);
        st < 0)
      return st;
    const auto definition = zelna::ParseMeasurementAnswer(answer);
    if (!definition) return c.Fail(zelna::kUnexpectedResponse);
    *measurementType = definition->type;
    *receiverPort = definition->receiver;
    if (definition->source) *sourcePort = *definition->source;
    return zelna::kSuccess;
  });
}

ViStatus ZelNA_MeasurementAutoScale(ViSession vi, ViConstString selector) {
  return traceCommand(vi, selector, "DISPlay:WINDow%d:TRACe%d:Y:AUTO\n");
}

ViStatus ZelNA_MeasurementAutoRefValue(ViSession vi, ViConstString selector) {
  return traceCommand(vi, selector, "DISPlay:WINDow%d:TRACe%d:Y:RLEVel:AUTO\n");
}

ViStatus ZelNA_ClearAverage(ViSession vi, ViConstString selector) {
  return RunInstrumentCall(vi, selector, Requires::Channel,
                           [&](InstrumentCall& c) { return c.Send("SENSe%d:AVERage:CLEar\n", c.Channel()); });
}

ViStatus ZelNA_FunctionExecute(ViSession vi, ViConstString selector) {
  return optionalTraceCommand(vi, selector, "FUNCtion:EXECute");
}

ViStatus ZelNA_MeasurementDataToMemory(ViSession vi, ViConstString selector) {
  return optionalTraceCommand(vi, selector, "MATH:MEMorize");
}

ViStatus ZelNA_TraceHoldRestart(ViSession vi, ViConstString selector) {
  return optionalTraceCommand(vi, selector, "HOLD:CLEar");
}

ViStatus ZelNA_DisplaySetDefaults(ViSession vi) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing,
                           [&](InstrumentCall& c) { return c.Send("DISPlay:COLor:RESet\n"); });
}

ViStatus ZelNA_GetMaxChannelCount(ViSession vi, ViInt32* count) {
  return analyzerLimit(vi, count, "SERVice:CHANnel:COUNt?\n");
}

ViStatus ZelNA_GetMaxTraceCount(ViSession vi, ViInt32* count) {
  return analyzerLimit(vi, count, "SERVice:CHANnel:TRACe:COUNt?\n");
}

}  // extern "C"
