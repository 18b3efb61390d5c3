#pragma once
// The marker functions below MARKer(Mk) of the channel's active trace: the search of one marker
// (`…_MARKer_FUNCtionImpl`, 203/204 for a marker that is not there or off), the marker set's
// search range (`…_FUNCtion_DOMainImpl`), the bandwidth search and its readout (`…_BWIDthImpl`),
// and the flatness readout between two markers (`…_MATH_FLATnessImpl`, its `…_DOMainImpl`).
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_CALCulate_SELected_MARKer_FUNCtionImpl final : public TSCPI_CALCulate_SELected_MARKer_FUNCtionImplBase {
public:
  com::HRESULT EXECute() override;
  com::HRESULT get_PEXCursion(double* value) override;
  com::HRESULT put_PEXCursion(double value) override;
  com::HRESULT get_PPOLarity(com::Bstr* value) override;
  com::HRESULT put_PPOLarity(const com::Bstr& value) override;
  com::HRESULT get_TARGet(double* value) override;
  com::HRESULT put_TARGet(double value) override;
  com::HRESULT get_TRACking(std::int16_t* value) override;
  com::HRESULT put_TRACking(std::int16_t value) override;
  com::HRESULT get_TTRansition(com::Bstr* value) override;
  com::HRESULT put_TTRansition(const com::Bstr& value) override;
  com::HRESULT get_TYPE(com::Bstr* value) override;
  com::HRESULT put_TYPE(const com::Bstr& value) override;
};

class TSCPI_CALCulate_SELected_MARKer_FUNCtion_DOMainImpl final
    : public TSCPI_CALCulate_SELected_MARKer_FUNCtion_DOMainImplBase {
public:
  com::HRESULT get_STARt(double* value) override;
  com::HRESULT put_STARt(double value) override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_STOP(double* value) override;
  com::HRESULT put_STOP(double value) override;
  com::HRESULT get_COUPle(std::int16_t* value) override;
  com::HRESULT put_COUPle(std::int16_t value) override;
};

class TSCPI_CALCulate_SELected_MARKer_BWIDthImpl final : public TSCPI_CALCulate_SELected_MARKer_BWIDthImplBase {
public:
  // Bandwidth, center, Q and the value at the reference (Q 0 at zero bandwidth).
  com::HRESULT get_DATA(com::Variant* value) override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_THReshold(double* value) override;
  com::HRESULT put_THReshold(double value) override;
  com::HRESULT get_TYPE(com::Bstr* value) override;
  com::HRESULT put_TYPE(const com::Bstr& value) override;
  com::HRESULT get_REFerence(com::Bstr* value) override;
  com::HRESULT put_REFerence(const com::Bstr& value) override;
};

class TSCPI_CALCulate_SELected_MARKer_MATH_FLATnessImpl final
    : public TSCPI_CALCulate_SELected_MARKer_MATH_FLATnessImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  // Span, gain, slope, flatness; 200 while the readout is off.
  com::HRESULT get_DATA(com::Variant* value) override;
};

class TSCPI_CALCulate_SELected_MARKer_MATH_FLATness_DOMainImpl final
    : public TSCPI_CALCulate_SELected_MARKer_MATH_FLATness_DOMainImplBase {
public:
  com::HRESULT get_STARt(std::int32_t* value) override;
  com::HRESULT put_STARt(std::int32_t value) override;
  com::HRESULT get_STOP(std::int32_t* value) override;
  com::HRESULT put_STOP(std::int32_t value) override;
};

}  // namespace orbel::automation
