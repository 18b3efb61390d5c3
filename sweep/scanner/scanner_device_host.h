#pragma once
// The sweep engine's share of the device host: whether the engine has started, connecting
// and disconnecting it, and, after an extender change, the channels' power words and the
// sweep's restart. The program's host composes it; tests build a plain host from it.
#include "link/device_host.h"

namespace orbel {

class TScanner;

class ScannerDeviceHost final : public DeviceScannerPart {
public:
  explicit ScannerDeviceHost(TScanner& scanner) : scanner_(scanner) {}
  bool ScannerStarted() const override;
  void ConnectScanner() override;
  void DisconnectScanner() override;
  // Every channel window's points (the installed channel views).
  void RecalcAllPowerWords() override;
  void RestartSweep() override;
  // The engine's link's serial number when the instrument has one.
  std::string SerialNumber() const override;

private:
  TScanner& scanner_;
};

}  // namespace orbel
