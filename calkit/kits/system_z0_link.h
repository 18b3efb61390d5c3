#pragma once
// The scan ranges form their impedance-conversion constants only when they change, so a new
// system impedance of the kit library must reach every channel's range as a setting change.
// The program connects the library once it and the channel windows exist.
namespace orbel {

class TCalKitsDM;

// Sets the library's OnSystemZ0Change to notify the scan range of every installed channel
// window (InstalledChannelViews), those not in use included.
void ConnectSystemZ0(TCalKitsDM& kits);

}  // namespace orbel
