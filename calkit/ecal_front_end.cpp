#include "calkit/ecal_front_end.h"

#include "foundation/errors.h"
#include "model/channel/channel_accessors.h"

namespace orbel {
TECal& RequireECal(TECal* ecal) {
  if (!ecal) throw VovizorModuleNotReady();
  return *ecal;
}

void TECal::CycleOrientation(int analyzerPort) {
  const int next = GetOrientation(analyzerPort) + 1;
  SetOrientation(analyzerPort, next >= GetModulePortCount() ? -1 : next);
}

void RaiseECalError(const TECal& ecal) {
  const ECalError e = ecal.LastError();
  if (e.number == 0) throw ExecutionError();
  throw EAbort(e.message, e.number);  // the failed procedure's own record, passed on
}

void RunECalCalibration(TECal* front, ChannelViews& channels, int channel, int portCount, const std::vector<int>& ports,
                        bool onePath) {
  ActivateChannel(channels, channel);
  TECal& ecal = RequireECal(front);
  if (!ecal.RunVoviZor(portCount, ports, onePath)) RaiseECalError(ecal);
}

void RunECalOrientation(TECal* front, ChannelViews& channels, int channel) {
  ActivateChannel(channels, channel);
  TECal& ecal = RequireECal(front);
  if (!ecal.RunAutoOrientation()) RaiseECalError(ecal);
}

void RunECalConfidenceCheck(TECal* front, ChannelViews& channels, int channel) {
  ActivateChannel(channels, channel);
  TECal& ecal = RequireECal(front);
  if (!ecal.RunConfidenceCheck()) RaiseECalError(ecal);
}

}  // namespace orbel
