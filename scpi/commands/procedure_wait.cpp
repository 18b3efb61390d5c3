/*
 * Parks a command's message while the session's calibration module runs a procedure, then either
 * finishes that procedure or, for an aborted connection, cancels the one it started, matched by
 * the parser's identity.
 */
#include "scpi/commands/procedure_wait.h"

#include <utility>

#include "scpi/commands/session_ecal.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

ProcedureCaller ProcedureCallerOf(const CScpiParser& parser) { return {parser.Identity(), true}; }

void ParkForModuleProcedure(CScpiParser& parser, std::function<void(TECal&)> finish) {
  parser.WaitWhile(
      [&parser] {
        // The module is looked up afresh at each test and again on completion, so no pointer to it
        // is held across the wait. If it is gone, the wait ends and RequireECal deals with the
        // null.
        const TECal* ecal = FindSessionECal(parser);
        return ecal && ecal->ProcedureRunning();
      },
      [&parser, finish = std::move(finish)] {
        TECal& ecal = RequireECal(FindSessionECal(parser));
        if (parser.Aborted()) {
          ecal.CancelProcedureOf(parser.Identity());
          return;
        }
        if (finish) finish(ecal);
        else FinishECalProcedure(ecal);
      });
}

}  // namespace orbel
