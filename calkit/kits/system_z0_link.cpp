/*
 * Installs the callback that passes a system impedance change on to the channels' scan ranges.
 */
#include "calkit/kits/system_z0_link.h"

#include "calkit/kits/cal_kits_dm.h"
#include "model/channel/channel.h"
#include "model/channel/channel_services.h"

namespace orbel {

void ConnectSystemZ0(TCalKitsDM& kits, const ChannelViews& channels) {
  kits.OnSystemZ0Change = [&channels] {
    // The list is read at each call, and null entries are skipped.
    for (TChannel* c : channels.Views())
      if (c) c->ScanRange->Plan().Notify(kChangeSetting);
  };
}

}  // namespace orbel
