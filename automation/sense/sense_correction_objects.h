#pragma once
// The CORRection leaves of channel Ch (index field 0): the correction switch, clear, type and
// description of the installed tables, the port extension with its loss terms (port in field
// 1, loss term in field 2), the system impedance of the kit library (no index), the cable
// correction and the calibration sweeps' trigger. Each member calls what its SCPI command calls.
#include "automation/type_library.h"

namespace orbel::automation {

// TYPE answers the array ("mnemonic", port, port) of the trace's table; INFormation the
// table's description of a port pair.
class TSCPI_SENSe_CORRectionImpl final : public TSCPI_SENSe_CORRectionImplBase {
 public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT CLEar() override;
  com::HRESULT get_TYPE(std::int32_t trace, com::Variant* value) override;
  com::HRESULT get_INFormation(std::int32_t receiver, std::int32_t source, com::Bstr* value) override;
};

class TSCPI_SENSe_CORRection_EXTensionImpl final : public TSCPI_SENSe_CORRection_EXTensionImplBase {
 public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

// The loss items select the object's port first; the selection stays.
class TSCPI_SENSe_CORRection_EXTension_PORTImpl final : public TSCPI_SENSe_CORRection_EXTension_PORTImplBase {
 public:
  com::HRESULT get_TIME(double* value) override;
  com::HRESULT put_TIME(double value) override;
  com::HRESULT get_LDC(double* value) override;
  com::HRESULT put_LDC(double value) override;
  com::HRESULT get_LOSS(std::int32_t term, double* value) override;
  com::HRESULT put_LOSS(std::int32_t term, double value) override;
  com::HRESULT get_FREQuency(std::int32_t term, double* value) override;
  com::HRESULT put_FREQuency(std::int32_t term, double value) override;
};

class TSCPI_SENSe_CORRection_EXTension_PORT_INCLudeImpl final
    : public TSCPI_SENSe_CORRection_EXTension_PORT_INCLudeImplBase {
 public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

// Global: it answers for a channel not in use too.
class TSCPI_SENSe_CORRection_IMPedance_INPutImpl final : public TSCPI_SENSe_CORRection_IMPedance_INPutImplBase {
 public:
  com::HRESULT get_MAGNitude(double* value) override;
  com::HRESULT put_MAGNitude(double value) override;
};

class TSCPI_SENSe_CORRection_TRANsform_TIMEImpl final : public TSCPI_SENSe_CORRection_TRANsform_TIMEImplBase {
 public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_RVELocity(double* value) override;
  com::HRESULT put_RVELocity(double value) override;
  com::HRESULT get_LOSS(double* value) override;
  com::HRESULT put_LOSS(double value) override;
  com::HRESULT get_FREQuency(double* value) override;
  com::HRESULT put_FREQuency(double value) override;
};

class TSCPI_SENSe_CORRection_TRIGger_FREEImpl final : public TSCPI_SENSe_CORRection_TRIGger_FREEImplBase {
 public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

}  // namespace orbel::automation
