/*
 * Passes the calls of the application objects on to the session, the device or the main window.
 * The members shared by the classes are templates over a class's base and interface; their bodies
 * stand here, not in the header, so this unit has to instantiate them. The window members find
 * their window through the object's context and return S_OK without looking at any result.
 */
#include "automation/application_objects.h"

#include "app/main_window_services.h"
#include "automation/com_text.h"
#include "automation/root_object.h"
#include "instrument/session_operations.h"
#include "link/device.h"

namespace orbel::automation {

template <class Base, class I>
com::HRESULT ApplicationObject<Base, I>::get_SCPI(ISCPI** result) {
  if (!result) return com::E_POINTER;
  return CreateRootObject(this->Context(), result);
}

template <class Base, class I>
com::HRESULT ApplicationObject<Base, I>::get_NAME(com::Bstr* value) {
  if (!value) return com::E_POINTER;
  // The identification comes from TDevice::Instance(), which takes no context, unlike the session
  // lookups of the other members.
  return this->Guard([&] {
    *value = Utf8ToBstr(TDevice::Instance().GetIdentification());
    return com::S_OK;
  });
}

template <class Base, class I>
com::HRESULT ApplicationObject<Base, I>::get_Ready(std::int16_t* value) {
  if (!value) return com::E_POINTER;
  *value = SessionReady(this->Context()) ? 1 : 0;  // 1, not VARIANT_TRUE, as the clients of this flag read it
  return com::S_OK;
}

// A class added to the header needs its own line here, or the linker finds no get_SCPI, get_NAME
// or get_Ready for it.
template class ApplicationObject<TOrbelImplBase, IOrbel>;
template class ApplicationObject<TKivar739ImplBase, IKivar739>;
template class ApplicationObject<TC2683ImplBase, IC2683>;
template class ApplicationObject<TC2694ImplBase, IC2694>;
template class ApplicationObject<TTessel617ImplBase, ITessel617>;
template class ApplicationObject<TTessel739ImplBase, ITessel739>;
template class ApplicationObject<TS7368ImplBase, IS7368>;
template class ApplicationObject<TS8147ImplBase, IS8147>;

// The main window's rows, the same as the SCPI commands': no failure path.
com::HRESULT TOrbelImpl::TERMinate() {
  WindowOf(Context()).Terminate();
  return com::S_OK;
}

com::HRESULT TOrbelImpl::SHOW() {
  WindowOf(Context()).SetMainWindowVisible(true);
  return com::S_OK;
}

com::HRESULT TOrbelImpl::HIDE() {
  WindowOf(Context()).SetMainWindowVisible(false);
  return com::S_OK;
}

}  // namespace orbel::automation
