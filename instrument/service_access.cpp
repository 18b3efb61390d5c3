/*
 * Supplies what ServiceAccess does when no real service object stands behind it. A file-local
 * class answers the pure virtual members, and the base class bodies below answer the virtual ones
 * that a service object may leave out. ServiceOrStandIn chooses between the caller's object and
 * one shared instance of that class, so front ends call through a reference and need no null test.
 * Nearly all these bodies raise ServiceObjectMissing and change nothing; the three needle members
 * answer with neutral values instead.
 */
#include "instrument/service_access.h"

#include "foundation/errors.h"

namespace orbel {
namespace {

// Overrides just the pure virtual members; the others reach the base bodies below. A new pure
// virtual in ServiceAccess needs an override here too, or the instance in ServiceOrStandIn no
// longer compiles.
class NoServiceObject final : public ServiceAccess {
public:
  void SaveRawDataFile(const std::string&) override { throw ServiceObjectMissing(); }
  // Even a read raises, so a query cannot take the defaults of ServiceAdjustments, such as
  // RfPowerAtten 10, for real settings.
  const ServiceAdjustments& Adjustments() const override { throw ServiceObjectMissing(); }
  void SetRfPowerControlState(bool) override { throw ServiceObjectMissing(); }
  void SetRfPowerAttenMeander(bool) override { throw ServiceObjectMissing(); }
  void SetRfPowerAttenRamp(bool) override { throw ServiceObjectMissing(); }
  void SetRfPowerDacMeander(bool) override { throw ServiceObjectMissing(); }
  void SetRfPowerDacRamp(bool) override { throw ServiceObjectMissing(); }
  void SetRfPowerAtten(int) override { throw ServiceObjectMissing(); }
  void SetRfPowerAtten2(int) override { throw ServiceObjectMissing(); }
  void SetRfPowerDac(int) override { throw ServiceObjectMissing(); }
  void SetRfPowerDac2(int) override { throw ServiceObjectMissing(); }
  void SetSynthDelayState(bool) override { throw ServiceObjectMissing(); }
  void SetSynthDelayValue(double) override { throw ServiceObjectMissing(); }
  void SetExtenderLoControl(bool) override { throw ServiceObjectMissing(); }
  // The port is not looked at: 0 and 5 raise the same error, and the range abort belongs to a real
  // service object.
  bool GetExtenderPortLo(int) const override { throw ServiceObjectMissing(); }
  void SetExtenderPortLo(int, bool) override { throw ServiceObjectMissing(); }
  void SetLoDacControl(bool) override { throw ServiceObjectMissing(); }
  void SetLoDacRamp(bool) override { throw ServiceObjectMissing(); }
  void SetLoDacValue(int) override { throw ServiceObjectMissing(); }
  void SetLoDacRampAmplitude(int) override { throw ServiceObjectMissing(); }
  void SetFactorySweep() override { throw ServiceObjectMissing(); }
  void SetFactorySweep2() override { throw ServiceObjectMissing(); }
};

}  // namespace

// From here on the bodies belong to the base class, so a service object that overrides only some
// of these members still compiles and refuses the rest when they are called. This one raises
// before it returns, so no caller gets a null save from it.
std::shared_ptr<RawDataSave> ServiceAccess::StartRawDataFile(const std::string&) { throw ServiceObjectMissing(); }
void ServiceAccess::SetLoDacMeander(bool) { throw ServiceObjectMissing(); }
void ServiceAccess::SetPowerTuningPort(int) { throw ServiceObjectMissing(); }
void ServiceAccess::SetTReceiverPort(int) { throw ServiceObjectMissing(); }
void ServiceAccess::SetDdsSweep(bool) { throw ServiceObjectMissing(); }
void ServiceAccess::SetDdsMinFrequency(double) { throw ServiceObjectMissing(); }
void ServiceAccess::SetDdsMaxFrequency(double) { throw ServiceObjectMissing(); }
void ServiceAccess::SetTestPowerLevel(double) { throw ServiceObjectMissing(); }
void ServiceAccess::SetAdapterDelay(double) { throw ServiceObjectMissing(); }
void ServiceAccess::SetRfPowerDacByOffset(int) { throw ServiceObjectMissing(); }
int ServiceAccess::GetRfPowerDacOffset() const { throw ServiceObjectMissing(); }
// Raising keeps a refusal apart from false, which the callers of these bool procedures read as a
// dialog that ended without OK.
bool ServiceAccess::RunPortPowerMeasurement() { throw ServiceObjectMissing(); }
bool ServiceAccess::RunTestPowerLevelAdjust() { throw ServiceObjectMissing(); }
bool ServiceAccess::RunRCompressionTest() { throw ServiceObjectMissing(); }
bool ServiceAccess::RunTCompressionTest() { throw ServiceObjectMissing(); }
bool ServiceAccess::RunPowerMinimumTest() { throw ServiceObjectMissing(); }
void ServiceAccess::RunStabilizeTestLevel() { throw ServiceObjectMissing(); }
void ServiceAccess::RunFactoryPowerCal() { throw ServiceObjectMissing(); }
void ServiceAccess::RunLoPowerCal() { throw ServiceObjectMissing(); }
void ServiceAccess::RunIfswCalibration() { throw ServiceObjectMissing(); }
void ServiceAccess::BeginSystemCal() { throw ServiceObjectMissing(); }
void ServiceAccess::WriteSystemCal1Port() { throw ServiceObjectMissing(); }
void ServiceAccess::WriteSystemCal2Port() { throw ServiceObjectMissing(); }
// These three do not raise, so clear, run and count can be called in a row without a search form:
// RunNeedleTest(500) returns false at once, without waiting, and the count stays 0.
void ServiceAccess::ClearNeedles() {}
bool ServiceAccess::RunNeedleTest(int) { return false; }
int ServiceAccess::NeedleCount() const { return 0; }
void ServiceAccess::SetExploreSrcPort(int) { throw ServiceObjectMissing(); }
void ServiceAccess::SetExploreRcvPort(int) { throw ServiceObjectMissing(); }
void ServiceAccess::SetReceiverGain(int, bool) { throw ServiceObjectMissing(); }
void ServiceAccess::SetGainMeander(bool) { throw ServiceObjectMissing(); }
void ServiceAccess::ResetReceiverGains() { throw ServiceObjectMissing(); }
void ServiceAccess::ExploreTerms(int) { throw ServiceObjectMissing(); }
void ServiceAccess::RunVariableGainCal() { throw ServiceObjectMissing(); }
void ServiceAccess::BeginAdapterCal() { throw ServiceObjectMissing(); }
void ServiceAccess::EndAdapterCal() { throw ServiceObjectMissing(); }
void ServiceAccess::SaveAdapterFile(const std::string&) { throw ServiceObjectMissing(); }

ServiceAccess& ServiceOrStandIn(ServiceAccess* service) {
  static NoServiceObject standIn;
  return service ? *service : standIn;
}

}  // namespace orbel
