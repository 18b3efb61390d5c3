#pragma once
// The operations of the PXI transport beyond the transport interface, as the connection uses
// them: the boot, the input flush, the close-session flag and the trigger lines.
#include "link/transports/usb_io.h"

namespace orbel {

class TPxiTransport : public TAbstractUsbIO {
public:
  // Boots the module: boot bitfile, power cycle, DSP boot image, hardware revision.
  virtual bool Boot(const std::string& resource) = 0;
  virtual void FlushInput(int handle) = 0;
  virtual void SetCloseSession(bool close) = 0;
  virtual int HardwareRevision() const = 0;
  virtual bool SetTriggerLines(int handle, std::uint32_t inputLine, std::uint32_t outputLine) = 0;
};

}  // namespace orbel
