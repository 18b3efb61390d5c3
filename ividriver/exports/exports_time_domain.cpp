// The time-domain and gating functions: the transform's window and the gate's with its type in
// one message each, on the channel's trace (the trace form when the selector names one).
#include "ividriver/zelna.h"

#include "ividriver/frame/command_header.h"
#include "ividriver/frame/instrument_frame.h"

#include <optional>
#include <string>

namespace zelna = orbel::zelna;
using zelna::InstrumentCall;
using zelna::Requires;
using zelna::RunInstrumentCall;
using zelna::Status;

namespace {

// header (a "CALCulate%d:" form), then tail with the reals; gate: the type's word follows.
ViStatus TraceCommand(ViSession vi, ViConstString selector, const char* header, const char* tail, double a, double b,
                      std::optional<ViInt32> gateType) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
    const char* type = "";
    if (gateType) {
      if (*gateType == 0) type = ";TYPE BPAS";
      else if (*gateType == 1) type = ";TYPE NOTC";
      else return c.Fail(zelna::kNotSupportedValue);
    }
    const auto trace = c.NamesTrace() ? std::optional<int>(c.Trace()) : std::nullopt;
    const std::string text = zelna::ChannelTraceHeader(header, c.Channel(), trace);
    return c.Send(tail, text.c_str(), a, b, type);
  });
}

}  // namespace

extern "C" {

ViStatus ZelNA_ConfigureTimeDomainStartStop(ViSession vi, ViConstString selector, ViReal64 start, ViReal64 stop) {
  return TraceCommand(vi, selector, ":CALCulate%d:TRANsform:TIME", "%s:STARt %.16le;STOP %.16le%s\n", start, stop,
                      std::nullopt);
}

ViStatus ZelNA_ConfigureTimeDomainCenterSpan(ViSession vi, ViConstString selector, ViReal64 center, ViReal64 span) {
  return TraceCommand(vi, selector, ":CALCulate%d:TRANsform:TIME", "%s:CENTer %.16le;SPAN %.16le%s\n", center, span,
                      std::nullopt);
}

ViStatus ZelNA_TimeDomainSetFrequencyLowPass(ViSession vi, ViConstString selector) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.CheckNamedTrace(); st != zelna::kSuccess) return st;
    const auto trace = c.NamesTrace() ? std::optional<int>(c.Trace()) : std::nullopt;
    return c.Send("%s\n", zelna::ChannelTraceHeader(":CALCulate%d:TRANsform:TIME:LPFRequency", c.Channel(), trace).c_str());
  });
}

ViStatus ZelNA_ConfigureGatingStartStop(ViSession vi, ViConstString selector, ViReal64 start, ViReal64 stop,
                                        ViInt32 gateType) {
  return TraceCommand(vi, selector, ":CALCulate%d:FILTer:TIME", "%s:STARt %.16le;STOP %.16le%s\n", start, stop, gateType);
}

ViStatus ZelNA_ConfigureGatingCenterSpan(ViSession vi, ViConstString selector, ViReal64 center, ViReal64 span,
                                         ViInt32 gateType) {
  return TraceCommand(vi, selector, ":CALCulate%d:FILTer:TIME", "%s:CENTer %.16le;SPAN %.16le%s\n", center, span,
                      gateType);
}

}  // extern "C"
