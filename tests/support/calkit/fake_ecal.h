/*
 * Six of the starts pass through Begin, which keeps the caller and either answers at once or, with
 * `hold`, leaves the procedure running for FinishProcedure and Complete. The module page
 * operations that report success go through Called. Both ways take their result from Answer, which
 * runs `during` and then uses up the error set by Fail. The standard data reads go through Data
 * and follow `dataReadable` instead, so they leave a scripted failure for the next procedure.
 * Recorded calls share the one list `calls`, so a test can check the order across procedures,
 * switching and reads.
 */
#pragma once
// A module front end that records its calls and answers with scripted results and recorded
// errors, for the commands that run the module's procedures.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calkit/ecal_front_end.h"
#include "foundation/errors.h"

namespace orbel::test {

// The arguments of one StartVoviZor call. The defaulted comparison takes the ports in order, so
// {1, 2} and {2, 1} are different calls.
struct VoviZorCall {
  int count = 0;
  std::vector<int> ports;
  bool onePath = false;
  bool operator==(const VoviZorCall&) const = default;
};

class FakeECal final : public TECal {
public:
  // Each start records its call and ends at once with the scripted answer, unless `hold` keeps
  // the procedure running until Complete().
  bool StartVoviZor(int count, const std::vector<int>& ports, bool onePath, ProcedureCaller caller = {}) override {
    calls.push_back("VoviZor");
    // The entry in `calls` has only the name; the arguments are kept here as values, one entry for
    // each start, so that a test can compare them whole.
    voviZor.push_back({count, ports, onePath});
    return Begin(caller);
  }
  bool StartAutoOrientation(ProcedureCaller caller = {}) override {
    calls.push_back("AutoOrientation");
    return Begin(caller);
  }
  bool StartConfidenceCheck(ProcedureCaller caller = {}) override {
    calls.push_back("ConfidenceCheck");
    return Begin(caller);
  }
  bool StartScalarMixerCal(TChannel&, ProcedureCaller caller = {}) override {
    calls.push_back("ScalarMixerCal");
    return Begin(caller);
  }
  bool StartVmcCharacterization(TChannel&, int port, ProcedureCaller caller = {}) override {
    calls.push_back("VmcCharacterization " + std::to_string(port));
    return Begin(caller);
  }
  bool StartAdapterRemoval(TChannel&, int port, ProcedureCaller caller = {}) override {
    calls.push_back("AdapterRemoval " + std::to_string(port));
    return Begin(caller);
  }
  bool ProcedureRunning() const override { return running; }
  // With `hold` the scripted answer is drawn here and not at the start, so Fail may still be
  // called in between. Otherwise this repeats the result the start stored. `running` is not
  // changed here; Complete() ends it.
  bool FinishProcedure() override { return hold ? Answer() : outcome; }
  void CancelProcedureOf(std::uint64_t owner) override {
    // Only notes the request: the procedure stays running until Complete(). An owner of 0 matches
    // nothing, nor does one other than the last start's.
    if (running && owner != 0 && owner == caller.owner) cancelledByOwner = true;
  }
  void Complete() { running = false; }
  void SetOrientation(int a, int m) override {
    if (a < 0 || a > 1) throw InvalidPortIndex();
    // An index outside 0 and 1 throws, but the value is clamped to -1..3: 7 is stored as 3 and -5
    // as -1.
    orientation[a] = m < -1 ? -1 : (m > 3 ? 3 : m);
  }
  int GetOrientation(int a) const override {
    if (a < 0 || a > 1) throw InvalidPortIndex();
    return orientation[a];
  }
  void SetAutoOrientation(bool on) override { autoOrientation = on; }
  bool AutoOrientation() const override { return autoOrientation; }
  void SetForceUnknThru(bool on) override { unknownThru = on; }
  bool ForceUnknThru() const override { return unknownThru; }
  void SetThermoCompensation(bool on) override { thermo = on; }
  bool ThermoCompensation() const override { return thermo; }
  void SetCharacterizationByName(const std::string& name) override {
    // Accepts exactly "CHAR0" to "CHAR3", in capitals. "CHAR4", "char1" and "CHAR01" throw, and
    // the name set before is kept.
    if (name.size() != 5 || name.compare(0, 4, "CHAR") != 0 || name[4] < '0' || name[4] > '3')
      throw ParameterError();
    characterization = name;
  }
  std::string GetCharacterizationName() const override { return characterization; }
  std::string GetCharacterizationInfo() const override { return info; }
  bool IsModulePresent() const override { return present; }
  void SetStateByName(int port, const std::string& name) override {
    CheckPort(port);
    std::string upper;
    // Raises only the ASCII letters a to z. With the next step, "short" becomes "SHORT" and then
    // "SHOR", the one spelling that is stored and that GetStateName returns.
    for (char ch : name) upper += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    if (upper == "SHORT") upper = "SHOR";
    static const char* const kStates[] = {"OPEN", "SHOR", "LOAD", "OPEN2", "LOAD2"};
    bool known = false;
    for (const char* k : kStates) known = known || upper == k;
    // Thrown before the assignment, so the port keeps its earlier state. "UNKN", the starting
    // value, is not accepted as a name.
    if (!known) throw ParameterError();
    states[port] = upper;
  }
  std::string GetStateName(int port) const override {
    CheckPort(port);
    return states[port];
  }
  void SetThruState(int a, int b) override {
    CheckPort(a);
    CheckPort(b);
    // The comma tells this entry from a read of thru data, which has spaces. `states` is not
    // touched, so GetStateName still gives what was set before.
    calls.push_back("Thru " + std::to_string(a) + "," + std::to_string(b));
  }
  void SetCheckState() override { calls.push_back("Check"); }
  std::optional<double> ReadTemperature() override {
    if (!temperatureReadable) return std::nullopt;
    return temperature;
  }
  int GetCharacterizationPoints(int characterization) override {
    calls.push_back("Points " + std::to_string(characterization));
    return dataReadable ? static_cast<int>(frequencies.size()) : 0;
  }
  bool GetCharacterizationFrequencies(int characterization, std::vector<double>& out) override {
    calls.push_back("Frequencies " + std::to_string(characterization));
    // Filled even when the answer is false, so only the result tells the caller that the read
    // failed.
    out = frequencies;
    return dataReadable;
  }
  // Each read records its arguments and answers `data`.
  bool GetReflectionStandardData(int characterization, int mask, std::vector<Complex>& out, int standard) override {
    return Data("Reflection " + std::to_string(characterization) + " " + std::to_string(mask) + " " +
                    std::to_string(standard),
                out);
  }
  bool GetThruStandardData(int characterization, int mask, std::vector<Complex>& out, bool first,
                           bool second) override {
    // The two flags are written as 1 or 0 with no space between them: characterization 0, mask 3
    // and only `first` set give "Thru 0 3 10".
    return Data("Thru " + std::to_string(characterization) + " " + std::to_string(mask) + " " +
                    std::to_string(first) + std::to_string(second),
                out);
  }
  bool GetCheckStandardData(int characterization, std::vector<Complex>& out, int column, int row) override {
    return Data("Check " + std::to_string(characterization) + " " + std::to_string(column) + " " +
                    std::to_string(row),
                out);
  }
  void SetLastError(int number, const std::string& message) override { last = {number, message}; }
  ECalError LastError() const override { return last; }
  // The soft keys' reads, none of which the commands use.
  int GetModuleType() const override { return present ? moduleType : -1; }
  std::string GetModuleDescription() const override { return {}; }
  int GetModulePortCount() const override { return modulePorts; }
  int GetManualState() const override { return -1; }
  bool IsStateAvailable(int) const override { return false; }
  std::string GetPortOrientationText(int) const override { return "None"; }
  int CharacterizationNum() const override { return 0; }
  void SetCharacterization(int) override {}
  int RemotePort() const override { return 0; }
  void SetRemotePort(int) override {}
  bool RemoteHideAux() const override { return false; }
  void SetRemoteHideAux(bool) override {}
  double GetRemoteCycleTime() const override { return 0; }
  void SetRemoteCycleTime(double) override {}
  bool RunRemoteMeasurement() override { return false; }
  bool RegisterRemoteModule() override { return false; }
  void SetRemoteCycleTimeFromSweep() override {}

