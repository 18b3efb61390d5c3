#pragma once
// The trace nodes below DISPlay:WINDow(Ch):TRACe(Tr): the vertical scale of the trace's
// current format. Every member looks the trace up anew by the node's channel and trace
// indices (201, 202) and calls the operation that the SCPI command of the same name calls.
#include "automation/type_library.h"

namespace orbel::automation {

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
