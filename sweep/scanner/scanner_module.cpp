#include "sweep/scanner/scanner_module.h"

#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/settings/fast_ini.h"

#include <filesystem>
#include <stdexcept>

namespace orbel {

namespace {
constexpr const char* kPowerTripSection = "PowerTripAtOverload";
constexpr const char* kOldPowerTripSection = "MiscSetup";
constexpr const char* kPowerTripKey = "PowerTripAtOverload";

TScannerModule*& InstalledModule() {
  static TScannerModule* module = nullptr;
  return module;
}
}  // namespace

TScannerModule& ScannerModule() {
  if (InstalledModule() == nullptr) throw std::logic_error("ScannerModule() before the module was installed");
  return *InstalledModule();
}
bool ScannerModuleInstalled() { return InstalledModule() != nullptr; }
void InstallScannerModule(TScannerModule* module) { InstalledModule() = module; }

TScanner* InstalledScanner() { return InstalledModule() ? InstalledModule()->Engine() : nullptr; }

TScanner& RequiredScanner() {
  TScanner* scanner = InstalledScanner();
  if (!scanner) throw AnalyzerNotReady();
  return *scanner;
}

bool ScannerReady() {
  const TScanner* scanner = InstalledScanner();
  return scanner && scanner->Ready();
}

TScannerModule::TScannerModule(TDevice& device, TLinkContext context, TScannerTiming timing, TScannerSeams seams)
    : device_(&device), context_(std::move(context)), timing_(std::move(timing)), seams_(std::move(seams)) {
  DataModuleCreate();
}

TScannerModule::TScannerModule(TScanner& engine) : lent_(&engine) {}

TScannerModule::~TScannerModule() {
  if (Scanner) DataModuleDestroy();
}

void TScannerModule::DataModuleCreate() {
  if (!device_) return;  // a lent engine is its owner's
  Scanner = std::make_unique<TScanner>(*device_, context_, timing_, seams_);
  try {
    const std::string path = GetSetupFilePath(false);
    if (!std::filesystem::exists(path)) return;
    const TFastIni ini(path);
    if (ini.ValueExists(kOldPowerTripSection, kPowerTripKey)) Scanner->LoadPowerTrip(ini, kOldPowerTripSection);
    if (ini.ValueExists(kPowerTripSection, kPowerTripKey)) Scanner->LoadPowerTrip(ini, kPowerTripSection);
  } catch (const std::exception&) {
    // A broken file is ignored: the engine keeps its defaults.
  }
}

bool TScannerModule::DataModuleDestroy() {
  lent_ = nullptr;
  if (!Scanner) return true;
  bool saved = false;
  try {
    TFastIni ini(GetSetupFilePath(true));
    ini.EraseEverySection(kPowerTripSection);
    Scanner->SavePowerTrip(ini, kPowerTripSection);
    ini.Save();
    saved = true;
  } catch (const std::exception&) {
    // The save is skipped; the engine still goes.
  }
  if (Scanner->Started()) Scanner->Disconnect();
  Scanner.reset();
  return saved;
}

}  // namespace orbel
