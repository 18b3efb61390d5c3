#include "sweep/scanner/scanner_services.h"

#include "link/transports/demo_usb_io.h"
#include "sweep/scanner/scanner.h"

namespace orbel {
namespace {

// The temperature install takes a plain function: it reads the engine installed last.
const TScanner* gTemperatureSource = nullptr;
double InstalledScannerTemperature() { return gTemperatureSource ? gTemperatureSource->Status().Temperature() : 0.0; }

}  // namespace

ScannerServices::ScannerServices(TScanner& scanner, TLinkEnvironment& environment, TConfig config)
    : rangeServices_(InstallScannerSweepServices(scanner)),
      pointTime_(scanner.Device().TimingId),
      rangeHost_(scanner) {
  InstallPointTimeModel(&pointTime_);
  gTemperatureSource = &scanner;
  InstallAnalyzerTemperature(&InstalledScannerTemperature);
  InstallScanRangeHost(&rangeHost_);
  TDemoSimulation::TConfig simulation;
  simulation.Device = &scanner.Device();
  simulation.Environment = &environment;
  simulation.Points = scanner.PointBoard().get();
  simulation.Sleep = std::move(config.SimulationSleep);
  simulation_ = std::make_shared<TDemoSimulation>(std::move(simulation));
}

ScannerServices::~ScannerServices() {
  if (InstalledScanRangeHost() == &rangeHost_) InstallScanRangeHost(nullptr);
  InstallAnalyzerTemperature(nullptr);
  gTemperatureSource = nullptr;
  if (&PointTimeModel() == &pointTime_) InstallPointTimeModel(nullptr);
}

std::unique_ptr<ScannerServices> InstallScannerServices(TScanner& scanner, TLinkEnvironment& environment,
                                                        ScannerServices::TConfig config) {
  return std::make_unique<ScannerServices>(scanner, environment, std::move(config));
}

}  // namespace orbel
