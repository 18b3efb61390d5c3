#pragma once
// The limit-line and ripple-limit tests of the channel's active trace: their tables as arrays,
// test switches and fail flags (`TSCPI_CALCulate_SELected_LIMitImpl`, `…_RLIMitImpl`), the
// display settings, the limit line's offsets, and the reports of the last tests. Every member
// calls the trace's own operation, which the SCPI limit commands call as well.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_CALCulate_SELected_LIMitImpl final : public TSCPI_CALCulate_SELected_LIMitImplBase {
public:
  // n, then per segment its type code, stimulus begin and end, response begin and end.
  com::HRESULT get_DATA(com::Variant* value) override;
  com::HRESULT put_DATA(const com::Variant& value) override;
  com::HRESULT get_FAIL(std::int16_t* value) override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_CALCulate_SELected_LIMit_DISPlayImpl final : public TSCPI_CALCulate_SELected_LIMit_DISPlayImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_CALCulate_SELected_LIMit_OFFSetImpl final : public TSCPI_CALCulate_SELected_LIMit_OFFSetImplBase {
public:
  com::HRESULT get_AMPLitude(double* value) override;
  com::HRESULT put_AMPLitude(double value) override;
  com::HRESULT MARKer() override;
  com::HRESULT get_STIMulus(double* value) override;
  com::HRESULT put_STIMulus(double value) override;
};

class TSCPI_CALCulate_SELected_LIMit_REPortImpl final : public TSCPI_CALCulate_SELected_LIMit_REPortImplBase {
public:
  // Four values a point: stimulus, result (1 pass, 0 fail, -1 untested), upper and lower limit.
  com::HRESULT get_ALL(com::Variant* value) override;
  // The failed points' stimuli, each point once in point order; POINts counts them.
  com::HRESULT get_DATA(com::Variant* value) override;
  com::HRESULT get_POINts(std::int32_t* value) override;
};

class TSCPI_CALCulate_SELected_RLIMitImpl final : public TSCPI_CALCulate_SELected_RLIMitImplBase {
public:
  // n, then per band its state, stimulus begin and end and allowed ripple.
  com::HRESULT get_DATA(com::Variant* value) override;
  com::HRESULT put_DATA(const com::Variant& value) override;
  com::HRESULT get_FAIL(std::int16_t* value) override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_CALCulate_SELected_RLIMit_DISPlayImpl final : public TSCPI_CALCulate_SELected_RLIMit_DISPlayImplBase {
public:
  com::HRESULT get_LINE(std::int16_t* value) override;
  com::HRESULT put_LINE(std::int16_t value) override;
  // The band whose ripple is shown, from 1; any number is clamped to the table's bands.
  com::HRESULT get_SELect(std::int32_t* value) override;
  com::HRESULT put_SELect(std::int32_t value) override;
  com::HRESULT get_Value(com::Bstr* value) override;
  com::HRESULT put_Value(const com::Bstr& value) override;
};

class TSCPI_CALCulate_SELected_RLIMit_REPortImpl final : public TSCPI_CALCulate_SELected_RLIMit_REPortImplBase {
public:
  // m, then per band that is on its number, measured ripple and 1 when it fails.
  com::HRESULT get_DATA(com::Variant* value) override;
};

}  // namespace orbel::automation
