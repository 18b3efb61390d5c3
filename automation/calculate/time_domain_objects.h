#pragma once
// The time-domain transform of the channel's active trace (`TSCPI_CALCulate_SELected_TRANsform_TIMEImpl`:
// switch, type, stimulus, window, Kaiser beta, unit, the low-pass grid of the channel's sweep),
// its impulse width, step rise time and reflection type, and the gate
// (`TSCPI_CALCulate_SELected_FILTer_GATE_TIMEImpl`). The trace's own setters clamp the windows
// and check the texts, as for the SCPI transform commands.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_CALCulate_SELected_TRANsform_TIMEImpl final : public TSCPI_CALCulate_SELected_TRANsform_TIMEImplBase {
public:
  com::HRESULT get_CENTer(double* value) override;
  com::HRESULT put_CENTer(double value) override;
  com::HRESULT get_KBESsel(double* value) override;
  com::HRESULT put_KBESsel(double value) override;
  // The channel's sweep moves onto a harmonic grid; 222 and the sweep unchanged when none fits.
  com::HRESULT LPFRequency() override;
  com::HRESULT get_SPAN(double* value) override;
  com::HRESULT put_SPAN(double value) override;
  com::HRESULT get_STARt(double* value) override;
  com::HRESULT put_STARt(double value) override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_STIMulus(com::Bstr* value) override;
  com::HRESULT put_STIMulus(const com::Bstr& value) override;
  com::HRESULT get_STOP(double* value) override;
  com::HRESULT put_STOP(double value) override;
  com::HRESULT get_TYPE(com::Bstr* value) override;
  com::HRESULT put_TYPE(const com::Bstr& value) override;
  com::HRESULT get_UNIT(com::Bstr* value) override;
  com::HRESULT put_UNIT(const com::Bstr& value) override;
};

class TSCPI_CALCulate_SELected_TRANsform_TIME_IMPulseImpl final
    : public TSCPI_CALCulate_SELected_TRANsform_TIME_IMPulseImplBase {
public:
  com::HRESULT get_WIDTh(double* value) override;
  com::HRESULT put_WIDTh(double value) override;
};

// The step's rise time is the impulse width under its other name.
class TSCPI_CALCulate_SELected_TRANsform_TIME_STEPImpl final : public TSCPI_CALCulate_SELected_TRANsform_TIME_STEPImplBase {
public:
  com::HRESULT get_RTIMe(double* value) override;
  com::HRESULT put_RTIMe(double value) override;
};

class TSCPI_CALCulate_SELected_TRANsform_TIME_REFLectionImpl final
    : public TSCPI_CALCulate_SELected_TRANsform_TIME_REFLectionImplBase {
public:
  com::HRESULT get_TYPE(com::Bstr* value) override;
  com::HRESULT put_TYPE(const com::Bstr& value) override;
};

class TSCPI_CALCulate_SELected_FILTer_GATE_TIMEImpl final : public TSCPI_CALCulate_SELected_FILTer_GATE_TIMEImplBase {
public:
  com::HRESULT get_CENTer(double* value) override;
  com::HRESULT put_CENTer(double value) override;
  com::HRESULT get_SHAPe(com::Bstr* value) override;
  com::HRESULT put_SHAPe(const com::Bstr& value) override;
  com::HRESULT get_SPAN(double* value) override;
  com::HRESULT put_SPAN(double value) override;
  com::HRESULT get_STARt(double* value) override;
  com::HRESULT put_STARt(double value) override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_STOP(double* value) override;
  com::HRESULT put_STOP(double value) override;
  com::HRESULT get_TYPE(com::Bstr* value) override;
  com::HRESULT put_TYPE(const com::Bstr& value) override;
};

}  // namespace orbel::automation
