#pragma once
// The scan ranges form their impedance-conversion constants only when they change, so a new
// system impedance of the kit library must reach every channel's range as a setting change.
// The program connects the library once it and the session's channels exist.
namespace orbel {

class ChannelViews;
class TCalKitsDM;

// Sets the library's OnSystemZ0Change to notify the scan range of every one of the session's
// channels (which must outlive the connection), those not in use included.
void ConnectSystemZ0(TCalKitsDM& kits, const ChannelViews& channels);

}  // namespace orbel
