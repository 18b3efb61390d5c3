#pragma once
// The texts that tell which analyzer is connected and which factory calibrations it carries,
// as the device information box, the calibration dates form and the about box show them.
// Lines are joined by line feeds; labels are translated, values and "Ok", "failed" and
// "missed" are not.
// The calibration dates form calls GetDeviceInfoHeader GetDeviceInfoPreamble and
// GetPeriodicCalInfo GetFactoryCalibrationSummary.
#include <string>

namespace orbel {

class TDevice;
class TScanner;

// The title, then "Simulation mode." (false), or the serial number and hardware revision of a
// started engine (true), or "Analyzer not ready." (false).
bool GetDeviceInfoHeader(const TScanner& scanner, const TDevice& device, std::string& text);
// Appends the periodic factory calibrations' lines; latestDate is the latest valid date among
// them (0 when none).
void GetPeriodicCalInfo(const TScanner& scanner, const TDevice& device, std::string& text, double& latestDate);
// The frequency extender's calibration lines ("" without an extender block) and their latest
// date.
void GetExtenderCalInfo(const TScanner& scanner, const TDevice& device, std::string& text, double& latestDate);
// The initial factory calibrations the model has, each "Ok" or "failed"/"missed".
void GetInitialCalInfo(const TScanner& scanner, const TDevice& device, std::string& text);
// The whole "Factory Calibration Info" text, and the box that shows it.
std::string FactoryCalInfoText(const TScanner& scanner, const TDevice& device);
void ShowFactoryCalInfo(const TScanner& scanner, const TDevice& device);

}  // namespace orbel
