/*
 * Chooses the route from point data to domain data: gate, transform, both or a plain copy.
 */
#include "trace/time_domain/time_domain.h"

namespace orbel {

void TransformAndGate(bool transform, bool gating, const TransformSettings& transformSettings,
                      const GatingSettings& gatingSettings, const std::vector<double>& frequencies,
                      TimeDomainWorkspace& work, const std::vector<Complex>& pointData,
                      std::vector<Complex>& domainData) {
  if (gating && transform) {
    // Gating works on frequency data, so it must come before the transform; work.gated keeps the
    // transform's input apart from its output, which ApplyTransform requires.
    ApplyGating(gatingSettings, frequencies, work.gating, pointData, work.gated);
    ApplyTransform(transformSettings, frequencies, work.transform, work.gated, domainData);
  } else if (gating) {
    ApplyGating(gatingSettings, frequencies, work.gating, pointData, domainData);
  } else if (transform) {
    ApplyTransform(transformSettings, frequencies, work.transform, pointData, domainData);
  } else {
    domainData = pointData;
  }
}

}  // namespace orbel
