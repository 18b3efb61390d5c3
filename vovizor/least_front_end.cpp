/*
 * Holds the module settings in memory and turns away whatever would need a module. Setters bring
 * their value into range, store it and raise OnChange only when it really changed. Procedures go
 * through one common refusal that records the reason and returns false, while direct module calls
 * throw instead. The form-opening methods merely write a line to the log.
 */
#include "vovizor/least_front_end.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <string>

#include "foundation/errors.h"
#include "foundation/alerts/message_boxes.h"
#include "link/device.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"

namespace orbel {
namespace {

// Ports of the selected module type; a four-port count stands for no module.
constexpr int kPortsWithoutModule = 4;
// The remote cycle's base: 0.5 s per measurement step, the fewest steps (3) without a module,
// and the fixed 0.1 s.
constexpr double kSecondsPerStep = 0.5;
constexpr int kStepsWithoutModule = 3;
constexpr double kCycleFixedTime = 0.1;
constexpr int kUserCharacterizations = 3;

// Called before the orientation array is indexed, as a negative port cast to an unsigned index
// would point far outside its two entries.
void CheckAnalyzerPort(int port) {
  if (port < 0 || port > 1) throw InvalidPortIndex();
}

}  // namespace

// A missing engine pointer, a module without an engine and an engine that is not ready all give
// the analyzer's reason; the calibration module is blamed only once the analyzer is ready.
bool TECalLeastForm::NotReady() {
  const TScanner* engine = engine_ ? engine_->Engine() : nullptr;
  const ErrorKind& why = !engine || !engine->Ready() ? AnalyzerNotReady : VovizorModuleNotReady;
  SetLastError(why.number, why.text);
  return false;
}

bool TECalLeastForm::RunVoviZor(int, const std::vector<int>&, bool) { return NotReady(); }
bool TECalLeastForm::RunAutoOrientation() { return NotReady(); }
bool TECalLeastForm::RunConfidenceCheck() { return NotReady(); }
bool TECalLeastForm::RunScalarMixerCal(TChannel&) { return NotReady(); }
bool TECalLeastForm::RunVmcCharacterization(TChannel&, int) { return NotReady(); }
bool TECalLeastForm::RunAdapterRemoval(TChannel&, int) { return NotReady(); }

void TECalLeastForm::SetOrientation(int analyzerPort, int modulePort) {
  CheckAnalyzerPort(analyzerPort);
  // The module port is clamped to -1..3, so 7 becomes 3 and -5 becomes -1, which reads as "None".
  // The analyzer port is not clamped: a bad one throws.
  const int port = std::clamp(modulePort, -1, kPortsWithoutModule - 1);
  int& stored = orientation_[static_cast<std::size_t>(analyzerPort)];
  if (stored == port) return;
  stored = port;
  if (OnChange) OnChange();
}

int TECalLeastForm::GetOrientation(int analyzerPort) const {
  CheckAnalyzerPort(analyzerPort);
  return orientation_[static_cast<std::size_t>(analyzerPort)];
}

// The new value is in place before OnChange runs, so a handler reads the current state. Storing an
// equal value raises nothing, so a handler that sets the same value again does not loop.
void TECalLeastForm::Store(bool& field, bool on) {
  if (field == on) return;
  field = on;
  if (OnChange) OnChange();
}

void TECalLeastForm::Store(int& field, int value) {
  if (field == value) return;
  field = value;
  if (OnChange) OnChange();
}

std::string TECalLeastForm::GetPortOrientationText(int analyzerPort) const {
  static const char* const kLetters[] = {"A", "B", "C", "D"};
  // Goes through the getter for its port check, so an invalid analyzer port throws here as well.
  const int port = GetOrientation(analyzerPort);
  return port >= 0 && port < kPortsWithoutModule ? kLetters[port] : "None";
}

// Numbers outside 0..3 are clamped, so 9 selects 3; selection by name rejects unknown names
// instead.
void TECalLeastForm::SetCharacterization(int number) {
  Store(characterization_, std::clamp(number, 0, kUserCharacterizations));
}

void TECalLeastForm::SetRemotePort(int port) { Store(remotePort_, std::clamp(port, 0, 1)); }
void TECalLeastForm::SetRemoteHideAux(bool on) { Store(remoteHideAux_, on); }

// With no extra time this gives 0.5 * 3 + 0 + 0.1 = 1.6 s.
double TECalLeastForm::GetRemoteCycleTime() const {
  return kSecondsPerStep * kStepsWithoutModule + remoteExtraTime_ + kCycleFixedTime;
}

void TECalLeastForm::SetRemoteCycleTime(double seconds) {
  // Only the part beyond the base is kept: a cycle of 2.0 s stores 2.0 - 1.5 - 0.1 = 0.4 s, and
  // the getter adds the base again.
  const double extra = seconds - kSecondsPerStep * kStepsWithoutModule - kCycleFixedTime;
  if (extra == remoteExtraTime_) return;
  remoteExtraTime_ = extra;
  if (OnChange) OnChange();
}

void TECalLeastForm::SetAutoOrientation(bool on) { Store(autoOrientation_, on); }
void TECalLeastForm::SetThermoCompensation(bool on) { Store(thermoCompensation_, on); }
void TECalLeastForm::SetForceUnknThru(bool on) {
  // The family-1 analyzers measure no unknown thru with a module.
  if (TDevice::Installed() && TDevice::Instance().HardwareFamily == 1) on = false;
  // The request is overridden before it is stored, so the getter and the change event reflect the
  // value in force, not the one asked for.
  Store(forceUnknThru_, on);
}

// The match is exact, including case, and an unknown name throws before any setting changes.
void TECalLeastForm::SetCharacterizationByName(const std::string& name) {
  static const char* const kNames[] = {"CHAR0", "CHAR1", "CHAR2", "CHAR3"};
  const auto* it = std::find(std::begin(kNames), std::end(kNames), name);
  if (it == std::end(kNames)) throw ParameterError();
  // The position in the list is the number itself ("CHAR2" gives 2), so the names must stay in
  // ascending order.
  Store(characterization_, static_cast<int>(it - std::begin(kNames)));
}

// These calls throw rather than return a failure value, and they leave the error kept for
// LastError as it was.
void TECalLeastForm::SetStateByName(int, const std::string&) { throw VovizorModuleNotReady(); }
std::string TECalLeastForm::GetStateName(int) const { throw VovizorModuleNotReady(); }
void TECalLeastForm::SetThruState(int, int) { throw VovizorModuleNotReady(); }
void TECalLeastForm::SetCheckState() { throw VovizorModuleNotReady(); }
std::optional<double> TECalLeastForm::ReadTemperature() { throw VovizorModuleNotReady(); }
bool TECalLeastForm::GetCharacterizationFrequencies(int, std::vector<double>&) { throw VovizorModuleNotReady(); }
bool TECalLeastForm::GetReflectionStandardData(int, int, std::vector<Complex>&, int) { throw VovizorModuleNotReady(); }
bool TECalLeastForm::GetThruStandardData(int, int, std::vector<Complex>&, bool, bool) { throw VovizorModuleNotReady(); }
bool TECalLeastForm::GetCheckStandardData(int, std::vector<Complex>&, int, int) { throw VovizorModuleNotReady(); }

void TECalLeastForm::ShowCharacterizationInfo() {
  ShowMessageBoxT(GetCharacterizationInfo(), "Characterization Info", MB_OK | MB_ICONINFORMATION);
}

// The module's forms come with the module issues; until then the log names the form.
void TECalLeastForm::AssignModelAndSerial() { std::clog << "form not available: TECalSerial\n"; }
void TECalLeastForm::ManageCharacterizations() { std::clog << "form not available: TECalExch\n"; }
void TECalLeastForm::AcquireThermoData() { std::clog << "form not available: TECalTemperature\n"; }
void TECalLeastForm::CalculateThermoCoefficients() { std::clog << "form not available: TECalTemperCalc\n"; }
void TECalLeastForm::RepeatAndSaveVoviZor() { std::clog << "form not available: TVoviZorSave\n"; }

// The stored number stays within 0..3, so this name is one that SetCharacterizationByName accepts.
std::string TECalLeastForm::GetCharacterizationName() const { return "CHAR" + std::to_string(characterization_); }

}  // namespace orbel
