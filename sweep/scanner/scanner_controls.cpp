// One-record controls of the engine, the synchronous queries and their setters.
#include "foundation/abort.h"
#include "foundation/text/ascii_case.h"
#include "sweep/points/control_records.h"
#include "sweep/points/gain_thresholds.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

// Without a link the record is dropped, not kept for later, so the Send methods built on it can be
// called while disconnected.
void TScanner::Push(const TCmdRequest& record) {
  // Every push is a list of its own: the link shares it until it was written.
  if (threads_) threads_->PushCommands(std::make_shared<const TCommandList>(1, record));
}

void TScanner::SendRFOut(bool on) { Push(SourceOutputRecord(on)); }
void TScanner::SendReference(bool external, int route) { Push(ReferenceRecord(external, route)); }

void TScanner::SendOutTrigger(bool enable, int polarity, int function) {
  if (device_.HasExtTrigOutput) Push(OutputTriggerRecord(enable, polarity, function));
}

void TScanner::SendPowerTripAtOverload() {
  if (device_.HasOverloadDetect) Push(OverloadDetectRecord(PowerTripAtOverload));
}

void TScanner::SendVcoCalMode() {
  if (device_.HasVcoCal) Push(VcoCalModeRecord(receiver_.VcoCalMode()));
}

void TScanner::SendGainThresholds() {
  if (!device_.HasVariableRcvGain) return;
  // Without the receiver gain tables, or with an extender configured, the switching stays off.
  if (!power_.RcvGainLoaded || (device_.FreqExtCapable && device_.FreqExtType != 0))
    receiver_.SetExtendedDynamic(false);
  const auto words = ComputeGainThresholdWords(receiver_.GainThreshold2(), receiver_.GainThreshold1(), power_,
                                               device_.MinFrequency, device_.MaxFrequency);
  // Pushed even when the switching was just forced off, so the instrument is told the off state
  // too.
  Push(GainSwitchingRecord(receiver_.ExtendedDynamic(), words));
}

void TScanner::SendSensitivity(const std::array<std::uint8_t, 4>& receivers) {
  if (!device_.HasVariableRcvGain) return;
  // The sweep is stopped around the push, so the receivers' gains do not change in the middle of a
  // running cycle.
  AbortSweep();
  Push(SensitivityRecord(receivers));
  ResumeSweep();
}

void TScanner::SendExtenderLoPorts(std::uint8_t port1, std::uint8_t port2) {
  if (!device_.RejectImdCapable) return;
  AbortSweep();
  Push(ExtenderLoPortsRecord(port1, port2));
  ResumeSweep();
}

void TScanner::SendFreqAdjust(std::int8_t adjustment) { Push(FreqAdjustRecord(adjustment)); }
void TScanner::RequestMeasuredValues() { Push(TCmdRequest(cmd::MeasuredValues)); }
void TScanner::RequestExtenderTemperatures() { Push(TCmdRequest(cmd::ExtenderTemperatures)); }

void TScanner::RenewExtenderTemperatures() {
  // Forgetting comes before asking, so that it cannot discard the answer to this request.
  status_.ForgetExtenderTemperatures();
  RequestExtenderTemperatures();
}
// Pushes the zeroing record alone; AdcZeroing surrounds it with the stop of the sweep and the
// switching of the output.
void TScanner::SendReset() { Push(TCmdRequest(cmd::AdcZeroing)); }
void TScanner::SendADCAlignStep() { Push(TCmdRequest(cmd::AlignRepeat)); }
void TScanner::SendServiceWord(std::uint32_t value) { Push(ServiceWordRecord(value)); }

bool TScanner::WritePowerTableFromFile(const std::string& /*file*/, int /*kind*/) { return false; }
bool TScanner::WriteRfAlcFromFile(const std::string& /*file*/) { return false; }
bool TScanner::WriteRfCtlData(const std::string& /*text*/) { return false; }
// The LO power table is the power table of kind 1.
bool TScanner::WriteLoPowerFromFile(const std::string& file) { return WritePowerTableFromFile(file, 1); }

