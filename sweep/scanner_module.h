#pragma once
// The module that owns the program's one sweep engine: it creates the engine, restores the
// power trip kept in "Setup.dat" and, at the end, saves it, disconnects and destroys the engine.
#include "sweep/scanner.h"

#include <memory>

namespace orbel {

class TScannerModule {
public:
  // Runs DataModuleCreate.
  TScannerModule(TDevice& device, TLinkContext context, TScannerTiming timing = {}, TScannerSeams seams = {});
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

private:
  TDevice& device_;
  TLinkContext context_;
  TScannerTiming timing_;
  TScannerSeams seams_;
};

// The program's one scanner module, through which every other module reaches the engine. The
// program installs it once it is created and installs null before it goes.
TScannerModule& ScannerModule();
bool ScannerModuleInstalled();
void InstallScannerModule(TScannerModule* module);

}  // namespace orbel
