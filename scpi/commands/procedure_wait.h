#pragma once
// The parked wait of a command for the module procedure it started: the message parks while
// the session's front end runs a procedure; then its completion (FinishECalProcedure, which
// raises the error the procedure recorded, unless the command gives its own). A connection aborted meanwhile gets
// no answer and sets the cancel flag of a procedure it started.
#include <functional>

#include "calkit/ecal_front_end.h"

namespace orbel {

class CScpiParser;

ProcedureCaller ProcedureCallerOf(const CScpiParser& parser);
void ParkForModuleProcedure(CScpiParser& parser, std::function<void(TECal&)> finish = {});

}  // namespace orbel
