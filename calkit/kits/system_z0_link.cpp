#include "calkit/kits/system_z0_link.h"

#include "calkit/kits/cal_kits_dm.h"
#include "model/channel/channel.h"
#include "model/channel/channel_services.h"

namespace orbel {

void ConnectSystemZ0(TCalKitsDM& kits) {
  kits.OnSystemZ0Change = [] {
    for (TChannel* c : InstalledChannelViews().Views())
      if (c) c->ScanRange->Plan().Notify(kChangeSetting);
  };
}

}  // namespace orbel
