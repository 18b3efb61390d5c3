#include "foundation/fast_ini.h"
#include "support/temp_dir.h"
#include "local_fixture.h"
// Refused: above the tested folder, and no folder at all.
#include "link/device.h"
#include "nowhere/thing.h"
