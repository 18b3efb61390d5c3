#pragma once
// The engine's parts as a test sets them up: states that only the instrument's records or a
// start-up would bring (a power trip, a missing table, an alignment half done, a started
// engine without a link), written directly.
#include "sweep/scanner/scanner.h"

namespace orbel {

struct TScannerTestAccess {
  static TEngineStatus& Status(TScanner& s) { return s.status_; }
  static TStartupChecks& Checks(TScanner& s) { return s.status_.MutableChecks(); }
  static TRunState& Run(TScanner& s) { return s.run_; }
  static TAlignmentState& Alignment(TScanner& s) { return s.alignment_; }
  static TRequestState& Request(TScanner& s) { return s.request_; }
  static TReceiverControls& Receiver(TScanner& s) { return s.receiver_; }
  static TCycleClock& Cycles(TScanner& s) { return s.cycles_; }
  static const TScannerSeams& Seams(TScanner& s) { return s.seams_; }
  // The stored settings written directly, without their setters' re-arm and announcement.
  static TScannerSettings& Settings(TScanner& s) { return s; }
  static TScannerPowerTrip& PowerTrip(TScanner& s) { return s; }

  static void SetActiveChannel(TScanner& s, int channel) { s.activeChannel_ = channel; }
  static void SetTemperature(TScanner& s, double celsius) { s.status_.temperature_ = celsius; }
  static void SetCycleTime(TScanner& s, double seconds) { s.cycles_.cycleTime_ = seconds; }
  static void ClearCycleReset(TScanner& s) { s.cycles_.reset_ = false; }
  static void SetStarted(TScanner& s, bool started) { s.run_.SetStarted(started); }
  static void SetAlignPasses(TScanner& s, int passes) { s.alignment_.passes_ = passes; }
  static void SetDeferredStart(TScanner& s, std::function<void()> start) {
    s.alignment_.deferredStart_ = std::move(start);
  }
};

}  // namespace orbel
