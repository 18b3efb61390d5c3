#pragma once
// The kit the end-to-end calibrations share: standards valid at every frequency, and the
// selected kit reset to an offset short, open and load on both ports and a delayed thru.
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_std.h"

namespace orbel::test {

// Appends a standard of the type, valid from 0 Hz to 999 GHz; its index.
inline int AddWideStandard(TCalKit& kit, int type) {
  TCalStd* s = kit.AddStd(kit.StdCount());
  s->SetStdType(type);
  s->SetFmin(0);
  s->SetFmax(999e9);
  return kit.StdCount() - 1;
}

struct SoltKit {
  int shortStd = -1, openStd = -1, loadStd = -1, thruStd = -1;
};

// Short 18 ps, open 25 ps, load on both ports in subclass 0; the thru (35 ps) for the pair
// (2, 1).
inline SoltKit DefineSoltKit(TCalKit& kit) {
  kit.Reset();
  SoltKit k;
  k.shortStd = AddWideStandard(kit, kStdShort);
  kit.GetStd(k.shortStd).SetOffsetDelay(18e-12);
  k.openStd = AddWideStandard(kit, kStdOpen);
  kit.GetStd(k.openStd).SetOffsetDelay(25e-12);
  k.loadStd = AddWideStandard(kit, kStdLoad);
  k.thruStd = AddWideStandard(kit, kStdThru);
  kit.GetStd(k.thruStd).SetOffsetDelay(35e-12);
  for (int p = 0; p < 2; ++p) {
    kit.SetShortStd(p, 0, k.shortStd);
    kit.SetOpenStd(p, 0, k.openStd);
    kit.SetLoadStd(p, 0, k.loadStd);
  }
  kit.SetThruStd(1, 0, 0, k.thruStd);
  return k;
}

}  // namespace orbel::test
