/*
 * Creates the root node on a session context and aborts that same session's sweeps, with the
 * outcome returned as an HRESULT.
 */
#include "automation/root_object.h"

#include "instrument/session_operations.h"

namespace orbel::automation {

com::HRESULT TSCPIImpl::ABORt() {
  return Guard([this] {
    AbortSessionSweeps(Context());
    return com::S_OK;
  });
}

com::HRESULT CreateRootObject(const AnalyzerContext* context, ISCPI** result) noexcept {
  return CreateChildNode<TSCPIImpl>(ISCPI::kInfo, NodeIndices{}, context, 0, nullptr, nullptr, result);
}

}  // namespace orbel::automation
