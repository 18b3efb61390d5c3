#pragma once
// The search of how a module is cabled: the module shows a load at one port at a time with
// shorts at the others, and the analyzer port whose reflection changes from the all-short
// state is the one that module port is cabled to (the in-line module: its thru tells the
// output port). The search takes over the channel (one frequency, 11 points, 100 Hz) and
// gives it back unchanged, whatever the outcome.
#include "vovizor/procedures/module_steps.h"

namespace orbel {

class MainWindowServices;
class TChannel;

inline constexpr int kOrientationSettleMs = 100;
inline constexpr double kLowSignalDb = 40;
inline constexpr double kChangeDb = -40;

// True with the module port (-1 none) at each analyzer port in `found`, at least one found;
// false for a state refused, a sweep not completed, an ambiguous hit or nothing found.
ProcedureTask<bool> FindOrientation(const ModuleProcedureSetting& s, TChannel& channel, MainWindowServices& window,
                                    ModulePortTable& found);

}  // namespace orbel
