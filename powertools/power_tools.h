#pragma once
// The module power tools: one pass over the PXI analyzer modules of the system that powers every
// idle one on (sorrel) or off (pellow). Modules that a running analyzer program holds are left
// alone; each tool holds the running lock of every module it works on until its entry routine
// returns, so an analyzer that starts meanwhile finds the module taken. Messages go to the
// world's output, each after a line feed, behind a banner without one.
//
// Exit codes: 0 when every module found was powered on or off or skipped as running, or none was
// found; 1 when the FPGA library can't be loaded, the enumeration fails, or any module's open or
// action fails; -1 when the working folder can't be found or made.
#include "powertools/power_tool_world.h"

namespace orbel {

inline constexpr int kPowerToolModuleLimit = 16;
inline constexpr unsigned kPowerOnFinalWaitMs = 2000;
inline constexpr unsigned kPowerOffFinalWaitMs = 3000;
inline constexpr unsigned kWorkingFolderFailureWaitMs = 3000;
// The DSP image's offsets travel in 16 bits: a longer image would wrap onto its start.
inline constexpr std::size_t kMaxDspImageBytes = 65536;

// The working folder below the application-data folder, and the power-off tool's signature of
// its own build of the main design.
inline constexpr const char* kPowerToolFolder = "Stellwicktech/";
inline constexpr const char* kPowerOffBitfileSignature = "3B9F0E64A1C7D2855F06B8E3C4A91D72";

// Opens each idle module's FPGA with the main bitfile, resets and starts it, pulses its power
// enable and downloads the DSP firmware; the sessions stay open.
int PowerOnMain(TPowerToolWorld& world);
// Opens each idle module's FPGA with the tool's own build and closes it with the resetting close.
int PowerOffMain(TPowerToolWorld& world);

}  // namespace orbel
