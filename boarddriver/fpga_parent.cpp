#include "boarddriver/fpga_parent.h"

#include "boarddriver/korvex_wdm.h"

namespace orbel::korvex {

using namespace rio;

// The source names of this file's status codes, named after the file: other files of the
// folder name their own (they may share a unity unit).
namespace fpga_parent_cpp {
constexpr const char* kFile = "tFpgaParent";
}  // namespace fpga_parent_cpp

tFpgaParent::tFpgaParent(tDevicePci& board, tAllocator& allocator, tStatus& status)
    : board_(board),
      deviceInfo_(&board, allocator),
      description_(&board),
      boardManager_(nullptr, {&allocator}),
      interruptManager_(nullptr, {&allocator}),
      downloadManager_(nullptr, {&allocator}),
      fifoManager_(nullptr, {&allocator}) {
  if (status.isFatal()) return;
  if (!IsSupportedBoard(board)) {
    RecordFailure(status, kStatusInvalidParameter, fpga_parent_cpp::kFile, 206);
    return;
  }
  boardManager_ = allocator.make<tRioChBoardManagerRiziVudovurer>(board, status);
  if (!boardManager_) RecordFailure(status, kStatusMemoryFull, fpga_parent_cpp::kFile, __LINE__);
  if (status.isFatal()) return;
  interruptManager_ = allocator.make<tInterruptManagerChinch>(*boardManager_, board);
  if (!interruptManager_) RecordFailure(status, kStatusMemoryFull, fpga_parent_cpp::kFile, __LINE__);
  if (status.isFatal()) return;
  downloadManager_ = allocator.make<tFpgaDownloadManagerRizi>(*boardManager_, board, status);
  if (!downloadManager_) RecordFailure(status, kStatusMemoryFull, fpga_parent_cpp::kFile, __LINE__);
  fifoManager_ = allocator.make<tFifoManagerChinch>(*boardManager_, *interruptManager_);
  if (!fifoManager_) RecordFailure(status, kStatusMemoryFull, fpga_parent_cpp::kFile, __LINE__);
}

tFpgaParent::~tFpgaParent() {
  fifoManager_.reset();
  downloadManager_.reset();
  interruptManager_.reset();
  boardManager_.reset();
}

void* tFpgaParent::lookup(const tGuid& id, tStatus& status) {
  if (status.isFatal()) return nullptr;
  namespace g = interface_id;
  if (id == g::kBoardManager) return boardManager_.get();
  if (id == g::kRegisterLayout) return boardManager_ ? &boardManager_->registerLayout() : nullptr;
  if (id == g::kFifoManager || id == g::kFifoManager2) return fifoManager_.get();
  if (id == g::kInterruptManager) return interruptManager_.get();
  if (id == g::kDeviceInfo) return &deviceInfo_;
  if (id == g::kDownloadAttributes) return downloadManager_ ? &downloadManager_->attributeInterface() : nullptr;
  if (id == g::kBoardDescription || id == g::kBoardDescription2) return &description_;
  RecordFailure(status, kStatusFeatureNotSupported, fpga_parent_cpp::kFile, 162);
  return nullptr;
}

}  // namespace orbel::korvex
