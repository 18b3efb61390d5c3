#pragma once
// What the device data module needs of the layers above the link: the main window's resource
// name and restart, the sweep engine's connect state and the language. The program installs
// its implementation at start-up; until then a stand-in answers with plain English texts and
// does nothing.
#include <memory>
#include <string>

namespace orbel {

// The sweep engine's share of the host; the engine builds it (sweep/scanner/scanner_device_host.h)
// and the program's host composes it.
class DeviceScannerPart {
public:
  virtual ~DeviceScannerPart() = default;
  virtual bool ScannerStarted() const = 0;
  virtual void ConnectScanner() = 0;
  virtual void DisconnectScanner() = 0;
  virtual void RecalcAllPowerWords() = 0;
  virtual void RestartSweep() = 0;
  // The connected instrument's serial number; empty when none is connected or it has none.
  virtual std::string SerialNumber() const { return {}; }
};

class TDeviceHost {
public:
  TDeviceHost() = default;
  // The sweep engine's members go to `scanner` (none: they do nothing).
  explicit TDeviceHost(std::shared_ptr<DeviceScannerPart> scanner) : scanner_(std::move(scanner)) {}
  virtual ~TDeviceHost() = default;
  // The PXI resource name chosen at start-up.
  virtual std::string PxiResourceName() const { return {}; }
  // Serial number of the connected instrument, empty when none is connected.
  virtual std::string ConnectedSerialNumber() const { return scanner_ ? scanner_->SerialNumber() : std::string(); }
  virtual std::string Translate(const std::string& text) const { return text; }
  virtual std::string LanguageCode() const { return "en"; }
  // Sweep engine.
  virtual bool ScannerStarted() const { return scanner_ && scanner_->ScannerStarted(); }
  virtual void ConnectScanner() {
    if (scanner_) scanner_->ConnectScanner();
  }
  virtual void DisconnectScanner() {
    if (scanner_) scanner_->DisconnectScanner();
  }
  // Terminates the program and starts it again with the same command line.
  virtual void RelaunchProgram() {}
  // Extender configuration: the channels recompute their points' source power words, the
  // sweep restarts, section "Hardware" is saved; the custom extender's set-up dialog (false
  // when it is not confirmed).
  virtual void RecalcAllPowerWords() {
    if (scanner_) scanner_->RecalcAllPowerWords();
  }
  virtual void RestartSweep() {
    if (scanner_) scanner_->RestartSweep();
  }
  virtual void SaveHardwareSettings() {}
  struct TCustomExtenderValues {
    double RFPower = 0, RFSlope = 0, LOPower = 0, LOSlope = 0;
    double Start = 50e9, Stop = 75e9;
    int RF_N = 6, LO_N = 6;
  };
  virtual bool RunCustomExtenderSetup(TCustomExtenderValues& /*values*/) { return false; }

private:
  std::shared_ptr<DeviceScannerPart> scanner_;
};

}  // namespace orbel
