#include "sweep/scanner/scanner_device_host.h"

#include "model/channel/channel_accessors.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

bool ScannerDeviceHost::ScannerStarted() const { return scanner_.Started(); }
void ScannerDeviceHost::ConnectScanner() { scanner_.Connect(); }
void ScannerDeviceHost::DisconnectScanner() { scanner_.Disconnect(); }
void ScannerDeviceHost::RecalcAllPowerWords() { orbel::RecalcAllPowerWords(); }
void ScannerDeviceHost::RestartSweep() { scanner_.Restart(); }
std::string ScannerDeviceHost::SerialNumber() const {
  return scanner_.HasSerialNumber() ? scanner_.GetSerialNumber() : std::string();
}

}  // namespace orbel
