#pragma once
// The trace nodes below DISPlay:WINDow(Ch):TRACe(Tr): whether the trace shows its data and its
// memory (two switches of its one display mode), the vertical scale of its current format, and
// where its marker readout stands and whether it shows the memory traces' values. Every member looks the trace up anew by the node's channel and trace
// indices (201, 202) and calls the operation that the SCPI command of the same name calls.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_DISPlay_WINDow_TRACeImpl final : public TSCPI_DISPlay_WINDow_TRACeImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_DISPlay_WINDow_TRACe_MEMoryImpl final : public TSCPI_DISPlay_WINDow_TRACe_MEMoryImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

class TSCPI_DISPlay_WINDow_TRACe_ANNotation_MARKerImpl final
    : public TSCPI_DISPlay_WINDow_TRACe_ANNotation_MARKerImplBase {
public:
  com::HRESULT get_MEMory(std::int16_t* value) override;
  com::HRESULT put_MEMory(std::int16_t value) override;
};

// The readout's place in percent of the diagram (stored as a fraction, clamped to 0..1).
class TSCPI_DISPlay_WINDow_TRACe_ANNotation_MARKer_POSitionImpl final
    : public TSCPI_DISPlay_WINDow_TRACe_ANNotation_MARKer_POSitionImplBase {
public:
  com::HRESULT get_X(double* value) override;
  com::HRESULT put_X(double value) override;
  com::HRESULT get_Y(double* value) override;
  com::HRESULT put_Y(double value) override;
};

class TSCPI_DISPlay_WINDow_TRACe_Y_SCALeImpl final : public TSCPI_DISPlay_WINDow_TRACe_Y_SCALeImplBase {
public:
  com::HRESULT AUTO() override;
  com::HRESULT get_PDIVision(double* value) override;
  com::HRESULT put_PDIVision(double value) override;
  com::HRESULT get_RLEVel(double* value) override;
  com::HRESULT put_RLEVel(double value) override;
  com::HRESULT get_RPOSition(std::int32_t* value) override;
  com::HRESULT put_RPOSition(std::int32_t value) override;
};

}  // namespace orbel::automation
