#include "automation/root_object.h"

#include "sweep/trigger_operations.h"

namespace orbel::automation {

com::HRESULT TSCPIImpl::ABORt() {
  return Guard([] {
    AbortSweeps();
    return com::S_OK;
  });
}

com::HRESULT CreateRootObject(ISCPI** result) noexcept {
  return CreateChildNode<TSCPIImpl>(ISCPI::kInfo, NodeIndices{}, 0, nullptr, nullptr, result);
}

}  // namespace orbel::automation
