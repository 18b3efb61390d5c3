/*
 * Turns eight typed voltages and averaged trace readings into a voltmeter record of gains and zero
 * codes, and writes it to paged memory. FormShow prepares one active channel with a trace per
 * input. MeasureClick then handles one step at a time, filling that step's voltage, its two codes
 * and its done flag, and SaveClick computes the record from these arrays. Steps may be measured in
 * whatever order, but saving is enabled only while all four flags stand and no edit has changed
 * since the last measurement.
 */
#include "service/voltmeter_cal.h"

#include <cstring>

#include "app/waiting_for.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/text/text_format.h"
#include "instrument/analyzer_context.h"
#include "instrument/session_operations.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "sweep/factory/instrument_memory.h"
#include "sweep/factory/power_module.h"
#include "sweep/scanner/scanner.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/values/display_formats.h"

namespace orbel {

namespace {

// Rows stand in the order of VoltmeterStep, since the step itself is the index. The voltage
// windows reach one percent past nominal, so a typed 10.05 passes for the +10 V step.
constexpr VoltmeterStepRow kVoltmeterSteps[kVmSteps] = {
    {"+10 V :", 9, 10.1, 1, 28000, 32760, "The Voltage Value must be in the range plus 9-10V",
     "The Code Value must be the range plus 28000-32760"},
    {"-10 V  :", -10.1, -9, 1, -32760, -28000, "The Voltage Value must be in the range minus 9-10V",
     "The Code Value must be the range minus 28000-32760"},
    {"+1 V   :", 0.9, 1.01, 0, 28000, 32760, "The Voltage Value must be in the range plus 0.9-1V",
     "The Code Value must be the range plus 28000-32760"},
    {"-1 V    :", -1.01, -0.9, 0, -32760, -28000, "The Voltage Value must be in the range minus 0.9-1V",
     "The Code Value must be the range minus 28000-32760"},
};

}  // namespace

const VoltmeterStepRow& VoltmeterStepOf(VoltmeterStep step) { return kVoltmeterSteps[step]; }

// Both bounds are inclusive, and a NaN is refused because its comparisons are false.
bool VoltageAccepted(VoltmeterStep step, double volts) {
  const VoltmeterStepRow& row = VoltmeterStepOf(step);
  return volts >= row.voltageMin && volts <= row.voltageMax;
}

// The code is a mean and not a whole number: 27999.9 is refused in a positive step.
bool CodeAccepted(VoltmeterStep step, double code) {
  const VoltmeterStepRow& row = VoltmeterStepOf(step);
  return code >= row.codeMin && code <= row.codeMax;
}

// Each range gets a straight line through its two steps. Say the 1 V steps are +1 and -1 V with
// codes 30100 and -29900: the gain is 2 / 60000 V per code, and the zero code is -29900 + 0.5 *
// 60000 = 100. Accepted steps keep the divisors far from zero, at least 1.8 V and 56000 codes.
VoltmeterRecord ComputeVoltmeterRecord(const std::array<double, kVmSteps>& v,
                                       const std::array<std::array<double, 2>, kVmSteps>& c) {
  VoltmeterRecord r{};
  for (std::size_t k = 0; k < 2; ++k) {
    const double span1 = v[kVmPlus1V] - v[kVmMinus1V], codes1 = c[kVmPlus1V][k] - c[kVmMinus1V][k];
    const double span10 = v[kVmPlus10V] - v[kVmMinus10V], codes10 = c[kVmPlus10V][k] - c[kVmMinus10V][k];
    r[k] = static_cast<float>(span1 / codes1);
    r[2 + k] = static_cast<float>(span10 / codes10);
    r[4 + k] = static_cast<float>(c[kVmMinus1V][k] - v[kVmMinus1V] / span1 * codes1);
    r[6 + k] = static_cast<float>(c[kVmMinus10V][k] - v[kVmMinus10V] / span10 * codes10);
  }
  return r;
}

// The shifts fix the byte order whatever the host's is: 1.0f, with the bits 0x3F800000, becomes 00
// 00 80 3F.
std::array<std::uint8_t, 32> VoltmeterRecordBytes(const VoltmeterRecord& record) {
  std::array<std::uint8_t, 32> bytes{};
  for (std::size_t i = 0; i < record.size(); ++i) {
    std::uint32_t u = 0;
    std::memcpy(&u, &record[i], sizeof u);
    for (std::size_t b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<std::uint8_t>(u >> (8 * b));
  }
  return bytes;
}

void TVoltmeterCal::Changed() const {
  if (view_) view_();
}

// The preset comes first and the settings below are laid over it. The traces' order matters later:
// MeasureClick takes trace k as input k.
void TVoltmeterCal::FormShow() {
  if (!SessionScanner(session_)) return;
  PresetSession(session_);
  ChannelViews& views = SessionChannels(session_);
  TChannel& channel = GetActiveChannel(views);
  channel.SetTraceCount(2);
  channel.SetTraceMeasurement(0, kMeasVoltmeter1, 0, 0);
  channel.SetTraceMeasurement(1, kMeasVoltmeter2, 0, 0);
  for (int t = 0; t < 2; ++t) {
    TTrace& trace = GetActiveChannelTrace(views, t);
    trace.Scales().SetFormat(static_cast<int>(FormatType::Real));
    trace.Scales().SetScaleDiv(kScaleDiv);
  }
  TScanRange& range = *channel.ScanRange;
  range.Plan().SetPoints(kPoints);
  range.Plan().SetIFBW(kIfbw);
  range.Raw().SetRcvCorrection(false);
  range.Raw().SetTriggerMode(kTriggerHold);
}

// Only the receiver correction and the trigger mode are put back; points, bandwidth, formats and
// traces stay as FormShow set them.
void TVoltmeterCal::FormHide() {
  if (!SessionScanner(session_)) return;
  TScanRange& range = GetActiveScanRange(SessionChannels(session_));
  range.Raw().SetRcvCorrection(true);
  range.Raw().SetTriggerMode(kTriggerContinuous);
}

// The text is not parsed here: volts_ keeps the last measured step's value until MeasureClick
// reads the edit again. That measurement also enables saving again if the other three steps are
// still done.
void TVoltmeterCal::EditChanged(VoltmeterStep step, std::string text) {
  edits_[step] = std::move(text);
  saveEnabled_ = false;
  Changed();
}

// An empty trace gives 0 instead of a division by zero.
double TVoltmeterCal::MeanCode(const TTrace& trace) {
  const int n = trace.PointCount();
  if (n <= 0) return 0;
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += trace.GetMeasuredValue(i).re;
  return sum / n;
}

void TVoltmeterCal::MeasureClick(VoltmeterStep step) {
  const VoltmeterStepRow& row = VoltmeterStepOf(step);
  // Cleared before the first check, so that each early return leaves the step undone.
  done_[step] = false;
  const auto end = [this] {
    saveEnabled_ = done_[kVmPlus10V] && done_[kVmMinus10V] && done_[kVmPlus1V] && done_[kVmMinus1V];
    Changed();
  };
  volts_[step] = StrToFloatTolerant(edits_[step], 0.0);
  // "Save" follows the flags on every path: a step refused after all four were done must not
  // leave its refused values to be saved.
  if (!VoltageAccepted(step, volts_[step])) {
    // The flags and the view are brought up to date before the box appears.
    end();
    ShowErrorBox(row.voltageMessage);
    return;
  }
  TScanner* engine = SessionScanner(session_);
  if (!engine || !waits_) return end();
  ChannelViews& views = SessionChannels(session_);
  TScanRange& range = GetActiveScanRange(views);
  // Both inputs change range before the sweep is waited for, so the sweep's readings belong to the
  // step's range.
  range.Raw().SetVoltRange(0, row.range);
  range.Raw().SetVoltRange(1, row.range);
  // Old data of a sweep that did not complete must not be judged.
  if (!waits_->WaitMeasurement(GetActiveScanRange(views).Raw())) return end();
  // The readings come through the engine's stored voltmeter terms (the receiver correction
  // stays on): taken out again, so that a calibrated unit calibrates from its codes.
  const TPowerModule& power = engine->Power();
  for (int k = 0; k < 2; ++k) {
    const double gain = row.range == 0 ? power.GetVmScaleA(k) : power.GetVmScaleB(k);
    const double offset = row.range == 0 ? power.GetVmOffsetA(k) : power.GetVmOffsetB(k);
    const double reading = MeanCode(GetActiveChannelTrace(views, k));
    // Inverts reading = (code - offset) * gain: a reading of 7.5 with gain 0.00025 and offset 20
    // gives back code 30020. A zero gain cannot be divided out, so the reading itself then counts
    // as the code.
    codes_[step][static_cast<std::size_t>(k)] = gain != 0 ? reading / gain + offset : reading;
  }
  // One input outside the window refuses the step for both, and so does reversed polarity, as the
  // window has a sign.
  if (!CodeAccepted(step, codes_[step][0]) || !CodeAccepted(step, codes_[step][1])) {
    end();
    ShowErrorBox(row.codeMessage);
    return;
  }
  done_[step] = true;
  end();
}

// The bytes are ready before the sweep is aborted, which keeps the interruption to the write
// alone. The sweep resumes whether or not the write succeeded, and a session without an engine
// ends in the same error box.
void TVoltmeterCal::SaveClick() {
  TScanner* engine = SessionScanner(session_);
  bool written = false;
  if (engine) {
    const std::array<std::uint8_t, 32> bytes = VoltmeterRecordBytes(ComputeVoltmeterRecord(volts_, codes_));
    engine->AbortSweep();
    std::uint16_t address = 0;
    written = engine->Memory().WritePagedMemory(kMemorySelector, address, bytes);
    engine->ResumeSweep();
  }
  if (!written) ShowErrorBox("Voltmeter EEPROM Write Error");
}

}  // namespace orbel
