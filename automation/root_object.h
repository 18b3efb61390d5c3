#pragma once
// The root of the automation tree (`TSCPIImpl`, interface ISCPI): ABORt and the getters of the
// branch roots. It carries no index.
#include "automation/type_library.h"

namespace orbel::automation {

class TSCPIImpl final : public TSCPIImplBase {
public:
  // Single sweeps end on hold, continuous channels go on: the trigger system's abort.
  com::HRESULT ABORt() override;
};

// A new root object with one reference on that session, as an application object's SCPI
// property hands it out.
com::HRESULT CreateRootObject(const AnalyzerContext* context, ISCPI** result) noexcept;

}  // namespace orbel::automation
