#pragma once
// The service front ends' way to family 23's synthesizer: the session's engine's model when
// that family is connected. Without it (another family, no engine) the settings do nothing and
// the dither reads 0.
#include "sweep/synth/synt_7614_table_store.h"

namespace orbel {

class ChannelViews;
class TScanner;

// Null: no engine, or another family's model.
TSynt7614* EngineSynt7614(TScanner* engine);

// The dither switch (a change rebuilds the sweeps through the model's change event).
void SetEngineSynt7614Dither(TScanner* engine, bool on);
int GetEngineSynt7614Dither(TScanner* engine);

// The table set to one constant row (SetSynt7614TableConstant), then the active channel of the
// session's channels rebuilt so that the next sweep carries it.
void SetEngineSynt7614TableConstant(TScanner* engine, const ChannelViews& channels, T7614Table table, double value,
                                    double codeB = 0);

}  // namespace orbel
