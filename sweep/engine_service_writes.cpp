/*
 * Picks the engine method by the kind of write and turns a missing engine or a refused write into
 * one exception, so a normal return means the write was taken.
 */
#include "sweep/engine_service_writes.h"

#include "foundation/errors.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

void WriteEngineServiceData(TScanner* engine, EngineServiceWrite write, const std::string& text) {
  const bool written = engine && (write == EngineServiceWrite::RfControlData ? engine->WriteRfCtlData(text)
                                                                            : engine->WriteLoPowerFromFile(text));
  if (!written) throw ExecutionErrorCapitalised();
}

}  // namespace orbel
