#pragma once
// What the sweep engine installs for the layers below it, for as long as the returned object
// lives: the raw scan range's services (synthesizer search, factory tables), the point time
// model of the analyzer's time class, the engine's running average of the analyzer
// temperature and the host of the channels' scan ranges. It also owns the simulated analyzer
// reading the engine's point board, which the engine's transport factory hands to each
// simulation transport it makes. The program and the tests install them with
// InstallScannerServices; destroying the object takes every install back.
#include <chrono>
#include <functional>
#include <memory>

#include "model/plan/sweep_services.h"
#include "sweep/adjust/point_time_model.h"
#include "sweep/scanner/scanner_range_host.h"
#include "sweep/sweep_services_impl.h"

namespace orbel {

class TDemoSimulation;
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
  // The simulated analyzer that the simulation transports answer from.
  const std::shared_ptr<TDemoSimulation>& Simulation() const { return simulation_; }

private:
  std::unique_ptr<TEngineSweepServices> rangeServices_;
  ScannerPointTime pointTime_;
  ScannerRangeHost rangeHost_;
  std::shared_ptr<TDemoSimulation> simulation_;
};

// Installs the engine's services (one set per process: a second install replaces the first's
// until either goes).
std::unique_ptr<ScannerServices> InstallScannerServices(TScanner& scanner, TLinkEnvironment& environment,
                                                        ScannerServices::TConfig config = {});

}  // namespace orbel
