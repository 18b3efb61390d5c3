// The automatic calibration module functions: orientation, the module calibrations and the
// confidence check. Each answers when the analyzer's procedure has ended, so clients raise the
// session's time-out around them; without a module the analyzer reports that it is not ready.
#include "ividriver/zelna.h"

#include "ividriver/frame/command_header.h"
#include "ividriver/frame/instrument_frame.h"

#include <iterator>
#include <span>
#include <string>

namespace zelna = orbel::zelna;
using zelna::InstrumentCall;
using zelna::Requires;
using zelna::RunInstrumentCall;
using zelna::Status;

namespace {

struct ModuleMethod {
  const char* word;
  int ports;
};
constexpr ModuleMethod kModuleMethods[] = {{"SOLT1", 1}, {"SOLT2", 2}, {"ERESponse", 2}, {"SOLT3", 3}, {"SOLT4", 4}};

const ModuleMethod* ModuleMethodOf(ViInt32 type) {
  return type >= 0 && type < static_cast<ViInt32>(std::size(kModuleMethods)) ? &kModuleMethods[type] : nullptr;
}

Status SendModuleMethod(InstrumentCall& c, const ModuleMethod& m, const std::string& ports) {
  return c.Send("SENSe%d:CORRection:COLLect:ECAL:%s %s\n", c.Channel(), m.word, ports.c_str());
}

}  // namespace

extern "C" {

ViStatus ZelNA_ExecuteAutoOrientation(ViSession vi) {
  return RunInstrumentCall(vi, nullptr, Requires::Nothing, [&](InstrumentCall& c) {
    return c.Send("SENSe:CORRection:COLLect:ECAL:ORIentation:EXECute\n");
  });
}

ViStatus ZelNA_ExecuteVoviZorCalibration(ViSession vi, ViConstString selector, ViInt32 calibrationType,
                                         ViInt32 firstPort, ViInt32 secondPort) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) -> Status {
    const ModuleMethod* m = ModuleMethodOf(calibrationType);
    if (!m || m->ports > 2) return c.Fail(zelna::kNotSupportedValue);
    // The one-port type takes the last port.
    const ViInt32 ports[] = {m->ports == 1 ? secondPort : firstPort, secondPort};
    return SendModuleMethod(c, *m,
                            zelna::JoinPorts(std::span<const ViInt32>(ports, static_cast<std::size_t>(m->ports))));
  });
}

ViStatus ZelNA_ExecuteVoviZorNPortCalibration(ViSession vi, ViConstString selector, ViInt32 calibrationType,
                                              const ViInt32 portList[]) {
  return RunInstrumentCall(vi, selector, Requires::Nothing, [&](InstrumentCall& c) -> Status {
    if (const Status st = c.NeedPointer(portList, "portList"); st != zelna::kSuccess) return st;
    if (const Status st = c.Check(Requires::Channel); st != zelna::kSuccess) return st;
    const ModuleMethod* m = ModuleMethodOf(calibrationType);
    if (!m) return c.Fail(zelna::kNotSupportedValue);
    return SendModuleMethod(c, *m, zelna::ReversedPortList(portList, m->ports));
  });
}

ViStatus ZelNA_ExecuteVoviZorConfidenceCheck(ViSession vi, ViConstString selector) {
  return RunInstrumentCall(vi, selector, Requires::Channel, [&](InstrumentCall& c) {
    return c.Send("SENSe%d:CORRection:COLLect:ECAL:CCHeck\n", c.Channel());
  });
}

}  // extern "C"
