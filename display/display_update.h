#pragma once
// The process-wide display-update switch (DISPlay:ENABle): while it is off, channel windows
// keep their repaint pending instead of painting.
namespace orbel {

bool GetDisplayUpdate();
void SetDisplayUpdate(bool on);

}  // namespace orbel
