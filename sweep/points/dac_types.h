#pragma once
// The fixed source-DAC tables: DAC type and full scale by model type, default, low-limit and
// maximum code by DAC type, and the attenuator word of each DAC type.
#include <cstdint>

namespace orbel {

int DacTypeOfModelType(int modelType);
int DacFullScaleOfModelType(int modelType);
int DefaultDacOfType(int dacType);
int DacLowLimitOfType(int dacType);
int MaxDacOfType(int dacType, int fullScale);

// The attenuator word L + 256 H of a step. A DAC type without a coding (0, above 16) gives 0.
// modelType chooses the table of type 13.
std::uint16_t AttenuatorWordOfType(int dacType, int step, int modelType);

}  // namespace orbel
