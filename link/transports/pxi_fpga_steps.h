#pragma once
// The steps of the PXI module's FPGA that the transport and the power tools both take, as free
// functions over the FPGA entry points and a session: the bitfile open, the power cycle and the
// out exchange of the control channel. Waits and file paths come from the caller.
#include "platform/fpga/nifpga.h"
#include "platform/fpga/nifpga_library.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orbel {

// A bitfile the caller has written (or tried to) for one open.
struct TWrittenBitfile {
  std::string path;
  bool written = false;
};

// Opens the written bitfile without running the FPGA and removes the file whatever the result;
// a file that was not written gives the bitfile read error and no open.
platform::fpga::Status OpenWrittenBitfile(const platform::fpga::NiFpgaEntryPoints& api, const TWrittenBitfile& file,
                                          const char* signature, const std::string& moduleName,
                                          platform::fpga::Session& session);

// Reset, run, power enable off, wait 100 ms, on; every call is made and the statuses merged.
platform::fpga::Status PowerCycleFpga(const platform::fpga::NiFpgaEntryPoints& api, platform::fpga::Session session,
                                      const std::function<void(unsigned ms)>& wait);

// One command on the control channel: the header (direction = flag, request = command,
// value = offset, index = count, length = length) with time-out 0; with a non-zero flag that is
// all and the result is true. Otherwise the payload follows zero-padded to whole elements with
// 1000 ms, and one reply element is read with 5000 ms. Elements left over after it are drained;
// the command counts as accepted then only for request 8 (a DSP image piece).
bool SendControlCommand(const platform::fpga::NiFpgaEntryPoints& api, platform::fpga::Session session,
                        std::uint8_t command, std::uint16_t offset, std::uint16_t count,
                        const std::uint8_t* payload, std::uint8_t flag, std::uint16_t length);

// Reads and drops the given number of elements waiting on the control reply FIFO (not what
// arrives meanwhile).
void DrainControlReplies(const platform::fpga::NiFpgaEntryPoints& api, platform::fpga::Session session,
                         std::size_t remaining);

// Packs bytes into little-endian u32 elements, the last one zero-padded.
void PackFifoElements(const std::uint8_t* bytes, std::size_t count, std::vector<std::uint32_t>& out);

}  // namespace orbel
