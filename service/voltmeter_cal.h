#pragma once
// The voltmeter calibration ("Voltmeter Calibration"): the operator applies +10, -10, +1 and -1 V
// to both voltmeter inputs, types each actual voltage and measures; from the four steps a gain
// (volts per code) and a zero code per input and range go into the voltmeter record (eight
// little-endian floats and their CRC-32 at address 0 of the voltmeter memory, selector 2 of the
// paged memory), which the engine reads back when the link opens. The logic of the form; its
// widget shows it.
#include <array>
#include <functional>
#include <string>

namespace orbel {

struct AnalyzerContext;
class TTrace;
class TWaitingFor;

// ---- the record, on plain values

enum VoltmeterStep { kVmPlus10V, kVmMinus10V, kVmPlus1V, kVmMinus1V, kVmSteps };

struct VoltmeterStepRow {
  const char* label;
  double voltageMin, voltageMax;
  int range;  // the inputs' range: 1 the 10 V range, 0 the 1 V range
  double codeMin, codeMax;
  const char* voltageMessage;
  const char* codeMessage;
};
const VoltmeterStepRow& VoltmeterStepOf(VoltmeterStep step);
bool VoltageAccepted(VoltmeterStep step, double volts);
bool CodeAccepted(VoltmeterStep step, double code);

// The record's eight values: gains of the 1 V range (inputs 1, 2), of the 10 V range, zero
// codes of the 1 V range, of the 10 V range; from the steps' voltages and their codes per input.
using VoltmeterRecord = std::array<float, 8>;
VoltmeterRecord ComputeVoltmeterRecord(const std::array<double, kVmSteps>& volts,
                                       const std::array<std::array<double, 2>, kVmSteps>& codes);
// Its 32 bytes as the memory holds them.
std::array<std::uint8_t, 32> VoltmeterRecordBytes(const VoltmeterRecord& record);

// ---- the form

class TVoltmeterCal {
public:
  static constexpr int kPoints = 1001;
  static constexpr double kIfbw = 3000;
  static constexpr double kScaleDiv = 7000;
  static constexpr std::uint16_t kMemorySelector = 2;

  // The session (its analyzer, engine and channels) and the window's measurement wait; without
  // either a step measures nothing and "Save" writes nothing.
  TVoltmeterCal(const AnalyzerContext* session, TWaitingFor* waits) : session_(session), waits_(waits) {}

  static const char* Caption() { return "Voltmeter Calibration"; }

  // The preset analyzer's active channel: trace 1 input 1, trace 2 input 2, REAL at 7000 per
  // division, 1001 points, 3 kHz, receiver correction off (the codes as read), on hold.
  void FormShow();
  // Receiver correction on, continuous sweeping.
  void FormHide();

  const std::string& EditText(VoltmeterStep step) const { return edits_[step]; }
  // Any edit's change disables "Save"; the steps done stay done.
  void EditChanged(VoltmeterStep step, std::string text);
  // "Measure": the typed voltage checked, the range set, one sweep waited for, both inputs' mean
  // codes checked; each refusal an error box, and only the step's own flag changes. A sweep
  // that did not complete (cancelled, aborted) refuses the step without a box.
  void MeasureClick(VoltmeterStep step);
  // The record written with the sweep held; "Voltmeter EEPROM Write Error" when it did not
  // read back. The form stays open.
  void SaveClick();

  bool StepDone(VoltmeterStep step) const { return done_[step]; }
  bool SaveEnabled() const { return saveEnabled_; }
  double Voltage(VoltmeterStep step) const { return volts_[step]; }
  double Code(VoltmeterStep step, int input) const { return codes_[step][static_cast<std::size_t>(input)]; }

  // The mean over the trace's points of the real part of its measured values.
  static double MeanCode(const TTrace& trace);

  void SetView(std::function<void()> view) { view_ = std::move(view); }

private:
  void Changed() const;

  const AnalyzerContext* session_;
  TWaitingFor* waits_;
  std::array<std::string, kVmSteps> edits_{};
  std::array<double, kVmSteps> volts_{};
  std::array<std::array<double, 2>, kVmSteps> codes_{};
  std::array<bool, kVmSteps> done_{};
  bool saveEnabled_ = false;
  std::function<void()> view_;
};

}  // namespace orbel
