#pragma once
// Data math, smoothing and the statistics readout of the channel's active trace: MATH
// (`TSCPI_CALCulate_SELected_MATHImpl`), SMOothing, MSTatistics with its DOMain and the
// DOMain's range markers (1..16, others 203).
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_CALCulate_SELected_MATHImpl final : public TSCPI_CALCulate_SELected_MATHImplBase {
public:
  com::HRESULT get_FUNCtion(com::Bstr* value) override;
  com::HRESULT put_FUNCtion(const com::Bstr& value) override;
  com::HRESULT MEMorize() override;
};

class TSCPI_CALCulate_SELected_SMOothingImpl final : public TSCPI_CALCulate_SELected_SMOothingImplBase {
public:
  com::HRESULT get_APERture(double* value) override;
  com::HRESULT put_APERture(double value) override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_CALCulate_SELected_MSTatisticsImpl final : public TSCPI_CALCulate_SELected_MSTatisticsImplBase {
public:
  // Mean, standard deviation, peak-to-peak over the marker range while it is on, else the axis.
  com::HRESULT get_DATA(com::Variant* value) override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_CALCulate_SELected_MSTatistics_DOMainImpl final
    : public TSCPI_CALCulate_SELected_MSTatistics_DOMainImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_CALCulate_SELected_MSTatistics_DOMain_MARKerImpl final
    : public TSCPI_CALCulate_SELected_MSTatistics_DOMain_MARKerImplBase {
public:
  com::HRESULT get_STARt(std::int32_t* value) override;
  com::HRESULT put_STARt(std::int32_t value) override;
  com::HRESULT get_STOP(std::int32_t* value) override;
  com::HRESULT put_STOP(std::int32_t value) override;
};

}  // namespace orbel::automation
