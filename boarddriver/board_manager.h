#pragma once
// The board manager of the analyzer module's FPGA function: the kit's CHInCh board manager with
// this board's bring-up (the kit's STC3 start and initialisation, then two register bits), its
// download hooks (the signature reads before a download, IO port 2 set up after it) and the
// FPGA VI's register layout in the FPGA register window.
#include "platform/rio/board_manager.h"

namespace orbel::korvex {

class tRioChBoardManagerRiziVudovurer final : public rio::tChinchBoardManager, public rio::tRegisterLayout {
public:
  static constexpr std::uint32_t kSignatureRegister = 0x1FFF4;

  tRioChBoardManagerRiziVudovurer(rio::tPCIDevice& device, rio::tStatus& status)
      : tChinchBoardManager(device, status) {}

  void initialise(rio::tStatus& status) override;
  // Four reads of the FPGA VI's signature register; the values are not used.
  void signatureReads(rio::tStatus& status) override;
  void postDownloadHook(rio::tStatus& status) override;

  rio::tRegisterLayout& registerLayout() { return *this; }
  std::uint32_t first() const override { return 0; }
  std::uint32_t resetRegister() const override { return 0x1FFFC; }
  std::uint32_t third() const override { return 32; }
  std::uint32_t controlRegister() const override { return 0x1FFF8; }
  std::uint32_t signatureRegister() const override { return kSignatureRegister; }
  std::uint32_t interruptEnableRegister() const override { return 0x1FFE4; }
};

}  // namespace orbel::korvex
