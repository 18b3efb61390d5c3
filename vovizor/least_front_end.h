#pragma once
// The least form of the automatic calibration module's front end, until the module collection,
// its transport and its procedures exist: the settings in memory with their clamps and change
// events, no module ever present, and every procedure failing with the reason ("Analyzer not
// ready", 240, else "VoviZor Module not ready", 241). Its description text is empty.
#include <array>
#include <string>
#include <vector>

#include "calkit/ecal_front_end.h"

namespace orbel {

class TScannerModule;

class TECalLeastForm final : public TECal {
public:
  // The session's engine, whose readiness picks the reason; without one the analyzer is not
  // ready.
  explicit TECalLeastForm(const TScannerModule* engine = nullptr) : engine_(engine) {}

  bool RunVoviZor(int portCount, const std::vector<int>& ports, bool onePath) override;
  bool RunAutoOrientation() override;
  bool RunConfidenceCheck() override;
  bool RunScalarMixerCal(TChannel& channel) override;
  bool RunVmcCharacterization(TChannel& channel, int port) override;
  bool RunAdapterRemoval(TChannel& channel, int port) override;

  void SetOrientation(int analyzerPort, int modulePort) override;
  int GetOrientation(int analyzerPort) const override;
  void SetAutoOrientation(bool on) override;
  bool AutoOrientation() const override { return autoOrientation_; }
  void SetForceUnknThru(bool on) override;
  bool ForceUnknThru() const override { return forceUnknThru_; }
  void SetThermoCompensation(bool on) override;
  bool ThermoCompensation() const override { return thermoCompensation_; }
  void SetCharacterizationByName(const std::string& name) override;
  std::string GetCharacterizationName() const override;
  std::string GetCharacterizationInfo() const override { return {}; }
  bool IsModulePresent() const override { return false; }

  int GetModuleType() const override { return -1; }
  std::string GetModuleDescription() const override { return {}; }
  int GetModulePortCount() const override { return 2; }
  int GetManualState() const override { return -1; }
  bool IsStateAvailable(int) const override { return false; }
  std::string GetPortOrientationText(int analyzerPort) const override;
  int CharacterizationNum() const override { return characterization_; }
  void SetCharacterization(int number) override;
  int RemotePort() const override { return remotePort_; }
  void SetRemotePort(int port) override;
  bool RemoteHideAux() const override { return remoteHideAux_; }
  void SetRemoteHideAux(bool on) override;
  double GetRemoteCycleTime() const override;
  void SetRemoteCycleTime(double seconds) override;
  bool RunRemoteMeasurement() override { return NotReady(); }
  bool RegisterRemoteModule() override { return NotReady(); }
  void SetRemoteCycleTimeFromSweep() override {}

  // No module: the states, the temperature and the data give "VoviZor Module not ready" (241);
  // a characterization has no points.
  void SetStateByName(int modulePort, const std::string& name) override;
  std::string GetStateName(int modulePort) const override;
  void SetThruState(int modulePortA, int modulePortB) override;
  void SetCheckState() override;
  std::optional<double> ReadTemperature() override;
  int GetCharacterizationPoints(int) override { return 0; }
  bool GetCharacterizationFrequencies(int characterization, std::vector<double>& frequencies) override;
  bool GetReflectionStandardData(int characterization, int portMask, std::vector<Complex>& data,
                                 int standard) override;
  bool GetThruStandardData(int characterization, int pairMask, std::vector<Complex>& data, bool first,
                           bool second) override;
  bool GetCheckStandardData(int characterization, std::vector<Complex>& data, int column, int row) override;

  // No module: the procedures and the backup fail as the others; the forms open nothing and
  // the log names them; the information box shows the empty description.
  void ShowCharacterizationInfo() override;
  bool CharacterizeModule() override { return NotReady(); }
  bool StartCharacterization(int, int) override { return NotReady(); }
  bool EraseCharacterization() override { return NotReady(); }
  bool EraseAllUserCharacterizations() override { return NotReady(); }
  bool SetSwitchState(int) override { return NotReady(); }
  void AssignModelAndSerial() override;
  void ManageCharacterizations() override;
  void AcquireThermoData() override;
  void CalculateThermoCoefficients() override;
  void RepeatAndSaveVoviZor() override;
  std::string GetBackupFileName() const override { return {}; }
  bool Backup(const std::string&) override { return NotReady(); }
  bool Restore(const std::string&) override { return NotReady(); }

  void SetLastError(int number, const std::string& message) override { lastError_ = {number, message}; }
  ECalError LastError() const override { return lastError_; }

private:
  // Records why no procedure can run; always false.
  bool NotReady();
  void Store(bool& field, bool on);
  void Store(int& field, int value);

  const TScannerModule* engine_;
  std::array<int, 2> orientation_{-1, -1};
  bool autoOrientation_ = false;
  bool forceUnknThru_ = false;
  bool thermoCompensation_ = false;
  int characterization_ = 0;
  int remotePort_ = 0;
  bool remoteHideAux_ = false;
  double remoteExtraTime_ = 0;  // s
  ECalError lastError_;
};

}  // namespace orbel

namespace orbel {

// No module is ever connected, so a scan finds none.
class TECalCollectionLeastForm final : public TECalCollection {
public:
  void RefreshModules() override {}
};

}  // namespace orbel
