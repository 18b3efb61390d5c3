#pragma once
// CALCulate(Ch):SELected (`TSCPI_CALCulate_SELectedImpl`): the display format of the channel's
// active trace; its node getters lead to the subtrees of that trace.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPI_CALCulate_SELectedImpl final : public TSCPI_CALCulate_SELectedImplBase {
public:
  com::HRESULT get_FORMat(com::Bstr* value) override;
  com::HRESULT put_FORMat(const com::Bstr& value) override;
};

}  // namespace orbel::automation