  // The module pages' procedures and forms record their calls.
  void ShowCharacterizationInfo() override { calls.push_back("Info"); }
  bool CharacterizeModule() override { return Called("Characterize"); }
  // Goes through Called and not Begin, so `hold` has no effect: it answers at once and leaves
  // `running` and `caller` as they were.
  bool StartCharacterization(int mask, int mode) override {
    return Called("Characterization " + std::to_string(mask) + " " + std::to_string(mode));
  }
  bool EraseCharacterization() override { return Called("Erase"); }
  bool EraseAllUserCharacterizations() override { return Called("EraseAll"); }
  bool SetSwitchState(int state) override { return Called("Switch " + std::to_string(state)); }
  bool SetSwitchStateSettled(int state) override { return Called("Settled switch " + std::to_string(state)); }
  void AssignModelAndSerial() override { calls.push_back("Serial"); }
  void ManageCharacterizations() override { calls.push_back("Exchange"); }
  void AcquireThermoData() override { calls.push_back("ThermoData"); }
  void CalculateThermoCoefficients() override { calls.push_back("ThermoCoefficients"); }
  void RepeatAndSaveVoviZor() override { calls.push_back("RepeatAndSave"); }
  // Only the address and the length are recorded; the bytes are not looked at.
  bool WriteModuleMemory(std::uint32_t address, const void*, std::uint32_t length) override {
    return Called("Write " + std::to_string(address) + " " + std::to_string(length));
  }
  bool WriteCompressedTable(std::uint32_t address, const std::vector<double>& values) override {
    return Called("Table " + std::to_string(address) + " " + std::to_string(values.size()));
  }
  std::string GetBackupFileName() const override { return "module.acm"; }
  bool Backup(const std::string& name) override { return Called("Backup " + name); }
  bool Restore(const std::string& name) override { return Called("Restore " + name); }

