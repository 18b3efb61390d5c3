#pragma once
// The module that owns the program's one sweep engine: it creates the engine, restores the
// power trip kept in "Setup.dat" and, at the end, saves it, disconnects and destroys the engine.
#include "sweep/scanner/scanner.h"

#include <memory>

namespace orbel {

class TScannerModule {
public:
  // Runs DataModuleCreate.
  TScannerModule(TDevice& device, TLinkContext context, TScannerTiming timing = {}, TScannerSeams seams = {});
  // A module over an engine that its caller owns and keeps (test fixtures, tools that build
  // their own engine): it reads and saves nothing and never disconnects or destroys it.
  explicit TScannerModule(TScanner& engine);
  // Runs DataModuleDestroy unless it ran.
  ~TScannerModule();
  TScannerModule(const TScannerModule&) = delete;
  TScannerModule& operator=(const TScannerModule&) = delete;

  // Creates the engine, then reads the power trip from "Setup.dat" when the file exists: the
  // old section "MiscSetup" first, then "PowerTripAtOverload", which wins. A file that can't
  // be read leaves the engine's defaults.
  void DataModuleCreate();
  // Writes the power trip into a fresh section "PowerTripAtOverload" of "Setup.dat" (the other
  // sections kept), then disconnects a started engine and destroys it. False when the file
  // could not be saved; the disconnect and destruction happen all the same.
  bool DataModuleDestroy();

  // Null once destroyed.
  std::unique_ptr<TScanner> Scanner;
  // The engine the module serves: its own, or the one it was lent; null once destroyed.
  TScanner* Engine() const { return Scanner ? Scanner.get() : lent_; }

private:
  TDevice* device_ = nullptr;
  TScanner* lent_ = nullptr;
  TLinkContext context_;
  TScannerTiming timing_;
  TScannerSeams seams_;
};

// The program's one scanner module, installed once it is created and null before it goes. The
// lower floors take the engine from their callers (the session's context, the measurement
// record, the analyzer); the installed module serves the main window's controllers and keys and
// the front ends composed without a session, which nobody above can hand it.
TScannerModule& ScannerModule();
bool ScannerModuleInstalled();
void InstallScannerModule(TScannerModule* module);

// The installed module's engine, or null (no module, or its engine already destroyed).
TScanner* InstalledScanner();
// The engine an operation acts on; EAbort 240 "Analyzer not ready" without one.
TScanner& RequiredScanner();
// An engine is installed and Ready().
bool ScannerReady();

}  // namespace orbel
