/*
 * Gives the STATus nodes their shared register members once, in a template, and lets each concrete
 * class supply only the register through the virtual Register(). A call looks the register up,
 * then reads or writes one field, so nodes naming the same register share its state.
 */
#include "automation/status_objects.h"

#include "automation/member_bodies.h"
#include "scpi/status/gpib.h"
#include "scpi/status/status_register.h"

namespace orbel::automation {

// SignedField makes bit 15 the sign: a field of 0x8001 is returned as -32767, not 32769.
template <class Base>
com::HRESULT StatusRegisterNode<Base>::get_CONDition(std::int32_t* value) {
  return GetInto(*this, value, [this] { return SignedField(Register().Condition()); });
}
template <class Base>
com::HRESULT StatusRegisterNode<Base>::get_ENABle(std::int32_t* value) {
  return GetInto(*this, value, [this] { return SignedField(Register().Enable()); });
}
template <class Base>
com::HRESULT StatusRegisterNode<Base>::put_ENABle(std::int32_t value) {
  // LowWord drops the upper half without an error: 65537 stores 1, and -1 stores 0xFFFF, which
  // reads back as -1.
  return RunMember(*this, [&] { Register().SetEnable(LowWord(value)); });
}
template <class Base>
com::HRESULT StatusRegisterNode<Base>::get_EVENt(std::int32_t* value) {
  return GetInto(*this, value, [this] { return SignedField(Register().Event()); });  // reading does not clear
}
template <class Base>
com::HRESULT StatusRegisterNode<Base>::get_NTRansition(std::int32_t* value) {
  return GetInto(*this, value, [this] { return SignedField(Register().NegativeFilter()); });
}
template <class Base>
com::HRESULT StatusRegisterNode<Base>::put_NTRansition(std::int32_t value) {
  return RunMember(*this, [&] { Register().SetNegativeFilter(LowWord(value)); });
}
template <class Base>
com::HRESULT StatusRegisterNode<Base>::get_PTRansition(std::int32_t* value) {
  return GetInto(*this, value, [this] { return SignedField(Register().PositiveFilter()); });
}
template <class Base>
com::HRESULT StatusRegisterNode<Base>::put_PTRansition(std::int32_t value) {
  return RunMember(*this, [&] { Register().SetPositiveFilter(LowWord(value)); });
}

// The member bodies are visible only in this file, so each Base needs an instantiation here; a new
// register node without one fails to link.
template class StatusRegisterNode<TSCPI_STATus_OPERationImplBase>;
template class StatusRegisterNode<TSCPI_STATus_QUEStionableImplBase>;
template class StatusRegisterNode<TSCPI_STATus_QUEStionable_LIMitImplBase>;
template class StatusRegisterNode<TSCPI_STATus_QUEStionable_LIMit_CHANnelImplBase>;
template class StatusRegisterNode<TSCPI_STATus_QUEStionable_RLIMitImplBase>;
template class StatusRegisterNode<TSCPI_STATus_QUEStionable_RLIMit_CHANnelImplBase>;

StatusRegister& TSCPI_STATus_OPERationImpl::Register() const { return GlobalStatusRegisters().Operation(); }
StatusRegister& TSCPI_STATus_QUEStionableImpl::Register() const { return GlobalStatusRegisters().Questionable(); }
StatusRegister& TSCPI_STATus_QUEStionable_LIMitImpl::Register() const {
  return GlobalStatusRegisters().QuestionableLimit();
}
// Index(0) is zero-based: channel 1 asks for register 0.
StatusRegister& TSCPI_STATus_QUEStionable_LIMit_CHANnelImpl::Register() const {
  return GlobalStatusRegisters().GetLimitChannelRegister(Index(0));
}
StatusRegister& TSCPI_STATus_QUEStionable_RLIMitImpl::Register() const {
  return GlobalStatusRegisters().QuestionableRippleLimit();
}
StatusRegister& TSCPI_STATus_QUEStionable_RLIMit_CHANnelImpl::Register() const {
  return GlobalStatusRegisters().GetRippleLimitChannelRegister(Index(0));
}

}  // namespace orbel::automation
