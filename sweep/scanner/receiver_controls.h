#pragma once
// The receiver controls the engine sends and applies: the gain switching (on, and its two
// thresholds, whose defaults depend on the hardware family), the VCO calibration mode, and the
// ADC linearity correction (its tables, whether they were read, whether it is on). Each setter
// answers whether the value changed; the engine sends the change and announces it.
#include "sweep/adjust/adc_linearity.h"

namespace orbel {

class TReceiverControls {
public:
  explicit TReceiverControls(int family) {
    if (family == 12 || family == 20 || family == 26) {
      gainThreshold1_ = -24;
      gainThreshold2_ = -21;
    } else if (family == 23) {
      gainThreshold1_ = -25;
      gainThreshold2_ = -20;
    }
  }

  bool ExtendedDynamic() const { return extendedDynamic_; }
  double GainThreshold1() const { return gainThreshold1_; }
  double GainThreshold2() const { return gainThreshold2_; }
  int VcoCalMode() const { return vcoCalMode_; }
  bool ADCLinearityOn() const { return linearityOn_; }
  bool ADCLinearityLoaded() const { return linearityLoaded_; }
  const TAdcLinearity& Linearity() const { return linearity_; }

  bool SetExtendedDynamic(bool on) { return Change(extendedDynamic_, on); }
  bool SetGainThreshold1(double dB) { return Change(gainThreshold1_, dB); }
  bool SetGainThreshold2(double dB) { return Change(gainThreshold2_, dB); }
  bool SetVcoCalMode(int mode) { return Change(vcoCalMode_, mode); }
  // The correction goes off with the link and comes on again with the tables.
  void SetLinearityOn(bool on) { linearityOn_ = on; }
  void SetLinearityLoaded(bool loaded) { linearityLoaded_ = loaded; }
  TAdcLinearity& MutableLinearity() { return linearity_; }

private:
  friend struct TScannerTestAccess;

  template <class T>
  static bool Change(T& member, T value) {
    if (member == value) return false;
    member = value;
    return true;
  }

  bool extendedDynamic_ = true;
  double gainThreshold1_ = -29;
  double gainThreshold2_ = -26;
  int vcoCalMode_ = 0;
  bool linearityOn_ = false;
  bool linearityLoaded_ = false;
  TAdcLinearity linearity_;
};

}  // namespace orbel
