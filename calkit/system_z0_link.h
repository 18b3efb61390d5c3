#pragma once
// The scan ranges form their impedance-conversion constants only when they change, so a new
// system impedance of the kit library must reach every channel's range as a setting change.
// The program wires its channel list to the library with this once both exist.
#include <functional>
#include <vector>

namespace orbel {

class TCalKitsDM;
class TChannel;

using ChannelListFn = std::function<std::vector<TChannel*>()>;

// Sets the library's OnSystemZ0Change to notify each listed channel's scan range.
void ConnectSystemZ0(TCalKitsDM& kits, ChannelListFn channels);

}  // namespace orbel
