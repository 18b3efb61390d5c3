#include "boarddriver/interface_opera.h"

#include "boarddriver/device_pci.h"
#include "boarddriver/korvex_wdm.h"

#include <array>
#include <cstring>

namespace orbel::korvex {

using namespace rio;

// The source names of this file's status codes, named after the file: other files of the
// folder name their own (they may share a unity unit).
namespace interface_opera_cpp {
constexpr const char* kFile = "tInterface_opera";
}  // namespace interface_opera_cpp

namespace {

struct MethodSizes {
  std::uint32_t method, input, output;
};
constexpr std::array<MethodSizes, 4> kMethods = {{
    {kMethodReadBoardWord, 8, 8},
    {kMethodReadCalEeprom, 24, 4},
    {kMethodWriteCalEeprom, 24, 4},
    {kMethodConfigureNetwork, 32, 4},
}};

std::uint32_t Get32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

std::uint64_t Get64(const std::uint8_t* p) { return std::uint64_t{Get32(p)} | std::uint64_t{Get32(p + 4)} << 32; }

void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

tInterface_opera::tInterface_opera(tDevicePci& owner) : tInterface(owner, kBoardInterfaceClass), board_(owner) {}

std::uint32_t tInterface_opera::methodCall(tRequest& request, std::uint32_t method, const void* input,
                                           std::uint32_t inputSize, void* output, std::uint32_t outputSize,
                                           tStatus& status) {
  const MethodSizes* sizes = nullptr;
  for (const auto& m : kMethods)
    if (m.method == method) sizes = &m;
  if (!sizes) return tInterface::methodCall(request, method, input, inputSize, output, outputSize, status);
  if (status.isFatal()) return 0;
  if (inputSize != sizes->input || !input) {
    RecordFailure(status, kStatusInvalidParameter, interface_opera_cpp::kFile, __LINE__);
    return 0;
  }
  if (outputSize != sizes->output || !output) {
    RecordFailure(status, kStatusInvalidParameter, interface_opera_cpp::kFile, __LINE__);
    return 0;
  }
  const auto* in = static_cast<const std::uint8_t*>(input);
  auto* out = static_cast<std::uint8_t*>(output);
  tStatus local(static_cast<std::int32_t>(Get32(in + inputSize - 4)));
  local.component = kComponent;
  local.file = interface_opera_cpp::kFile;
  switch (method) {
    case kMethodReadBoardWord: {
      std::uint32_t word = Get32(in);
      board_.getBoardWord(request, &word, local);
      Put32(out, word);
      break;
    }
    case kMethodReadCalEeprom:
    case kMethodWriteCalEeprom: {
      const std::uint32_t space = Get32(in), offset = Get32(in + 4), size = Get32(in + 16);
      const std::uint64_t address = Get64(in + 8);  // the whole address: a 64-bit caller's buffer
      if (method == kMethodReadCalEeprom) board_.readBlock(request, space, offset, address, size, local);
      else board_.writeBlock(request, space, offset, address, size, local);
      break;
    }
    case kMethodConfigureNetwork: {
      tNetworkRequest r;
      r.target = in[0];
      r.first = in[4];
      r.selectorA = Get32(in + 8);
      r.settings = {in[12], in[13], in[14]};
      r.selectorB = Get32(in + 16);
      r.selectorC = Get32(in + 20);
      r.selectorD = Get32(in + 24);
      board_.configureNetwork(r, local);
      break;
    }
    default:
      break;
  }
  Put32(out + outputSize - 4, static_cast<std::uint32_t>(local.code));
  return outputSize;
}

}  // namespace orbel::korvex
