#pragma once
// The SOURce branch of channel Ch (index field 0; field 1 the port below PORT(Pt)): the power
// sweep, the port powers and their coupling, the power slope, the ports' source power
// correction tables and switches, the loss tables of the power calibration and the power
// meter calibration of a port. Each member calls what the SCPI SOURce command calls; values
// that are not finite are ignored by the model's setters.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_SOURce_POWerImpl final : public TSCPI_SOURce_POWerImplBase {
public:
  com::HRESULT get_CENTer(double* value) override;
  com::HRESULT put_CENTer(double value) override;
  com::HRESULT get_SPAN(double* value) override;
  com::HRESULT put_SPAN(double value) override;
  com::HRESULT get_STARt(double* value) override;
  com::HRESULT put_STARt(double value) override;
  com::HRESULT get_STOP(double* value) override;
  com::HRESULT put_STOP(double value) override;
};

// Port 1's power (both ports' while they are coupled).
class TSCPI_SOURce_POWer_LEVel_IMMediateImpl final : public TSCPI_SOURce_POWer_LEVel_IMMediateImplBase {
public:
  com::HRESULT get_AMPLitude(double* value) override;
  com::HRESULT put_AMPLitude(double value) override;
};

class TSCPI_SOURce_POWer_LEVel_SLOPeImpl final : public TSCPI_SOURce_POWer_LEVel_SLOPeImplBase {
public:
  com::HRESULT get_DATA(double* value) override;
  com::HRESULT put_DATA(double value) override;
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

// The coupling is the channel's, whichever port names it.
class TSCPI_SOURce_POWer_PORTImpl final : public TSCPI_SOURce_POWer_PORTImplBase {
public:
  com::HRESULT get_COUPle(std::int16_t* value) override;
  com::HRESULT put_COUPle(std::int16_t value) override;
};

class TSCPI_SOURce_POWer_PORT_LEVel_IMMediateImpl final : public TSCPI_SOURce_POWer_PORT_LEVel_IMMediateImplBase {
public:
  com::HRESULT get_AMPLitude(double* value) override;
  com::HRESULT put_AMPLitude(double value) override;
};

// DATA is the pair form [n, f1, c1, … fn, cn] (ErrorCorrectionStage::SetPowerCorrTableList).
class TSCPI_SOURce_POWer_PORT_CORRectionImpl final : public TSCPI_SOURce_POWer_PORT_CORRectionImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_DATA(com::Variant* value) override;
  com::HRESULT put_DATA(const com::Variant& value) override;
};

// ACQuire returns a pending completion of the measurement, so other clients are served while
// the meter sweep runs.
class TSCPI_SOURce_POWer_PORT_CORRection_COLLectImpl final
    : public TSCPI_SOURce_POWer_PORT_CORRection_COLLectImplBase {
public:
  com::HRESULT ACQuire() override;
};

// The port's loss table; the channel's power calibration port stays as it is.
class TSCPI_SOURce_POWer_PORT_CORRection_COLLect_TABLe_LOSSImpl final
    : public TSCPI_SOURce_POWer_PORT_CORRection_COLLect_TABLe_LOSSImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
  com::HRESULT get_DATA(com::Variant* value) override;
  com::HRESULT put_DATA(const com::Variant& value) override;
};

}  // namespace orbel::automation
