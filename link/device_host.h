#pragma once
// What the device data module needs of the layers above the link: the main window's resource
// name and restart, the sweep engine's connect state, the language and the number formatter of
// the display controls. The program installs its implementation at start-up; until then a
// stand-in answers with plain English texts and does nothing.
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
  // The display controls' number formatter (11 significant digits, blank, SI prefix).
  virtual std::string FormatMult(double value) const;
  // Sweep engine.
  virtual bool ScannerStarted() const { return false; }
  virtual void ConnectScanner() {}
  virtual void DisconnectScanner() {}
  // Terminates the program and starts it again with the same command line.
  virtual void RelaunchProgram() {}
};

// The stand-in formatter: value scaled to an SI prefix, 11 significant digits, "C" locale.
std::string FormatMultPlain(double value);

}  // namespace orbel