  // The next procedure's outcome: success, or this error recorded.
  void Fail(int number, std::string message) { failWith = {number, std::move(message)}; }

  std::vector<std::string> calls;
  std::vector<VoviZorCall> voviZor;
  int orientation[2] = {-1, -1};
  bool autoOrientation = false, unknownThru = false, thermo = false, present = false;
  std::string characterization = "CHAR0", info;
  ECalError failWith, last;
  // What happens while a procedure runs (the module's procedures pass the loop).
  std::function<void()> during;
  // Starts leave the procedure running until Complete(); the last start's caller.
  bool hold = false, running = false, cancelledByOwner = false, outcome = false;
  ProcedureCaller caller;
  // The module's switch states and stored data.
  int modulePorts = 2;
  int moduleType = 0;  // answered while present
  // Indexed by port after CheckPort, which lets through every port below `modulePorts`, so that
  // count must not exceed the four entries here.
  std::string states[4] = {"UNKN", "UNKN", "UNKN", "UNKN"};
  double temperature = 24.5;
  bool temperatureReadable = true, dataReadable = true;
  std::vector<double> frequencies{1e7, 5e9, 9e9};
  std::vector<Complex> data{{0.5, -0.25}, {-1, 0}};

private:
  // A held start reports success without asking Answer, so `during` and a scripted failure wait
  // for FinishProcedure. Otherwise `running` is left alone, and the result is both returned and
  // stored for FinishProcedure to repeat.
  bool Begin(ProcedureCaller by) {
    caller = by;
    if (hold) {
      running = true;
      return true;
    }
    outcome = Answer();
    return outcome;
  }
  bool Called(std::string call) {
    calls.push_back(std::move(call));
    return Answer();
  }
  // A port the module does not have.
  void CheckPort(int port) const {
    if (port < 0 || port >= modulePorts) throw InvalidPortIndex();
  }
  bool Data(std::string call, std::vector<Complex>& out) {
    calls.push_back(std::move(call));
    // The same `data` answers the reflection, thru and check reads, and is copied out even when
    // the read reports failure.
    out = data;
    return dataReadable;
  }
  // `during` runs first, so it can call Fail and change this very answer. Number 0 means success,
  // so Fail with 0 scripts no failure. A scripted error is moved to the last error and then
  // cleared, so one Fail gives one failure; a success leaves the last error as it was.
  bool Answer() {
    if (during) during();
    if (failWith.number == 0) return true;
    SetLastError(failWith.number, failWith.message);
    failWith = {};
    return false;
  }
};

}  // namespace orbel::test
