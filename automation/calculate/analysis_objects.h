#pragma once
// The analysis function of the channel's active trace (`TSCPI_CALCulate_SELected_FUNCtionImpl`:
// type, peak and target settings, execution, results) and its range
// (`TSCPI_CALCulate_SELected_FUNCtion_DOMainImpl`). Non-finite numbers leave a setting as it is.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_CALCulate_SELected_FUNCtionImpl final : public TSCPI_CALCulate_SELected_FUNCtionImplBase {
public:
  // The results as (value, stimulus) pairs, 2 values each; empty before any execution.
  com::HRESULT get_DATA(com::Variant* value) override;
  com::HRESULT EXECute() override;
  com::HRESULT get_PEXCursion(double* value) override;
  com::HRESULT put_PEXCursion(double value) override;
  com::HRESULT get_POINts(std::int32_t* value) override;
  com::HRESULT get_PPOLarity(com::Bstr* value) override;
  com::HRESULT put_PPOLarity(const com::Bstr& value) override;
  com::HRESULT get_TARGet(double* value) override;
  com::HRESULT put_TARGet(double value) override;
  com::HRESULT get_TTRansition(com::Bstr* value) override;
  com::HRESULT put_TTRansition(const com::Bstr& value) override;
  com::HRESULT get_TYPE(com::Bstr* value) override;
  com::HRESULT put_TYPE(const com::Bstr& value) override;
};

class TSCPI_CALCulate_SELected_FUNCtion_DOMainImpl final : public TSCPI_CALCulate_SELected_FUNCtion_DOMainImplBase {
public:
  com::HRESULT get_COUPle(std::int16_t* value) override;
  com::HRESULT put_COUPle(std::int16_t value) override;
  com::HRESULT get_STARt(double* value) override;
  com::HRESULT put_STARt(double value) override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_STOP(double* value) override;
  com::HRESULT put_STOP(double value) override;
};

}  // namespace orbel::automation
