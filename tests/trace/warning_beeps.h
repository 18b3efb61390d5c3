#pragma once
// The program's setup installed over a beeper that records its tones, to count the warning
// beeps a test table sounds.
#include <memory>

#include "foundation/alerts/misc_setup.h"
#include "support/recording_beeper.h"
#include "support/scoped_install.h"

namespace orbel::test {

struct WarningBeeps {
  // The tones so far, once every started one has ended.
  size_t Count() {
    setup.WaitForTones();
    return beeper->Tones().size();
  }

  std::shared_ptr<RecordingBeeper> beeper = std::make_shared<RecordingBeeper>();
  TMiscSetup setup{beeper};
  ScopedInstall setupSeam{InstallMiscSetup, &setup};
};

}  // namespace orbel::test
