#pragma once
// The kit's FPGA download managers: the STC3 download, which programs a bitstream into the FPGA
// through the board register window with the board manager's hooks around it, and the legacy
// attribute interface through which NI's software sets and gets named download attributes.
#include "platform/rio/board_manager.h"

#include <cstddef>
#include <cstdint>

namespace orbel::rio {

class tFpgaDownloadManagerStc3 {
public:
  tFpgaDownloadManagerStc3(tChinchBoardManager& boardManager, tStatus& status);
  virtual ~tFpgaDownloadManagerStc3();

  // When the FPGA holds a design, the pre-download hook; the bitstream to the board (an empty
  // or refused one records -52005); when it holds one afterwards, the post-download hook.
  void downloadBitstream(const void* data, std::size_t size, tStatus& status);

protected:
  tChinchBoardManager& boardManager_;
  tMappedRegisterAccessor* boardWindow_;
  tMappedRegisterAccessor* fpgaWindow_;
};

class tFpgaDownloadManagerLegacySupport {
public:
  virtual ~tFpgaDownloadManagerLegacySupport() = default;
  void first() {}
  void second() {}
  virtual void setAttribute(const char* name, const void* data, std::size_t size, tStatus& status) = 0;
  virtual void getAttribute(const char* name, void* buffer, std::size_t bufferSize, std::size_t* sizeOut,
                            tStatus& status) = 0;
};

}  // namespace orbel::rio
