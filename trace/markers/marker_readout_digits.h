#pragma once
// The significant digits of marker readouts. The trace folder's parts hold one for the whole
// program and every trace reads it; the display's marker presentation settings fill it in.
namespace orbel {

struct MarkerReadoutDigits {
  int StimulusPrecision = 8;
  int ResponsePrecision = 5;
};

}  // namespace orbel
