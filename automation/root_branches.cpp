/*
 * Forwards the sweep, RF output and status members to the operations behind them. The sweep
 * members resolve their channel from the session's channels and index field 0 on every call, and
 * the output members need the session's scanner.
 */
#include "automation/root_branches.h"

#include "automation/member_bodies.h"
#include "instrument/session_operations.h"
#include "scpi/status/gpib.h"
#include "sweep/scanner/scanner.h"
#include "sweep/trigger_operations.h"

namespace orbel::automation {

com::HRESULT TSCPI_INITiateImpl::get_CONTinuous(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(ChannelContinuous(SessionChannels(Context()), Index(0))); });
}

com::HRESULT TSCPI_INITiateImpl::put_CONTinuous(std::int16_t value) {
  return RunMember(*this, [&] { SetChannelContinuous(SessionChannels(Context()), Index(0), BoolIn(value)); });
}

com::HRESULT TSCPI_INITiateImpl::IMMediate() {
  return RunMember(*this, [this] { InitiateChannel(SessionChannels(Context()), Index(0)); });
}

com::HRESULT TSCPI_OUTPutImpl::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(RequiredSessionScanner(Context()).Settings().RFOut); });
}

com::HRESULT TSCPI_OUTPutImpl::put_STATe(std::int16_t value) {
  // Goes through SetRfOut instead of writing Settings().RFOut, the field the getter reads.
  return RunMember(*this, [&] { RequiredSessionScanner(Context()).SetRfOut(BoolIn(value)); });
}

com::HRESULT TSCPI_STATusImpl::PRESet() {
  // The registers are reached without Context(), so the preset is not bound to this object's
  // session.
  return RunMember(*this, [] { GlobalStatusRegisters().Preset(); });
}

}  // namespace orbel::automation
