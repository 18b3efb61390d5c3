#pragma once
// The bitfile file of one open: a fresh file of its own name in the working folder, so that two
// tools running at once never overwrite or delete each other's bitfile.
#include "foundation/files/resource_file.h"
#include "link/transports/pxi_fpga_steps.h"

#include <string>

namespace orbel {

// Writes the resource to a new file "mmZelPxiVnaFirmware-<unique>.lvbitx" in folder (ending with
// "/"), created exclusively with mode 0600, so an existing file or link of that name is never
// opened. A missing or empty resource writes nothing (empty path); a failed write keeps the
// path, for the open's removal.
TWrittenBitfile WriteFreshBitfile(const std::string& folder, const TResourceFile& resource);

}  // namespace orbel
