#pragma once
// Transmission media of a delay line or an offset line: the stored codes of a trace's delay
// media, a calibration standard's media and the adapter's media share these values.
#include <cstdint>

namespace orbel {

enum MediaCode : std::int32_t {
  kMediaCoaxial = 0,
  kMediaWaveguide = 1,  // a cut-off frequency then shapes the delay
};

}  // namespace orbel
