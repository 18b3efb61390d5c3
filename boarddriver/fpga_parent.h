#pragma once
// The object behind the board's FPGA child device: it creates the board's FPGA components (the
// board manager, the kit's interrupt manager, the download manager, the kit's FIFO manager) and
// hands them out, with the board description, through its interface directory by GUID. Only the
// supported board gets components; any other records -52005.
#include "boarddriver/board_description.h"
#include "boarddriver/board_manager.h"
#include "boarddriver/download_manager.h"
#include "platform/rio/allocator.h"
#include "platform/rio/fpga_components.h"

namespace orbel::korvex {

namespace interface_id {
inline constexpr rio::tGuid kBoardManager = {0xDA91A178, 0xA77B, 0x4F71, {0x9C, 0xBC, 0x17, 0xCB, 0xC2, 0x32, 0xD3, 0xE7}};
inline constexpr rio::tGuid kRegisterLayout = {0x80EE0208, 0xFB3C, 0x4766, {0xBE, 0x1E, 0xB1, 0xF7, 0x45, 0x9C, 0xD6, 0xA7}};
inline constexpr rio::tGuid kFifoManager = {0x7C7F18FE, 0x3C96, 0x11E1, {0xA6, 0xAB, 0x01, 0x9E, 0x74, 0x24, 0x01, 0x9B}};
inline constexpr rio::tGuid kFifoManager2 = {0xB9DA55C0, 0x695F, 0x4938, {0xA5, 0xCF, 0x0E, 0x5E, 0x18, 0x9B, 0xB7, 0xAE}};
inline constexpr rio::tGuid kInterruptManager = {0x8C4803D6, 0x4847, 0x4BA9, {0xB8, 0x38, 0x94, 0xA2, 0xF6, 0x3F, 0x1E, 0x67}};
inline constexpr rio::tGuid kDeviceInfo = {0x403AA15C, 0xA123, 0x4586, {0x97, 0x9B, 0xE0, 0xC8, 0x9C, 0x6E, 0x39, 0xFF}};
inline constexpr rio::tGuid kDownloadAttributes = {0x407BA4D9, 0xD13D, 0x4560, {0x9E, 0xF7, 0x4F, 0xCF, 0xE0, 0x28, 0x61, 0xFB}};
inline constexpr rio::tGuid kBoardDescription = {0x744C0A76, 0x4B44, 0x450D, {0xBB, 0x64, 0x60, 0xC7, 0xB0, 0xF9, 0xB0, 0xDC}};
inline constexpr rio::tGuid kBoardDescription2 = {0x68BD44FF, 0x0F72, 0x4228, {0x97, 0xDC, 0x6A, 0xBC, 0x9F, 0x16, 0xA0, 0xE0}};
inline constexpr rio::tGuid kFpgaChild = {0x5E9419D9, 0x6DDE, 0x45BD, {0x81, 0xE3, 0x03, 0xEB, 0x11, 0x6C, 0x8A, 0xD5}};
}  // namespace interface_id

class tFpgaParent final : public rio::tFpgaParentBase {
public:
  tFpgaParent(tDevicePci& board, rio::tAllocator& allocator, rio::tStatus& status);
  ~tFpgaParent() override;

  // Null at once when status already failed; null and -63193 for an identifier not listed
  // (all 16 bytes compared); null for a component that was not created.
  void* lookup(const rio::tGuid& interfaceId, rio::tStatus& status) override;

  tRioChBoardManagerRiziVudovurer* boardManager() const { return boardManager_.get(); }
  tFpgaDownloadManagerRizi* downloadManager() const { return downloadManager_.get(); }
  tBoardDescription& description() { return description_; }
  tPciDeviceInfo& deviceInfo() { return deviceInfo_; }

private:
  tDevicePci& board_;
  tPciDeviceInfo deviceInfo_;
  tBoardDescription description_;
  rio::tAllocator::Ptr<tRioChBoardManagerRiziVudovurer> boardManager_;
  rio::tAllocator::Ptr<rio::tInterruptManagerChinch> interruptManager_;
  rio::tAllocator::Ptr<tFpgaDownloadManagerRizi> downloadManager_;
  rio::tAllocator::Ptr<rio::tFifoManagerChinch> fifoManager_;
};

}  // namespace orbel::korvex
