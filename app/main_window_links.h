#pragma once
// What the main window's life cycle drives in the modules around it, as small interfaces: the
// sweep engine's connection and the remote servers. The program entry installs the real ones
// (the engine over TScanner, the servers over the remote start-up of the SCPI layer, which
// lies above this folder); tests install recording ones.
#include <cstdint>
#include <functional>
#include <memory>

#include "display/diagram/sweep_mark.h"

namespace orbel {

class TScanner;

class SweepConnection {
public:
  virtual ~SweepConnection() = default;
  // Opens the instrument link and, on success, starts sweeping.
  virtual void Connect() = 0;
  // Aborts the running sweep; the engine is not resumed.
  virtual void StopSweep() = 0;
  // The module's status indicator (only the PXI module of some families has one).
  virtual void SetStatusIndicator(int value) = 0;
  // Closes the instrument link: the instance-table slot is cleared, the module freed.
  virtual void Disconnect() = 0;
  // The channel range the engine measures now, for the diagrams' sweep position marks.
  virtual SweepPosition MeasuringPosition() const { return {}; }
};

// The engine's connection over the program's TScanner.
std::unique_ptr<SweepConnection> MakeScannerConnection(TScanner& scanner);

// A remote server's switch, whether its listening socket is open, and its port.
struct RemoteServerState {
  bool enabled = false;
  bool active = false;
  std::uint16_t port = 0;
};

class RemoteServerControl {
public:
  virtual ~RemoteServerControl() = default;
  virtual RemoteServerState SocketServer() const { return {}; }
  virtual RemoteServerState HislipServer() const { return {}; }
  // The server keys: each server switched, moved to a port (the servers ignore ports below
  // 1024 and the present one; a server that is on reopens) and its VISA address box shown.
  virtual void SetSocketEnabled(bool) {}
  virtual void SetSocketPort(std::uint16_t) {}
  virtual void ShowSocketInfo() const {}
  virtual void SetHislipEnabled(bool) {}
  virtual void SetHislipPort(std::uint16_t) {}
  virtual void ShowHislipInfo() const {}
  // The start-up has ended with the program whole (engine, device, channels): the servers'
  // clients, held until now, are served from here on.
  virtual void StartupEnded() {}
  // Fired after a setting or the state of either server changed (set by the main window).
  std::function<void()> OnChange;
  // The shut-down's save: the status registers, the raw-socket and the HiSLIP server, each
  // closing its server.
  virtual void SaveAndClose() = 0;
};

}  // namespace orbel
