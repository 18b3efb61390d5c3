/*
 * Reaches the 7614 model through the engine on each call and keeps no pointer, so a model replaced
 * between calls is picked up by the next one. The setters and the getter all go through the one
 * dynamic cast.
 */
#include "sweep/synth/engine_synt_7614.h"

#include "model/channel/channel_accessors.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

TSynt7614* EngineSynt7614(TScanner* engine) {
  return engine ? dynamic_cast<TSynt7614*>(engine->Model()) : nullptr;
}

void SetEngineSynt7614Dither(TScanner* engine, bool on) {
  if (TSynt7614* model = EngineSynt7614(engine)) model->SetDither(on ? 1 : 0);
}

int GetEngineSynt7614Dither(TScanner* engine) {
  const TSynt7614* model = EngineSynt7614(engine);
  return model ? model->GetDither() : 0;
}

void SetEngineSynt7614TableConstant(TScanner* engine, const ChannelViews& channels, T7614Table table, double value,
                                    double codeB) {
  TSynt7614* model = EngineSynt7614(engine);
  // Leaves before the channels are touched, so without this model no plan is rebuilt.
  if (!model) return;
  SetSynt7614TableConstant(*model, table, value, codeB);
  // The point list is rebuilt and announced, so the engine takes the new words.
  GetActiveScanRange(channels).Plan().PlanChanged(true);
}

}  // namespace orbel
