#pragma once
// The remote service commands' way to family 23's synthesizer: the installed engine's model
// when that family is connected. Without it (another family, no engine) the settings do
// nothing and the dither reads 0.
#include "sweep/synth/synt_7614_table_store.h"

namespace orbel {

TSynt7614* EngineSynt7614();

// The dither switch (a change rebuilds the sweeps through the model's change event).
void SetEngineSynt7614Dither(bool on);
int GetEngineSynt7614Dither();

// The table set to one constant row (SetSynt7614TableConstant), then the active channel's
// points rebuilt so that the next sweep carries it.
void SetEngineSynt7614TableConstant(T7614Table table, double value, double codeB = 0);

}  // namespace orbel
