/*
 * Passes cycle time and port switch delay calls to the scanner of the node's session, which is
 * looked up again on each call and must exist.
 */
#include "automation/system_cycle_objects.h"

#include "automation/member_bodies.h"
#include "instrument/session_operations.h"
#include "sweep/scanner/cycle_clock.h"
#include "sweep/scanner/scanner.h"

namespace orbel::automation {

com::HRESULT TSCPI_SYSTem_CYCLe_TIMEImpl::get_MEASurement(double* value) {
  return GetInto(*this, value, [this] { return RequiredSessionScanner(Context()).Cycles().CycleTime(); });
}
com::HRESULT TSCPI_SYSTem_CYCLe_TIMEImpl::RESTart() {
  return RunMember(*this, [this] { RequiredSessionScanner(Context()).RestartCycleTime(); });
}

com::HRESULT TSCPI_SYSTem_PORT_SWITchover_DELayImpl::get_STATe(std::int16_t* value) {
  // Read straight from the scanner's settings, but written through its setter below so that the
  // scanner handles the change itself.
  return GetInto(*this, value, [this] { return BoolOut(RequiredSessionScanner(Context()).Settings().PortSwitchDelayEnable); });
}
com::HRESULT TSCPI_SYSTem_PORT_SWITchover_DELayImpl::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { RequiredSessionScanner(Context()).SetPortSwitchDelayEnable(BoolIn(value)); });
}

}  // namespace orbel::automation