namespace {

// Zero stands for no link and for a reply that is not two bytes long, so callers cannot tell
// either from a word that really is zero.
std::uint16_t ReadWord(TScannerThreads* threads, std::uint16_t value) {
  if (!threads) return 0;
  std::uint8_t b[2] = {};
  int received = 0;
  threads->ControlIn(value == 1 ? request::ReadStatus : request::ReadNumber, value, 0, b, 2, &received);
  // The low byte arrives first: bytes 0x34, 0x12 give 0x1234.
  return received == 2 ? static_cast<std::uint16_t>(b[0] | b[1] << 8) : 0;
}

}  // namespace

std::uint16_t TScanner::ReadBlockWord() { return ReadWord(threads_.get(), 1); }

std::uint16_t TScanner::ReadBlockVersion(std::uint16_t blockBit) {
  // Other values are refused here because the value also picks the request in ReadWord: 1 would
  // read the status instead of a number.
  if (blockBit != 2 && blockBit != 4) return 0;
  return ReadWord(threads_.get(), blockBit);
}

void TScanner::SetModuleStatus(std::uint16_t state) {
  if (threads_ && (device_.HardwareFamily == 21 || device_.HardwareFamily == 22))
    threads_->ControlOut(request::NumberCommand, state, 0, nullptr, 0);
}

void TScanner::SendControlAndRebuild(std::uint8_t request, std::uint16_t value, std::span<const std::uint8_t> data,
                                     std::uint16_t index) {
  // The length travels in 16 bits, so 65535 bytes is the most; 65536 would be cast to 0. A larger
  // block is refused before the sweep is touched.
  if (!threads_ || data.size() > 0xFFFF) return;
  AbortSweep();
  threads_->ControlOut(request, value, index, data.data(), static_cast<std::uint16_t>(data.size()));
  // Rebuilt after the control write and before the resume, so the sweep does not continue with
  // programmes made before the change.
  BuildSweepList();
  ResumeSweep();
}

void TScanner::AdcZeroing() {
  AbortSweep();
  SendRFOut(false);
  timing_.Sleep(10);
  SendReset();
  // Restores the stored setting, which SendRFOut(false) left alone: an output the user had off
  // stays off.
  SendRFOut(RFOut);
  ResumeSweep();
}

void TScanner::SetOverloadDetect(bool on) {
  if (on == PowerTripAtOverload) return;
  // Stored before the re-arm because its step reads the member back when it builds the record.
  // Without the hardware the value is still stored and announced.
  PowerTripAtOverload = on;
  if (device_.HasOverloadDetect) Rearm([this] { SendPowerTripAtOverload(); }, false);
  FireSettingsChanged();
}

void TScanner::SetVcoCalMode(int mode) {
  // Forced to 0 before the comparison, so without VCO calibration a request for mode 2 is handled
  // exactly as one for mode 0.
  if (!device_.HasVcoCal) mode = 0;
  if (!receiver_.SetVcoCalMode(mode)) return;
  Rearm([this] { SendVcoCalMode(); }, false);
  FireSettingsChanged();
}

void TScanner::SetDynamicAutoEx(bool on) {
  if (!receiver_.SetExtendedDynamic(on)) return;
  // SendGainThresholds may turn the switching off again, so listeners to the change should read
  // the state from Receiver() and not assume the requested value.
  Rearm([this] { SendGainThresholds(); }, false);
  FireSettingsChanged();
}

void TScanner::SetGainThreshold1(double dB) {
  if (!receiver_.SetGainThreshold1(dB)) return;
  // With the switching off a new threshold is only stored; it goes out with the next
  // SendGainThresholds, for instance from SetDynamicAutoEx(true).
  if (receiver_.ExtendedDynamic()) Rearm([this] { SendGainThresholds(); }, false);
  FireSettingsChanged();
}

void TScanner::SetGainThreshold2(double dB) {
  if (!receiver_.SetGainThreshold2(dB)) return;
  if (receiver_.ExtendedDynamic()) Rearm([this] { SendGainThresholds(); }, false);
  FireSettingsChanged();
}

void TScanner::SetCycleTimeMethod(int method) {
  if (method == CycleTimeMethod) return;
  CycleTimeMethod = method;
  // The sweep runs on without a re-arm; only the clock starts over, so that times taken by two
  // methods are not mixed.
  cycles_.Reset();
  FireSettingsChanged();
}

}  // namespace orbel
