#pragma once
// The service procedures' own lines in the dialog, declared once.
namespace orbel {

// A power meter reading failed (or gave no finite level): the line stays for the user.
inline constexpr const char* kPowerMeasurementErrorText = "*** Power Mesurement Error ***";
inline constexpr const char* kPowerMeasurementProgressText = " Power Measurement in Progress...";

}  // namespace orbel
