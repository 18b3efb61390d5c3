#pragma once
// The reset of the whole analyzer that the remote reset asks: the main window's preset, then
// every channel in use on hold.
namespace orbel {

void ResetAnalyzer();

}  // namespace orbel
