#pragma once
// The SYSTem branch: the session preset, the window's remote state, the program's end and its
// window's visibility, the computer's clock, the beepers, the system correction of all channels,
// the analyzer's temperatures and the calibration module's states and temperature. Each member
// is the operation its SCPI command calls; the nodes carry no index.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_SYSTemImpl final : public TSCPI_SYSTemImplBase {
public:
  com::HRESULT PRESet() override;
  com::HRESULT LOCal() override;
  com::HRESULT REMote() override;
  com::HRESULT RWLock() override;
  // [year, month, day] and [hour, minute, second] as doubles; a put truncates each value
  // toward zero and sets the clock (220 unless three values, 222, 200).
  com::HRESULT get_DATE(com::Variant* value) override;
  com::HRESULT put_DATE(const com::Variant& value) override;
  com::HRESULT get_TIME(com::Variant* value) override;
  com::HRESULT put_TIME(const com::Variant& value) override;
  com::HRESULT TERMinate() override;
  com::HRESULT SHOW() override;
  com::HRESULT HIDE() override;
};

class TSCPI_SYSTem_BEEPer_COMPleteImpl final : public TSCPI_SYSTem_BEEPer_COMPleteImplBase {
public:
  // Plays whether or not the beeper is enabled.
  com::HRESULT IMMediate() override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_SYSTem_BEEPer_WARNingImpl final : public TSCPI_SYSTem_BEEPer_WARNingImplBase {
public:
  com::HRESULT IMMediate() override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_SYSTem_CORRectionImpl final : public TSCPI_SYSTem_CORRectionImplBase {
public:
  // The active channel's setting; a put changes every channel.
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_SYSTem_TEMPeratureImpl final : public TSCPI_SYSTem_TEMPeratureImplBase {
public:
  // Sensor 1 or 2, any other number 0.0; 240 without an engine.
  com::HRESULT get_SENSor(std::int32_t Idx, double* value) override;
};

// Module ports are 1-based here and 0-based at the front end, whose own check refuses a port
// the module lacks; 241 without a front end.
class TSCPI_SYSTem_COMMunicate_ECALImpl final : public TSCPI_SYSTem_COMMunicate_ECALImplBase {
public:
  com::HRESULT get_IMPedance(std::int32_t ePt, com::Bstr* value) override;
  com::HRESULT put_IMPedance(std::int32_t ePt, const com::Bstr& value) override;
  com::HRESULT THRU(std::int32_t ePt1, std::int32_t ePt2) override;
  com::HRESULT CHECk() override;
};

class TSCPI_SYSTem_COMMunicate_ECAL_TEMPeratureImpl final : public TSCPI_SYSTem_COMMunicate_ECAL_TEMPeratureImplBase {
public:
  // 200 "Execution error" when the module gives no reading.
  com::HRESULT get_SENSor(double* value) override;
};

}  // namespace orbel::automation
