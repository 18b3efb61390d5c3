#pragma once
// CALCulate(Ch):PARameter(Tr) (`TSCPI_CALCulate_PARameterImpl`): the channel's trace count,
// trace Tr's measurement parameter and source port, and the selection of the active trace.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_CALCulate_PARameterImpl final : public TSCPI_CALCulate_PARameterImplBase {
public:
  com::HRESULT get_COUNt(std::int32_t* value) override;
  com::HRESULT put_COUNt(std::int32_t value) override;
  com::HRESULT get_DEFine(com::Bstr* value) override;
  com::HRESULT put_DEFine(const com::Bstr& value) override;
  com::HRESULT SELect() override;
  com::HRESULT get_SPORt(std::int32_t* value) override;
  com::HRESULT put_SPORt(std::int32_t value) override;
};

}  // namespace orbel::automation
