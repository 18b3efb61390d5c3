/*
 * Implements the TECal interface in memory, so that commands can run without a module. Each
 * procedure records its call and ends in Answer, which runs the optional hook and then reports
 * success or the scripted error. A scripted error is copied to the last error before false is
 * returned, so the caller can look it up there. The settings are public members that a test may
 * preset or read directly. An outcome has to be scripted before its procedure answers, and it
 * counts for one procedure only.
 */
#pragma once
// A module front end that records its calls and answers with scripted results and recorded
// errors, for the commands that run the module's procedures.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calkit/ecal_front_end.h"
#include "foundation/abort.h"

namespace orbel::test {

struct VoviZorCall {
  int count = 0;
  std::vector<int> ports;
  bool onePath = false;
  bool operator==(const VoviZorCall&) const = default;
};

class FakeECal final : public TECal {
public:
  bool RunVoviZor(int count, const std::vector<int>& ports, bool onePath) override {
    calls.push_back("VoviZor");
    voviZor.push_back({count, ports, onePath});
    return Answer();
  }
  bool RunAutoOrientation() override {
    calls.push_back("AutoOrientation");
    return Answer();
  }
  bool RunConfidenceCheck() override {
    calls.push_back("ConfidenceCheck");
    return Answer();
  }
  bool RunScalarMixerCal(TChannel&) override {
    calls.push_back("ScalarMixerCal");
    return Answer();
  }
  bool RunVmcCharacterization(TChannel&, int port) override {
    // The port becomes part of the recorded text, so port 1 gives "VmcCharacterization 1"; the
    // channel is not recorded.
    calls.push_back("VmcCharacterization " + std::to_string(port));
    return Answer();
  }
  void SetOrientation(int a, int m) override {
    if (a < 0 || a > 1) throw EAbort("Invalid port index", 221);
    orientation[a] = m < -1 ? -1 : (m > 3 ? 3 : m);
  }
  int GetOrientation(int a) const override {
    if (a < 0 || a > 1) throw EAbort("Invalid port index", 221);
    return orientation[a];
  }
  void SetAutoOrientation(bool on) override { autoOrientation = on; }
  bool AutoOrientation() const override { return autoOrientation; }
  void SetForceUnknThru(bool on) override { unknownThru = on; }
  bool ForceUnknThru() const override { return unknownThru; }
  void SetThermoCompensation(bool on) override { thermo = on; }
  bool ThermoCompensation() const override { return thermo; }
  void SetCharacterizationByName(const std::string& name) override {
    if (name.size() != 5 || name.compare(0, 4, "CHAR") != 0 || name[4] < '0' || name[4] > '3')
      throw EAbort("Parameter error", 220);
    characterization = name;
  }
  std::string GetCharacterizationName() const override { return characterization; }
  std::string GetCharacterizationInfo() const override { return info; }
  bool IsModulePresent() const override { return present; }
  void SetLastError(int number, const std::string& message) override { last = {number, message}; }
  ECalError LastError() const override { return last; }

  // The next procedure's outcome: success, or this error recorded.
  void Fail(int number, std::string message) { failWith = {number, std::move(message)}; }

  // Nothing in the fake empties these lists; a test that checks several commands clears them in
  // between.
  std::vector<std::string> calls;
  std::vector<VoviZorCall> voviZor;
  int orientation[2] = {-1, -1};
  bool autoOrientation = false, unknownThru = false, thermo = false, present = false;
  std::string characterization = "CHAR0", info;
  ECalError failWith, last;
  // What happens while a procedure runs (the module's procedures pass the loop).
  std::function<void()> during;

private:
  bool Answer() {
    // Runs after the call is recorded and before the outcome is read, so the hook can inspect
    // calls, or use Fail to make this very procedure fail. The test matters because calling an
    // empty std::function throws.
    if (during) during();
    if (failWith.number == 0) return true;
    SetLastError(failWith.number, failWith.message);
    // Cleared only after the copy above, so the error is reported once and the next procedure
    // succeeds.
    failWith = {};
    return false;
  }
};

}  // namespace orbel::test
