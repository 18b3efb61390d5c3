/*
 * Makes a system impedance change notify the scan range of each channel listed when the change
 * happens.
 */
#include "calkit/system_z0_link.h"

#include "calkit/cal_kits_dm.h"
#include "model/channel.h"

#include <utility>

namespace orbel {

void ConnectSystemZ0(TCalKitsDM& kits, ChannelListFn channels) {
  kits.OnSystemZ0Change = [channels = std::move(channels)] {
    for (TChannel* c : channels()) c->ScanRange->Notify(kChangeSetting);
  };
}

}  // namespace orbel
