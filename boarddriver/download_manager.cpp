#include "boarddriver/download_manager.h"

#include "boarddriver/korvex_wdm.h"

#include <cstring>

namespace orbel::korvex {

using namespace rio;

// The source names of this file's status codes, named after the file: other files of the
// folder name their own (they may share a unity unit).
namespace download_manager_cpp {
constexpr const char* kFile = "tFpgaDownloadManagerRizi";
}  // namespace download_manager_cpp

namespace {
bool Is(const char* name, const char* attribute) { return name && std::strcmp(name, attribute) == 0; }
}  // namespace

tFpgaDownloadManagerRizi::tFpgaDownloadManagerRizi(tRioChBoardManagerRiziVudovurer& boardManager, tDevicePci& board,
                                                   tStatus& status)
    : tFpgaDownloadManagerStc3(boardManager, status), board_(board), flashBoardManager_(boardManager) {}

void tFpgaDownloadManagerRizi::setAttribute(const char* name, const void* data, std::size_t size, tStatus& status) {
  if (Is(name, kFpgaBitfileAttribute)) {
    downloadBitstream(data, size, status);
  } else if (Is(name, kFlashBitfileAttribute)) {
    RecordFailure(status, kStatusFeatureNotSupported, download_manager_cpp::kFile, 149);
  } else if (Is(name, kFlashAutoLoadAttribute)) {
    RecordFailure(status, size == 1 && data ? kStatusFeatureNotSupported : kStatusInvalidParameter,
                  download_manager_cpp::kFile, size == 1 && data ? 203 : 101);
  } else {
    RecordFailure(status, kStatusFeatureNotSupported, download_manager_cpp::kFile, 109);
  }
}

void tFpgaDownloadManagerRizi::getAttribute(const char* name, void* buffer, std::size_t bufferSize,
                                            std::size_t* sizeOut, tStatus& status) {
  if (!buffer || !sizeOut) RecordFailure(status, kStatusInvalidParameter, download_manager_cpp::kFile, 121);
  if (status.isFatal()) return;
  if (Is(name, kFlashAutoLoadAttribute) && bufferSize == 1) {
    *static_cast<std::uint8_t*>(buffer) = 0xFF;
    *sizeOut = 1;
    RecordFailure(status, kStatusFeatureNotSupported, download_manager_cpp::kFile, 232);
  } else if (Is(name, kFlashAutoLoadAttribute)) {
    RecordFailure(status, kStatusInvalidParameter, download_manager_cpp::kFile, 129);
  } else {
    RecordFailure(status, kStatusFeatureNotSupported, download_manager_cpp::kFile, 137);
  }
}

}  // namespace orbel::korvex
