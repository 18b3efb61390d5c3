#pragma once
// For hosts whose channels must hold TCalData: the parts are installed before the host
// creates its channels (a base listed before the host) and removed after.
#include "calkit/data/cal_data_parts.h"
#include "support/scoped_install.h"

namespace orbel::test {

struct CalDataPartsInstalled {
  CalDataChannelParts parts;
  ScopedInstall partsSeam{InstallChannelParts, &parts};
};

}  // namespace orbel::test
