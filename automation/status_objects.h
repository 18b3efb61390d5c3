#pragma once
// The STATus registers below the STATus node: OPERation, QUEStionable, QUEStionable:LIMit and
// :RLIMit, and one LIMit and one RLIMit register per channel (CHANnel(Ch), index Ch - 1; 201
// outside 0..13). Each member reads or writes one field of the global register its SCPI command
// reaches, looked up afresh on every call: reads give the field as a signed 16-bit number
// widened, writes keep the low 16 bits. Conditions and events are never written here.
#include "automation/type_library.h"

namespace orbel {
class StatusRegister;
}

namespace orbel::automation {

// The five register members over the node's register; Base is the generated frame.
template <class Base>
class StatusRegisterNode : public Base {
public:
  com::HRESULT get_CONDition(std::int32_t* value) override;
  com::HRESULT get_ENABle(std::int32_t* value) override;
  com::HRESULT put_ENABle(std::int32_t value) override;
  com::HRESULT get_EVENt(std::int32_t* value) override;
  com::HRESULT get_NTRansition(std::int32_t* value) override;
  com::HRESULT put_NTRansition(std::int32_t value) override;
  com::HRESULT get_PTRansition(std::int32_t* value) override;
  com::HRESULT put_PTRansition(std::int32_t value) override;

protected:
  virtual StatusRegister& Register() const = 0;
};

class TSCPI_STATus_OPERationImpl final : public StatusRegisterNode<TSCPI_STATus_OPERationImplBase> {
  StatusRegister& Register() const override;
};
class TSCPI_STATus_QUEStionableImpl final : public StatusRegisterNode<TSCPI_STATus_QUEStionableImplBase> {
  StatusRegister& Register() const override;
};
class TSCPI_STATus_QUEStionable_LIMitImpl final : public StatusRegisterNode<TSCPI_STATus_QUEStionable_LIMitImplBase> {
  StatusRegister& Register() const override;
};
class TSCPI_STATus_QUEStionable_LIMit_CHANnelImpl final
    : public StatusRegisterNode<TSCPI_STATus_QUEStionable_LIMit_CHANnelImplBase> {
  StatusRegister& Register() const override;
};
class TSCPI_STATus_QUEStionable_RLIMitImpl final : public StatusRegisterNode<TSCPI_STATus_QUEStionable_RLIMitImplBase> {
  StatusRegister& Register() const override;
};
class TSCPI_STATus_QUEStionable_RLIMit_CHANnelImpl final
    : public StatusRegisterNode<TSCPI_STATus_QUEStionable_RLIMit_CHANnelImplBase> {
  StatusRegister& Register() const override;
};

}  // namespace orbel::automation
