// The main window's correction switches that act on every channel at once: the factory system
// correction (keys, menu, SYSTem:CORRection and the services row all come here) and the
// receiver-correction switch.
#include "app/main_window.h"
#include "model/channel_accessors.h"
#include "model/scan_range.h"

namespace orbel {

void TMain::SetSystemCorrection(bool on) { SetSystemCorrectionOfAllChannels(on); }

void TMain::SetRcvCorrection(bool on) {
  for (int i = 0; i < kMaxChannelCount; ++i) GetRawScanRange(i).Raw().SetRcvCorrection(on);
}

}  // namespace orbel
