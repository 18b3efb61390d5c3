#pragma once
// The main window's service and fixture simulator keys: the start-up frequency alignment, the
// performance test type, the fixture network files and the about box. Owned by the main window
// (TMain::Controllers().ServiceKeys()); the service keys and the life cycle call it.
#include <functional>
#include <string>
#include <utility>

namespace orbel {

class TMain;

class ServiceKeysController {
public:
  explicit ServiceKeysController(TMain& main) : main_(main) {}
  ServiceKeysController(const ServiceKeysController&) = delete;
  ServiceKeysController& operator=(const ServiceKeysController&) = delete;

  // The frequency alignment of the VCO bands ("Calibrate VCO"): the procedure the program
  // gives (the service tools', which the engine's start-up runs too); none: the built-in band
  // tables stay and it reports success.
  bool RunFrequencyAlignment();
  void SetFrequencyAlignment(std::function<bool()> alignment) { alignment_ = std::move(alignment); }
  // The performance test's type: primary (true) or periodic, shown on its "Type" key.
  void SetPerformanceTestType(bool primary);
  bool PerfTestPrimary() const { return perfTestPrimary_; }
  // The chosen Touchstone file as the active channel's port network: a file outside the
  // fixture-simulator folder is first copied in (replacing one of its name there only once
  // the copy is whole), then the scan range loads it by its bare name. A failed copy shows
  // its box and loads nothing.
  enum class FixtureNetwork { Deembedding, Embedding };
  void LoadFixtureNetworkFile(FixtureNetwork network, int port, const std::string& chosenPath);
  // The about box, modally (through the form opener the program installs).
  void ShowAbout();

private:
  TMain& main_;
  bool perfTestPrimary_ = false;
  std::function<bool()> alignment_;
};

}  // namespace orbel
