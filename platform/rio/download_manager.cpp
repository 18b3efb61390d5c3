#include "platform/rio/download_manager.h"

namespace orbel::rio {

tFpgaDownloadManagerStc3::tFpgaDownloadManagerStc3(tChinchBoardManager& boardManager, tStatus& status)
    : boardManager_(boardManager),
      boardWindow_(boardManager.boardRegisterWindow(status)),
      fpgaWindow_(boardManager.fpgaRegisterWindow(status)) {}

tFpgaDownloadManagerStc3::~tFpgaDownloadManagerStc3() {
  boardManager_.releaseWindow(boardWindow_);
  boardManager_.releaseWindow(fpgaWindow_);
}

void tFpgaDownloadManagerStc3::downloadBitstream(const void* data, std::size_t size, tStatus& status) {
  if (status.isFatal()) return;
  boardManager_.preDownloadCheck(status);
  if (status.isFatal()) return;
  tBoardHardware* hardware = boardManager_.device().description().hardware;
  if (!data || size == 0 || !hardware || !hardware->programFpga(static_cast<const std::uint8_t*>(data), size)) {
    status.setCode(kStatusInvalidParameter, "Korvex", "tFpgaDownloadManagerStc3", __LINE__);
    return;
  }
  if (boardManager_.fpgaProgrammed(status)) boardManager_.postDownloadHook(status);
}

}  // namespace orbel::rio
