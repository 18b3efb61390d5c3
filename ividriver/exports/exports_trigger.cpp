// The trigger functions: hold or continuous sweeping of all channels, initiating a channel,
// single and immediate triggers, abort, and the waits for a trigger state, a finished sweep
// or a finished operation, each within its maximum time (a negative one: no limit).
#include "ividriver/zelna.h"

#include "ividriver/frame/instrument_frame.h"

namespace zelna = orbel::zelna;
using zelna::InstrumentCall;
using zelna::Requires;
using zelna::RunInstrumentCall;

namespace {

// A command of fixed text; the selector is taken and not read.
ViStatus fixed(ViSession vi, ViConstString selector, const char* text) {
  return RunInstrumentCall(vi, selector, Requires::Nothing, [&](InstrumentCall& c) { return c.Send("%s", text); });
}

// A query whose answer only says that the analyzer got there, within the maximum time.
ViStatus waitFor(ViSession vi, ViConstString selector, ViInt32 maximumTime, const char* query) {
  return RunInstrumentCall(vi, selector, Requires::Nothing, maximumTime,
                           [&](InstrumentCall& c) { return c.Query("%s", "%*t", query); });
}

const char* triggerWait(ViInt32 state) {
  switch (state) {
    case 0: return "TRIGger:WAIT HOLD;*OPC?\n";
    case 1: return "TRIGger:WAIT MEAS;*OPC?\n";
    case 2: return "TRIGger:WAIT WAIT;*OPC?\n";
    default: return nullptr;
  }
}

}  // namespace

extern "C" {

ViStatus ZelNA_HoldAllChannels(ViSession vi, ViConstString selector) {
  return fixed(vi, selector, ":INITiate:CONTinuous:ALL 0\n");
}

ViStatus ZelNA_ContinuousAllChannels(ViSession vi, ViConstString selector) {
  return fixed(vi, selector, ":INITiate:CONTinuous:ALL 1\n");
}

ViStatus ZelNA_TriggerInit(ViSession vi, ViConstString selector) {
  return RunInstrumentCall(vi, selector, Requires::Channel,
                           [&](InstrumentCall& c) { return c.Send(":INITiate%d\n", c.Channel()); });
}

ViStatus ZelNA_TriggerSingle(ViSession vi, ViConstString selector) { return fixed(vi, selector, ":TRIGger:SINGle\n"); }

ViStatus ZelNA_TriggerImmediate(ViSession vi, ViConstString selector) { return fixed(vi, selector, ":TRIGger\n"); }

ViStatus ZelNA_TriggerRestart(ViSession vi, ViConstString selector) { return fixed(vi, selector, ":ABORt\n"); }

ViStatus ZelNA_TriggerSingleAndWait(ViSession vi, ViConstString selector, ViInt32 maximumTime) {
  return waitFor(vi, selector, maximumTime, ":TRIGger:SINGle;*OPC?\n");
}

ViStatus ZelNA_WaitForTriggerState(ViSession vi, ViInt32 triggerState, ViInt32 maximumTime) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, maximumTime, [&](InstrumentCall& c) -> zelna::Status {
    const char* query = triggerWait(triggerState);
    if (!query) return c.Fail(zelna::kNotSupportedProperty);
    return c.Query("%s", "%*t", query);
  });
}

ViStatus ZelNA_WaitForSweepComplete(ViSession vi, ViInt32 maximumTime) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, maximumTime, [&](InstrumentCall& c) -> zelna::Status {
    // The continuous setting the query reports is channel 1's: off, the sweep ends in hold;
    // on, in waiting for the next trigger.
    int continuous = 0;
    if (const zelna::Status st = c.Query("INIT:CONT?\n", "%d", &continuous); st < 0) return st;
    return c.Query("%s", "%*t", triggerWait(continuous == 0 ? 0 : 2));
  });
}

ViStatus ZelNA_WaitForOperationComplete(ViSession vi, ViInt32 maximumTime) {
  return waitFor(vi, nullptr, maximumTime, "*OPC?\n");
}

}  // extern "C"
