#pragma once
// The sweep engine's cycle time (`TSCPI_SYSTem_CYCLe_TIMEImpl`: the last full cycle's duration and
// its restart) and the port switch-over delay switch (`TSCPI_SYSTem_PORT_SWITchover_DELayImpl`),
// reached through the SYSTem node getters; both call the engine of the node's session, as the
// SCPI SYSTem commands do.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_SYSTem_CYCLe_TIMEImpl final : public TSCPI_SYSTem_CYCLe_TIMEImplBase {
public:
  com::HRESULT get_MEASurement(double* value) override;
  com::HRESULT RESTart() override;
};

class TSCPI_SYSTem_PORT_SWITchover_DELayImpl final : public TSCPI_SYSTem_PORT_SWITchover_DELayImplBase {
public:
  com::HRESULT get_STATe(std::int16_t* value) override;
  com::HRESULT put_STATe(std::int16_t value) override;
};

}  // namespace orbel::automation
