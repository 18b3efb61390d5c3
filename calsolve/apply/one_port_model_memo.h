#pragma once
// The one-port standards' models of one solve, each evaluated once per frequency however many
// ports and classes name it: the ports of a pair that share their standards and reference
// impedance share the evaluation, and what does not depend on frequency is taken once.
#include "calkit/kits/std_models.h"

#include <vector>

namespace orbel {

class TCalKit;

class OnePortModelMemo {
public:
  // The slot of the kit's standard at the port, or -1 when it has no plain model (a
  // data-based standard, or one the kit refuses: the caller asks the kit, which raises it).
  int Slot(const TCalKit& kit, int port, int standard);
  // The slot's model at the frequency (the value CalcOnePortStdGamma gives).
  Complex At(int slot, double frequency);

private:
  struct Entry {
    int standard = -1;
    TOnePortModel model;
    double frequency = 0;
    bool evaluated = false;
    Complex value;
  };
  std::vector<Entry> entries_;
};

}  // namespace orbel
