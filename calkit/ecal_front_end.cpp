#include "calkit/ecal_front_end.h"

#include "foundation/errors.h"
#include "model/channel_accessors.h"

namespace orbel {
namespace {

TECal* gECal = nullptr;

}  // namespace

TECal* InstalledECal() { return gECal; }
void InstallECal(TECal* ecal) { gECal = ecal; }

TECal& RequireECal() {
  if (!gECal) throw VovizorModuleNotReady();
  return *gECal;
}

void TECal::CycleOrientation(int analyzerPort) {
  const int next = GetOrientation(analyzerPort) + 1;
  SetOrientation(analyzerPort, next >= GetModulePortCount() ? -1 : next);
}

void RaiseECalError(const TECal& ecal) {
  const ECalError e = ecal.LastError();
  if (e.number == 0) throw ExecutionError();
  throw EAbort(e.message, e.number);
}

void RunECalCalibration(int channel, int portCount, const std::vector<int>& ports, bool onePath) {
  ActivateChannel(channel);
  TECal& ecal = RequireECal();
  if (!ecal.RunVoviZor(portCount, ports, onePath)) RaiseECalError(ecal);
}

void RunECalOrientation(int channel) {
  ActivateChannel(channel);
  TECal& ecal = RequireECal();
  if (!ecal.RunAutoOrientation()) RaiseECalError(ecal);
}

void RunECalConfidenceCheck(int channel) {
  ActivateChannel(channel);
  TECal& ecal = RequireECal();
  if (!ecal.RunConfidenceCheck()) RaiseECalError(ecal);
}

}  // namespace orbel
