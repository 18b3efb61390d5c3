#pragma once
// The board's FPGA download manager: the kit's STC3 download with this board's attribute
// dispatch. "fpga/bitfile" downloads a bitstream; the board has no flash for bitfiles, so the
// flash attributes are not supported. Names are compared exactly, case included.
#include "boarddriver/board_manager.h"
#include "platform/rio/download_manager.h"

namespace orbel::korvex {

class tDevicePci;

inline constexpr const char* kFpgaBitfileAttribute = "fpga/bitfile";
inline constexpr const char* kFlashBitfileAttribute = "flash/bitfile";
inline constexpr const char* kFlashAutoLoadAttribute = "flash/autoLoad";

class tFpgaDownloadManagerRizi final : public rio::tFpgaDownloadManagerStc3,
                                       public rio::tFpgaDownloadManagerLegacySupport {
public:
  tFpgaDownloadManagerRizi(tRioChBoardManagerRiziVudovurer& boardManager, tDevicePci& board, rio::tStatus& status);

  void setAttribute(const char* name, const void* data, std::size_t size, rio::tStatus& status) override;
  void getAttribute(const char* name, void* buffer, std::size_t bufferSize, std::size_t* sizeOut,
                    rio::tStatus& status) override;

  rio::tFpgaDownloadManagerLegacySupport& attributeInterface() { return *this; }

private:
  tDevicePci& board_;
  tRioChBoardManagerRiziVudovurer& flashBoardManager_;
  void* flashResource_ = nullptr;  // this board has no flash
  void* flashAccessor_ = nullptr;
};

}  // namespace orbel::korvex
