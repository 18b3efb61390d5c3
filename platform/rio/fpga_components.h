#pragma once
// The kit's parts of a board's FPGA function that the board only creates and hands out: the
// CHInCh interrupt and FIFO managers, and the FPGA parent template, whose interface directory
// answers by interface identifier.
#include "platform/rio/board_manager.h"
#include "platform/rio/interface.h"
#include "platform/rio/status.h"

#include <cstdint>

namespace orbel::rio {

class tInterruptManagerChinch {
public:
  tInterruptManagerChinch(tChinchBoardManager& boardManager, tPCIDevice& device)
      : boardManager_(boardManager), device_(device) {}

private:
  tChinchBoardManager& boardManager_;
  tPCIDevice& device_;
};

class tFifoManagerChinch {
public:
  tFifoManagerChinch(tChinchBoardManager& boardManager, tInterruptManagerChinch& interrupts)
      : boardManager_(boardManager), interrupts_(interrupts) {}

private:
  tChinchBoardManager& boardManager_;
  tInterruptManagerChinch& interrupts_;
};

class tFpgaParentBase {
public:
  virtual ~tFpgaParentBase() = default;
  std::uint32_t fixedValue() const { return fixedValue_; }
  // The component of that identifier, or null (a board records why in status).
  virtual void* lookup(const tGuid& interfaceId, tStatus& status) = 0;
  // The operations an FPGA child passes on; nothing for a board that needs none.
  virtual void passOn1() {}
  virtual void passOn2() {}
  virtual void passOn3() {}

protected:
  std::uint32_t fixedValue_ = 1;
};

}  // namespace orbel::rio
