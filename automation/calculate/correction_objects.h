#pragma once
// The response corrections of the channel's active trace: its correction indicator
// (`TSCPI_CALCulate_SELected_CORRectionImpl`), electrical delay (`..._EDELayImpl`), phase offset
// (`..._OFFSetImpl`) and the conversion (`TSCPI_CALCulate_SELected_CONVersionImpl`), through the
// trace's own setters, as for the SCPI correction and conversion commands.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_CALCulate_SELected_CORRectionImpl final : public TSCPI_CALCulate_SELected_CORRectionImplBase {
public:
  // "COR", "C?", "C!", "RC", "RC?", "RC!"; an uncorrected trace gives the empty text.
  com::HRESULT get_STATus(com::Bstr* value) override;
};

class TSCPI_CALCulate_SELected_CORRection_EDELayImpl final
    : public TSCPI_CALCulate_SELected_CORRection_EDELayImplBase {
public:
  com::HRESULT get_TIME(double* value) override;
  com::HRESULT put_TIME(double value) override;
};

class TSCPI_CALCulate_SELected_CORRection_OFFSetImpl final
    : public TSCPI_CALCulate_SELected_CORRection_OFFSetImplBase {
public:
  com::HRESULT get_PHASe(double* value) override;
  com::HRESULT put_PHASe(double value) override;
};

class TSCPI_CALCulate_SELected_CONVersionImpl final : public TSCPI_CALCulate_SELected_CONVersionImplBase {
public:
  com::HRESULT get_FUNCtion(com::Bstr* value) override;
  com::HRESULT put_FUNCtion(const com::Bstr& value) override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

}  // namespace orbel::automation
