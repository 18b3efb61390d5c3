#pragma once
// A beeper that sounds nothing, for the misc set-up that the set-up file targets create.
#include "foundation/alerts/beeper.h"

namespace orbel::fuzz {

class SilentBeeper final : public Beeper {
public:
  void Beep(int, int) override {}
};

}  // namespace orbel::fuzz
