#pragma once
// HCOPy (`TSCPI_HCOPyImpl`, `TSCPI_HCOPy_DATEImpl`: the window's printing and its options)
// and IEEE4882 (`TSCPI_IEEE4882Impl`: the common commands), each the operation its SCPI
// command calls.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_HCOPyImpl final : public TSCPI_HCOPyImplBase {
public:
  // Printing never waits for a printer, so there is nothing to abort.
  com::HRESULT ABORt() override;
  com::HRESULT get_IMAGe(com::Bstr* value) override;
  com::HRESULT put_IMAGe(const com::Bstr& value) override;
  // Without a printer the screen goes to a PDF in the Image folder and 200 names it.
  com::HRESULT IMMediate() override;
  com::HRESULT get_PAINt(com::Bstr* value) override;
  com::HRESULT put_PAINt(const com::Bstr& value) override;
};

class TSCPI_HCOPy_DATEImpl final : public TSCPI_HCOPy_DATEImplBase {
public:
  com::HRESULT get_STAMp(std::int16_t* value) override;
  com::HRESULT put_STAMp(std::int16_t value) override;
};

class TSCPI_IEEE4882Impl final : public TSCPI_IEEE4882ImplBase {
public:
  com::HRESULT get_IDN(com::Bstr* value) override;
  // The preset, then every channel in use on hold (*RST).
  com::HRESULT RST() override;
  // The bus trigger where it is taken; a trigger that is not taken raises nothing.
  com::HRESULT TRG() override;
  // Members return when their work is done, so there is nothing to wait for: WAI and both OPC
  // members return at once, the get answering 1.
  com::HRESULT WAI() override;
  // The event registers of the status system (*CLS).
  com::HRESULT CLS() override;
  com::HRESULT get_OPC(std::int32_t* value) override;
  com::HRESULT put_OPC(std::int32_t value) override;
};

}  // namespace orbel::automation
