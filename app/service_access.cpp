/*
 * Gives the rest of the program one access point to the service object, whether or not one is
 * installed. A single pointer holds the installed object; while it is null, callers receive an
 * object that answers with error 200. Callers therefore need no null check, but must be ready for
 * the EAbort exception.
 */
#include "app/service_access.h"

#include "foundation/abort.h"

namespace orbel {
namespace {

// The noreturn attribute lets functions with a result, such as Adjustments and GetExtenderPortLo,
// consist of this call alone without a return statement.
[[noreturn]] void NoService() { throw EAbort("No service object", 200); }

// Holds no state, so one shared instance serves all callers. Reading is refused like setting: no
// made-up adjustments or port states are returned.
class NoServiceObject final : public ServiceAccess {
public:
  void SaveRawDataFile(const std::string&) override { NoService(); }
  const ServiceAdjustments& Adjustments() const override { NoService(); }
  void SetRfPowerControlState(bool) override { NoService(); }
  void SetRfPowerAttenMeander(bool) override { NoService(); }
  void SetRfPowerAttenRamp(bool) override { NoService(); }
  void SetRfPowerDacMeander(bool) override { NoService(); }
  void SetRfPowerDacRamp(bool) override { NoService(); }
  void SetRfPowerAtten(int) override { NoService(); }
  void SetRfPowerAtten2(int) override { NoService(); }
  void SetRfPowerDac(int) override { NoService(); }
  void SetRfPowerDac2(int) override { NoService(); }
  void SetSynthDelayState(bool) override { NoService(); }
  void SetSynthDelayValue(double) override { NoService(); }
  void SetExtenderLoControl(bool) override { NoService(); }
  bool GetExtenderPortLo(int) const override { NoService(); }
  void SetExtenderPortLo(int, bool) override { NoService(); }
  void SetLoDacControl(bool) override { NoService(); }
  void SetLoDacRamp(bool) override { NoService(); }
  void SetLoDacValue(int) override { NoService(); }
  void SetLoDacRampAmplitude(int) override { NoService(); }
  void SetFactorySweep() override { NoService(); }
  void SetFactorySweep2() override { NoService(); }
  void SetExploreSrcPort(int) override { NoService(); }
  void SetExploreRcvPort(int) override { NoService(); }
  void SetReceiverGain(int, bool) override { NoService(); }
  void SetGainMeander(bool) override { NoService(); }
  void ResetReceiverGains() override { NoService(); }
  void ExploreTerms(int) override { NoService(); }
  void RunVariableGainCal() override { NoService(); }
};

// The pointer lives inside the function, so it is initialised on first use and does not depend on
// the order in which source files initialise their globals. The returned reference lets the
// installer assign through it.
ServiceAccess*& InstalledService() {
  static ServiceAccess* service = nullptr;
  return service;
}

}  // namespace

// These bodies in the base class raise the same error 200. A service object that leaves one of
// them in place refuses that operation even though it is installed.
void ServiceAccess::SetLoDacMeander(bool) { NoService(); }
void ServiceAccess::SetPowerTuningPort(int) { NoService(); }
void ServiceAccess::SetTReceiverPort(int) { NoService(); }
void ServiceAccess::SetDdsSweep(bool) { NoService(); }
void ServiceAccess::SetDdsMinFrequency(double) { NoService(); }
void ServiceAccess::SetDdsMaxFrequency(double) { NoService(); }
void ServiceAccess::SetTestPowerLevel(double) { NoService(); }
void ServiceAccess::SetAdapterDelay(double) { NoService(); }
void ServiceAccess::RunTestPowerLevelAdjust() { NoService(); }
void ServiceAccess::RunRCompressionTest() { NoService(); }
void ServiceAccess::RunTCompressionTest() { NoService(); }
void ServiceAccess::RunPowerMinimumTest() { NoService(); }
void ServiceAccess::RunStabilizeTestLevel() { NoService(); }
void ServiceAccess::RunFactoryPowerCal() { NoService(); }
void ServiceAccess::RunLoPowerCal() { NoService(); }
void ServiceAccess::RunIfswCalibration() { NoService(); }
void ServiceAccess::BeginSystemCal() { NoService(); }
void ServiceAccess::WriteSystemCal1Port() { NoService(); }
void ServiceAccess::WriteSystemCal2Port() { NoService(); }
void ServiceAccess::SetExploreSrcPort(int) { NoService(); }
void ServiceAccess::SetExploreRcvPort(int) { NoService(); }
void ServiceAccess::SetReceiverGain(int, bool) { NoService(); }
void ServiceAccess::SetGainMeander(bool) { NoService(); }
void ServiceAccess::ResetReceiverGains() { NoService(); }
void ServiceAccess::ExploreTerms(int) { NoService(); }
void ServiceAccess::RunVariableGainCal() { NoService(); }
void ServiceAccess::BeginAdapterCal() { NoService(); }
void ServiceAccess::EndAdapterCal() { NoService(); }
void ServiceAccess::SaveAdapterFile(const std::string&) { NoService(); }

// The earlier object is not deleted. The new one must stay alive until another pointer or null
// replaces it, since later calls go straight to it.
void InstallServiceAccess(ServiceAccess* service) { InstalledService() = service; }

// The pointer is looked up at each call. A reference kept from before an installation still leads
// to the refusing object, so fetch it anew for each use.
ServiceAccess& InstalledServiceAccess() {
  static NoServiceObject standIn;
  ServiceAccess* service = InstalledService();
  return service ? *service : standIn;
}

// The name is passed on unchanged; with nothing installed this raises before any file is touched.
void SaveRawDataFile(const std::string& name) { InstalledServiceAccess().SaveRawDataFile(name); }

}  // namespace orbel
