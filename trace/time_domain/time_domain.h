#pragma once
// The time-domain step of a trace: gating, the transform, or the transform of the gated data.
#include "trace/time_domain/time_gating.h"
#include "trace/time_domain/time_transform.h"

#include <vector>

namespace orbel {

// All the time-domain step keeps between sweeps.
struct TimeDomainWorkspace {
  TransformWorkspace transform;
  GatingWorkspace gating;
  std::vector<Complex> gated;  // gated data on their way to the transform
};

// domainData from pointData: gated when gating is on, then transformed when transform is on;
// a copy when neither is.
void TransformAndGate(bool transform, bool gating, const TransformSettings& transformSettings,
                      const GatingSettings& gatingSettings, const std::vector<double>& frequencies,
                      TimeDomainWorkspace& work, const std::vector<Complex>& pointData,
                      std::vector<Complex>& domainData);

}  // namespace orbel
