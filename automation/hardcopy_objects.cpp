/*
 * Forwards the printing members and the common commands to the window, session, device and status
 * operations behind them. Each body runs as a lambda inside the node's guard, so what an operation
 * throws comes back as an error result instead of crossing the COM boundary. Nothing is cached
 * here: members that act on a session ask Context() for it at each call.
 */
#include "automation/hardcopy_objects.h"

#include "app/main_window_services.h"
#include "automation/member_bodies.h"
#include "instrument/session_operations.h"
#include "link/device.h"
#include "scpi/status/gpib.h"
#include "sweep/trigger_operations.h"

namespace orbel::automation {

com::HRESULT TSCPI_HCOPyImpl::ABORt() { return RunMember(*this, [] {}); }

com::HRESULT TSCPI_HCOPyImpl::get_IMAGe(com::Bstr* value) {
  return GetText(*this, value, [this] { return WindowOf(Context()).GetPrintImageText(); });
}
com::HRESULT TSCPI_HCOPyImpl::put_IMAGe(const com::Bstr& value) {
  // The conversion sits inside the lambda so that a failure in it also goes through the guard.
  return RunMember(*this, [&] { WindowOf(Context()).SetPrintImageText(BstrToUtf8(value)); });
}
com::HRESULT TSCPI_HCOPyImpl::IMMediate() {
  return RunMember(*this, [this] { WindowOf(Context()).PrintScreen(); });
}
com::HRESULT TSCPI_HCOPyImpl::get_PAINt(com::Bstr* value) {
  return GetText(*this, value, [this] { return WindowOf(Context()).GetPrintColorText(); });
}
com::HRESULT TSCPI_HCOPyImpl::put_PAINt(const com::Bstr& value) {
  return RunMember(*this, [&] { WindowOf(Context()).SetPrintColorText(BstrToUtf8(value)); });
}

com::HRESULT TSCPI_HCOPy_DATEImpl::get_STAMp(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(WindowOf(Context()).GetPrintDateStamp()); });
}
com::HRESULT TSCPI_HCOPy_DATEImpl::put_STAMp(std::int16_t value) {
  // The usual COM true, -1, is passed on as true, while a stamp that is on reads back as 1, so a
  // client should test for non-zero.
  return RunMember(*this, [&] { WindowOf(Context()).SetPrintDateStamp(BoolIn(value)); });
}

com::HRESULT TSCPI_IEEE4882Impl::get_IDN(com::Bstr* value) {
  return GetText(*this, value, [] { return TDevice::Instance().GetIdentification(); });
}
com::HRESULT TSCPI_IEEE4882Impl::RST() {
  return RunMember(*this, [this] { ResetSession(Context()); });
}
com::HRESULT TSCPI_IEEE4882Impl::TRG() {
  return RunMember(*this, [this] { FireBusTrigger(SessionScanner(Context()), true); });
}
com::HRESULT TSCPI_IEEE4882Impl::WAI() { return RunMember(*this, [] {}); }
com::HRESULT TSCPI_IEEE4882Impl::CLS() {
  // Captures nothing: the registers come from a global accessor, so the clearing is not tied to
  // this node's session.
  return RunMember(*this, [] { GlobalStatusRegisters().ClearEvents(); });
}
com::HRESULT TSCPI_IEEE4882Impl::get_OPC(std::int32_t* value) {
  return GetInto(*this, value, [] { return std::int32_t{1}; });
}
com::HRESULT TSCPI_IEEE4882Impl::put_OPC(std::int32_t) { return RunMember(*this, [] {}); }

}  // namespace orbel::automation
