#pragma once
// The detection of a remote module's announcement as a step of procedure_task.h: sweeps of the
// synchronization channel one after the other, the frame decoded again over the points
// measured so far each time new ones have arrived; after a completed sweep in which a signal
// was seen, 100 ms on the main loop's clock before the next. Nothing pumps events.
#include <cstdint>
#include <vector>

#include "foundation/numerics/complex.h"
#include "vovizor/procedures/module_steps.h"
#include "vovizor/procedures/procedure_task.h"
#include "vovizor/remote/remote_frame.h"

namespace orbel {

class TScanRange;

struct RemoteDetection {
  int modulePort = -1;  // the module port facing the analyzer; -1 nothing found
  RemoteFrame frame;
  // The loop clock's count (TimerStart) of the decoding attempt that found the frame.
  std::int64_t startTimer = 0;
};

// What the decoder reads of the range: the raw reflection at analyzer port `port` of each point
// (test over reference wave; 0 where no reference arrived), the points up to the newest stored
// one measured. The buffer is reused.
RemoteSeries RemoteSeriesOf(const TScanRange& range, int port, std::vector<Complex>& buffer);

// Sweeps the range until a frame decodes (true, `out` filled), or until a sweep ends without
// completing, the cancel flag or a lost analyzer (false). The range's sweep callbacks are
// dropped at the end. Each sweep starts with the port's waves cleared, so a point of the sweep
// before reads as not measured.
ProcedureTask<bool> DetectRemoteFrame(const ModuleProcedureSetting& s, TScanRange& range, int port,
                                      RemoteDetection& out);

}  // namespace orbel
