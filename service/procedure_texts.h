#pragma once
// The service procedures' own lines in the dialog, declared once.
#include <string>

namespace orbel {

// A power meter reading failed (or gave no finite level): the line stays for the user.
inline constexpr const char* kPowerMeasurementErrorText = "*** Power Mesurement Error ***";
inline constexpr const char* kPowerMeasurementProgressText = " Power Measurement in Progress...";

// The compression tests' and the stabilisation's lines.
inline constexpr const char* kRCompressionErrorText = "*** R-Receiver Compression Mesurement Error ***";
inline constexpr const char* kTCompressionErrorText = "*** T-Receiver Compression Mesurement Error ***";
inline constexpr const char* kTPortIsSourcePortText = "T-Rcv Port must differ the Source Port";
// No test level codes of the port (0..1) fit the procedure's sweep.
inline std::string TestLevelNotCalibratedText(int port) {
  return "Source Port" + std::to_string(port + 1) + " Test Level Not Calibrated";
}
// The R-receiver test has not measured the port's power step.
inline std::string RCompressionNotMeasuredText(int port) {
  return "Not Measured Compression Receiver R" + std::to_string(port + 1);
}

}  // namespace orbel
