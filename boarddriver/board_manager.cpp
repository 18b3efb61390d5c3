/*
 * Extends the kit's start and initialisation with two register changes in window B, and supplies
 * the steps run around a download.
 */
#include "boarddriver/board_manager.h"

namespace orbel::korvex {

using namespace rio;

void tRioChBoardManagerRiziVudovurer::initialise(tStatus& status) {
  stc3Start(status);
  initialiseBase(status);
  tMappedRegisterAccessor& b = *windowB_;
  // Bit 6 is cleared at 0x500 and set at 0x504; the other bits are written back as read.
  b.write32(0x500, b.read32(0x500, status) & ~0x40u, status);
  b.write32(0x504, b.read32(0x504, status) | 0x40u, status);
}

void tRioChBoardManagerRiziVudovurer::signatureReads(tStatus& status) {
  for (int i = 0; i < 4; ++i) windowA_->read32(kSignatureRegister, status);
}

void tRioChBoardManagerRiziVudovurer::postDownloadHook(tStatus& status) {
  // The STC3's IO port 2.
  configurationBusWrite(8, {0, 2, 0, 0, 0}, 0x03010070, status);
  configurationBusWrite(12, {0, 2, 0, 0, 0}, 2, status);
  enableIoPort2(0, status);
}

}  // namespace orbel::korvex
