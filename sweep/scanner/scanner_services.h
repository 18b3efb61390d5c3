#pragma once
// What the sweep engine installs for the layers below it, for as long as the returned object
// lives: the raw scan range's services (synthesizer search, factory tables), the point time
// model of the analyzer's time class, the engine's running average of the analyzer
// temperature, the host of the channels' scan ranges, and the process's simulated analyzer
// reading the engine's point board. The program and the tests install
// them with InstallScannerServices; destroying the object takes every install back.
#include <chrono>
#include <functional>
#include <memory>

#include "model/plan/sweep_services.h"
#include "sweep/adjust/point_time_model.h"
#include "sweep/scanner/scanner_range_host.h"
#include "sweep/sweep_services_impl.h"

namespace orbel {

class TLinkEnvironment;
class TScanner;

// The installed point time model: the factory point times of one time class.
class ScannerPointTime final : public IPointTimeModel {
public:
  explicit ScannerPointTime(std::string_view timeId) : module_(timeId) {}
  double CWPointTime(double delay, double ifbw) const override { return module_.CwPointTime(delay, ifbw); }
  double SweptPointTime(double step, double ifbw) const override { return module_.TypicalPointTime(step, ifbw); }

private:
  TPointTimeModule module_;
};

class ScannerServices {
public:
  struct TConfig {
    // The simulated analyzer's wait for its measurement time (null: a real sleep).
    std::function<void(std::chrono::milliseconds)> SimulationSleep;
  };

  ScannerServices(TScanner& scanner, TLinkEnvironment& environment, TConfig config);
  ~ScannerServices();
  ScannerServices(const ScannerServices&) = delete;
  ScannerServices& operator=(const ScannerServices&) = delete;

  ScannerRangeHost& RangeHost() { return rangeHost_; }

private:
  std::unique_ptr<TEngineSweepServices> rangeServices_;
  ScannerPointTime pointTime_;
  ScannerRangeHost rangeHost_;
};

// Installs the engine's services (one set per process: a second install replaces the first's
// until either goes).
std::unique_ptr<ScannerServices> InstallScannerServices(TScanner& scanner, TLinkEnvironment& environment,
                                                        ScannerServices::TConfig config = {});

}  // namespace orbel
