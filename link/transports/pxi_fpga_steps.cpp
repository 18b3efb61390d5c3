#include "link/transports/pxi_fpga_steps.h"

#include "platform/fpga/analyzer_module.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace orbel {

namespace fpga = platform::fpga;

void PackFifoElements(const std::uint8_t* bytes, std::size_t count, std::vector<std::uint32_t>& out) {
  out.assign((count + 3) / 4, 0);
  for (std::size_t i = 0; i < count; ++i) out[i / 4] |= std::uint32_t{bytes[i]} << (8 * (i % 4));
}

fpga::Status OpenWrittenBitfile(const fpga::NiFpgaEntryPoints& api, const TWrittenBitfile& file,
                                const char* signature, const std::string& moduleName, fpga::Session& session) {
  fpga::Status status = fpga::kStatusBitfileReadError;
  if (file.written) status = api.open(file.path.c_str(), signature, moduleName.c_str(), fpga::kOpenNoRun, &session);
  std::error_code ec;
  if (!file.path.empty()) std::filesystem::remove(file.path, ec);  // whatever the result
  return status;
}

fpga::Status PowerCycleFpga(const fpga::NiFpgaEntryPoints& api, fpga::Session session,
                            const std::function<void(unsigned ms)>& wait) {
  fpga::Status s = api.reset(session);
  s = fpga::MergeStatus(s, api.run(session, 0));
  s = fpga::MergeStatus(s, api.writeBool(session, fpga::kPowerEnableControl, 0));
  wait(100);
  s = fpga::MergeStatus(s, api.writeBool(session, fpga::kPowerEnableControl, 1));
  return s;
}

void DrainControlReplies(const fpga::NiFpgaEntryPoints& api, fpga::Session session, std::size_t remaining) {
  std::vector<std::uint32_t> scratch(std::min<std::size_t>(remaining, 4096));
  for (std::size_t left = remaining; left > 0;) {
    const std::size_t n = std::min<std::size_t>(left, scratch.size());
    if (fpga::IsError(api.readFifoU32(session, fpga::kControlInFifo, scratch.data(), n, 0, &remaining))) return;
    left -= n;
  }
}

bool SendControlCommand(const fpga::NiFpgaEntryPoints& api, fpga::Session session, std::uint8_t command,
                        std::uint16_t offset, std::uint16_t count, const std::uint8_t* payload, std::uint8_t flag,
                        std::uint16_t length) {
  if (!api.writeFifoU32 || !api.readFifoU32 || (length > 0 && !payload && flag == 0)) return false;
  const auto header = fpga::PackControlHeader({flag, command, offset, count, length});
  if (fpga::IsError(api.writeFifoU32(session, fpga::kControlOutFifo, header.data(), header.size(), 0, nullptr)))
    return false;
  if (flag != 0) return true;
  if (length > 0) {
    std::vector<std::uint32_t> elements;
    PackFifoElements(payload, length, elements);
    if (fpga::IsError(
            api.writeFifoU32(session, fpga::kControlOutFifo, elements.data(), elements.size(), 1000, nullptr)))
      return false;
  }
  std::uint32_t reply = 0;
  std::size_t remaining = 0;
  if (fpga::IsError(api.readFifoU32(session, fpga::kControlInFifo, &reply, 1, 5000, &remaining))) return false;
  if (remaining > 0) {
    DrainControlReplies(api, session, remaining);
    if (command != fpga::kRequestDspImage) return false;
  }
  return true;
}

}  // namespace orbel
