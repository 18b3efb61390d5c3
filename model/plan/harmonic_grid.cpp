#include "model/plan/harmonic_grid.h"

#include <algorithm>
#include <cmath>

#include "foundation/errors.h"
#include "model/plan/model_limits.h"
#include "model/stimulus_range.h"

namespace orbel {

void SetHarmonicGrid(TStimulusRange& range) {
  const ModelLimits m = CurrentModelLimits();
  const double n = range.Points;
  if (n * m.minFrequency > m.maxFrequency) throw DataOutOfRange();
  const double step = m.frequencyStep > 0 ? m.frequencyStep : 1.0;
  // Rounded down, so that the setter's rounding to the step cannot carry N x start past the stop.
  const double onGrid = std::floor(range.FrequencyStop / n / step) * step;
  range.SetStartFrequency(std::max(onGrid, m.minFrequency));
  range.SetStopFrequency(n * range.FrequencyStart);
}

}  // namespace orbel
