#pragma once
// What the device data module needs of the layers above the link: the main window's resource
// name and restart, the sweep engine's connect state and the language. The program installs
// its implementation at start-up; until then a stand-in answers with plain English texts and
// does nothing.
#include <string>

namespace orbel {

class TDeviceHost {
public:
  virtual ~TDeviceHost() = default;
  // The PXI resource name chosen at start-up.
  virtual std::string PxiResourceName() const { return {}; }
  // Serial number of the connected instrument, empty when none is connected.
  virtual std::string ConnectedSerialNumber() const { return {}; }
  virtual std::string Translate(const std::string& text) const { return text; }
  virtual std::string LanguageCode() const { return "en"; }
  // Sweep engine.
  virtual bool ScannerStarted() const { return false; }
  virtual void ConnectScanner() {}
  virtual void DisconnectScanner() {}
  // Terminates the program and starts it again with the same command line.
  virtual void RelaunchProgram() {}
  // Extender configuration: the channels recompute their points' source power words, the
  // sweep restarts, section "Hardware" is saved; the custom extender's set-up dialog (false
  // when it is not confirmed).
  virtual void RecalcAllPowerWords() {}
  virtual void RestartSweep() {}
  virtual void SaveHardwareSettings() {}
  struct TCustomExtenderValues {
    double RFPower = 0, RFSlope = 0, LOPower = 0, LOSlope = 0;
    double Start = 50e9, Stop = 75e9;
    int RF_N = 6, LO_N = 6;
  };
  virtual bool RunCustomExtenderSetup(TCustomExtenderValues& /*values*/) { return false; }
};

}  // namespace orbel
