#include "platform/fpga/nifpga.h"
#include "platform/fpga/emulator/own.h"
#include <vector>
// Refused in the emulator: our folders beyond platform/fpga and non-standard headers.
#include "foundation/crc32.h"
#include "platform/event_loop.h"
#include <sys/mman.h>
