/*
 * Builds the text blocks that describe the connected analyzer and the state of its factory
 * calibrations, from what the scanner and device objects report. The header comes first and
 * decides whether the rest follows: in simulation or without a started engine the report ends
 * there. The periodic part appends to the caller's text, while the extender and initial parts
 * replace theirs, so the full report gathers those two in separate strings. Table lines also carry
 * the newest calibration date along through a reference.
 */
#include "sweep/factory/device_info_texts.h"

#include "foundation/localisation/temperature_units.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_format.h"
#include "link/device.h"
#include "sweep/scanner/scanner.h"

#include <algorithm>

namespace orbel {
namespace {

std::string TemperatureText(std::int16_t celsius) {
  return FormatGeneral(ToDisplayTemperature(celsius), 15) + GetTemperatureUnitText();
}

// Ports count from 0 in the code and from 1 in the text: port 0 gives "[1]: ".
std::string Numbered(const char* label, int port) {
  return TranslateText(label) + " [" + std::to_string(port + 1) + "]: ";
}

// One table's line: its date and temperature when present (the date entering latest), else
// "failed".
void AppendTableLine(std::string& text, const std::string& label, bool present, const std::string& date,
                     std::int16_t celsius, double& latest) {
  if (!present) {
    AppendLine(text, label + "failed");
    return;
  }
  AppendLine(text, label + date + ", " + TemperatureText(celsius));
  // A date that does not parse counts as 0 and so cannot replace a later one; its line still shows
  // the stored text.
  latest = std::max(latest, ParseDateYMD(date));
}

}  // namespace

// Replaces the caller's text. Simulation is tested before the engine state, so a demo device gets
// the simulation line whether or not the engine has started.
bool GetDeviceInfoHeader(const TScanner& scanner, const TDevice& device, std::string& text) {
  text = device.GetTitle();
  if (device.DemoMode) {
    AppendLine(text, TranslateText("Simulation mode."));
    return false;
  }
  if (!scanner.Started()) {
    AppendLine(text, TranslateText("Analyzer not ready."));
    return false;
  }
  if (scanner.HasSerialNumber()) AppendLine(text, TranslateText("Serial Number: ") + scanner.GetSerialNumber());
  AppendLine(text, TranslateText("Hardware Revision: ") + std::to_string(device.GetHardwareRevision()));
  return true;
}

// Appends without clearing text, so it can follow the header directly, but starts latestDate
// afresh. Both ports get their lines even when a table is absent; the two optional calibrations
// get one only if the model has them, so a model without them does not read as failed.
void GetPeriodicCalInfo(const TScanner& scanner, const TDevice& device, std::string& text, double& latestDate) {
  latestDate = 0;
  const TPowerModule& p = scanner.Power();
  for (int i = 0; i < 2; ++i)
    AppendTableLine(text, Numbered("RF Power Calibration", i), p.RfPowerLoaded(i), p.RfPowerDate(i),
                    p.RfPowerTemperature(i), latestDate);
  for (int i = 0; i < 2; ++i)
    AppendTableLine(text, Numbered("System Calibration", i), p.SystemCalLoaded(i), p.SystemCalDate(i),
                    p.SystemCalTemperature(i), latestDate);
  if (device.HasVariableRcvGain)
    AppendTableLine(text, TranslateText("Variable Rcv Gain Calibration: "), p.RcvGainLoaded, p.RcvGainDate(),
                    p.RcvGainTemperature(), latestDate);
  if (device.HasIfSwitchingCal)
    AppendTableLine(text, TranslateText("IF Switching Calibration: "), p.IfSwitchLoaded, p.IfSwitchDate(),
                    p.IfSwitchTemperature(), latestDate);
}

// A port gets lines only when the status reports an extender block on it. Dates are kept for each
// port, while one temperature serves both ports of a calibration.
void GetExtenderCalInfo(const TScanner& scanner, const TDevice& device, std::string& text, double& latestDate) {
  text.clear();
  latestDate = 0;
  if (!device.FreqExtCapable || !scanner.FindExtenderBlock().first) return;
  const TPowerModule2& p = scanner.Power2();
  for (int i = 0; i < 2; ++i)
    if (scanner.Status().ExtenderBlock()[static_cast<std::size_t>(i)])
      AppendTableLine(text, Numbered("Extender RF Power Cal", i), p.RfPowerLoaded(i), p.RfPowerDate(i),
                      p.RfPowerTemperature(), latestDate);
  for (int i = 0; i < 2; ++i)
    if (scanner.Status().ExtenderBlock()[static_cast<std::size_t>(i)])
      AppendTableLine(text, Numbered("System Calibration", i), p.SystemCalLoaded(i), p.SystemCalDate(i),
                      p.SystemCalTemperature(), latestDate);
}

void GetInitialCalInfo(const TScanner& scanner, const TDevice& device, std::string& text) {
  text.clear();
  // The word for a bad state is passed with each line because it varies: "missed" for ADC
  // linearity and the LMX power tables, "failed" for the others.
  auto line = [&](const char* label, bool ok, const char* bad) {
    AppendLine(text, TranslateText(label) + (ok ? "Ok" : bad));
  };
  if (device.HasSlopeCal) {
    line("RF Slope Calibration: ", scanner.Status().Checks().RFSlopeCalOk, "failed");
    line("LO Slope Calibration: ", scanner.Status().Checks().LOSlopeCalOk, "failed");
  }
  if (device.HasAdcLinearization)
    line("ADC Linearity Calibration: ", scanner.Receiver().ADCLinearityLoaded(), "missed");
  if (device.HasLoPowerCal) line("LO Power Calibration: ", scanner.Status().Checks().LOPowerCalOk, "failed");
  if (device.HasRfAlcCal) line("RF ALC Calibration: ", scanner.Status().Checks().RFALCCalOk, "failed");
  if (device.HasLmxPowerCal) {
    line("RF LMX Power Calibration: ", scanner.Status().Checks().RFLMXPowerCalOk, "missed");
    line("LO LMX Power Calibration: ", scanner.Status().Checks().LOLMXPowerCalOk, "missed");
  }
}

std::string FactoryCalInfoText(const TScanner& scanner, const TDevice& device) {
  std::string text;
  if (!GetDeviceInfoHeader(scanner, device, text)) return text;
  AppendLine(text, TranslateText("[Periodic factory calibrations]"));
  double latest = 0;
  GetPeriodicCalInfo(scanner, device, text, latest);
  std::string extender, initial;
  GetExtenderCalInfo(scanner, device, extender, latest);
  GetInitialCalInfo(scanner, device, initial);
  // Tested so that a model with no such calibration gets no bare heading.
  if (!initial.empty()) {
    AppendLine(text, TranslateText("[Initial factory calibrations]"));
    AppendLine(text, initial);
  }
  if (!extender.empty()) {
    AppendLine(text, TranslateText("[Extender Periodic factory calibrations]"));
    AppendLine(text, extender);
  }
  return text;
}

void ShowFactoryCalInfo(const TScanner& scanner, const TDevice& device) {
  ShowMessageBoxT(FactoryCalInfoText(scanner, device), "Factory Calibration Info", MB_ICONINFORMATION);
}

}  // namespace orbel
