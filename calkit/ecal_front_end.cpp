/*
 * Builds the blocking and the remote forms of the module procedures on the virtual Start,
 * ProcedureRunning and FinishProcedure calls. The Run methods start a procedure and pump messages
 * until it ends, then return its result as a bool. The remote functions return while the procedure
 * is still running, and FinishECalProcedure later collects the result; they turn a failure into an
 * exception carrying the recorded error.
 */
#include "calkit/ecal_front_end.h"

#include "foundation/errors.h"
#include "foundation/waits/waits.h"
#include "model/channel/channel_accessors.h"

namespace orbel {
namespace {
// A pass of the nested wait: events as they come, at least every slice.
constexpr int kProcedurePumpMs = 50;
}  // namespace

TECal& RequireECal(TECal* ecal) {
  if (!ecal) throw VovizorModuleNotReady();
  return *ecal;
}

void TECal::CycleOrientation(int analyzerPort) {
  const int next = GetOrientation(analyzerPort) + 1;
  // On a 4-port module the steps run -1, 0, 1, 2, 3 and back to -1.
  SetOrientation(analyzerPort, next >= GetModulePortCount() ? -1 : next);
}

void RaiseECalError(const TECal& ecal) {
  const ECalError e = ecal.LastError();
  if (e.number == 0) throw ExecutionError();
  throw EAbort(e.message, e.number);  // the failed procedure's own record, passed on
}

bool TECal::WaitProcedure(bool started) {
  // A refused start has already recorded its error and left nothing to complete, so
  // FinishProcedure is not called.
  if (!started) return false;
  while (ProcedureRunning()) PumpMessagesWait(kProcedurePumpMs);
  return FinishProcedure();
}

bool TECal::RunVoviZor(int portCount, const std::vector<int>& ports, bool onePath) {
  return WaitProcedure(StartVoviZor(portCount, ports, onePath));
}
bool TECal::RunAutoOrientation() { return WaitProcedure(StartAutoOrientation()); }
bool TECal::RunConfidenceCheck() { return WaitProcedure(StartConfidenceCheck()); }
bool TECal::RunScalarMixerCal(TChannel& channel) { return WaitProcedure(StartScalarMixerCal(channel)); }
bool TECal::RunVmcCharacterization(TChannel& channel, int port) {
  return WaitProcedure(StartVmcCharacterization(channel, port));
}
bool TECal::RunAdapterRemoval(TChannel& channel, int port) { return WaitProcedure(StartAdapterRemoval(channel, port)); }

TECal& StartECalCalibration(TECal* front, ChannelViews& channels, int channel, int portCount,
                            const std::vector<int>& ports, bool onePath, ProcedureCaller caller) {
  // Activation comes before the module check, so the channel stays active even when the module is
  // missing or the start fails. The two functions below keep the same order.
  ActivateChannel(channels, channel);
  TECal& ecal = RequireECal(front);
  if (!ecal.StartVoviZor(portCount, ports, onePath, caller)) RaiseECalError(ecal);
  return ecal;
}

TECal& StartECalOrientation(TECal* front, ChannelViews& channels, int channel, ProcedureCaller caller) {
  ActivateChannel(channels, channel);
  TECal& ecal = RequireECal(front);
  if (!ecal.StartAutoOrientation(caller)) RaiseECalError(ecal);
  return ecal;
}

TECal& StartECalConfidenceCheck(TECal* front, ChannelViews& channels, int channel, ProcedureCaller caller) {
  ActivateChannel(channels, channel);
  TECal& ecal = RequireECal(front);
  if (!ecal.StartConfidenceCheck(caller)) RaiseECalError(ecal);
  return ecal;
}

void FinishECalProcedure(TECal& ecal) {
  if (!ecal.FinishProcedure()) RaiseECalError(ecal);
}

}  // namespace orbel
