/*
 * Builds the lines of text for the about box from a plain record of facts. AboutFactsOf copies the
 * device's data and the caller's readings into that record, and MakeAboutTexts turns it into
 * captions, adding a value after a caption only where the facts supply one. The verification date
 * and interval are not set by AboutFactsOf, so those two captions stay bare unless the caller
 * fills them in between the two calls.
 */
#include "app/about_texts.h"

#include <cstdio>

#include "foundation/time/calendar.h"
#include "foundation/localisation/temperature_units.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/numeric.h"
#include "link/device.h"

namespace orbel {

AboutTexts MakeAboutTexts(const AboutFacts& f) {
  AboutTexts t;
  t.title = f.modelName + " " + TranslateText("Network Analyzer");
  t.serial = TranslateText("Serial Number: ");
  if (f.serialNumber) {
    char digits[16];
    // Pads to eight digits with leading zeros, so 1234 shows as 00001234.
    std::snprintf(digits, sizeof digits, "%08d", *f.serialNumber);
    t.serial += digits;
  }
  t.version = TranslateText("Software Version: ") + TDevice::GetSoftwareVersion();
  t.revision = TranslateText("Hardware Revision: ");
  t.temperature = TranslateText("Temperature: ");
  if (f.connected) {
    t.revision += std::to_string(f.hardwareRevision);
    t.temperature += std::to_string(RoundSaturated(ToDisplayTemperature(f.temperatureCelsius))) + " " +
                     GetTemperatureUnitText();
  }
  if (f.reportsCurrent) {
    t.current = TranslateText("Current consumption: ");
    if (f.connected) {
      char amperes[32];
      std::snprintf(amperes, sizeof amperes, "%g A", RoundToSignificant(3, f.supplyCurrent));
      t.current += amperes;
    }
  }
  t.lastVerification = TranslateText("Last verification date: ");
  t.nextVerification = TranslateText("Next verification date: ");
  static const double kFirst = *DateValueOf({2000, 1, 1});
  static const double kEnd = *DateValueOf({3000, 1, 1});
  // The upper bound is exclusive. The next date is added inside this test because it is counted
  // from the last one.
  if (f.lastVerificationDate && *f.lastVerificationDate >= kFirst && *f.lastVerificationDate < kEnd) {
    t.lastVerification += LocalShortDateText(*f.lastVerificationDate);
    if (f.verificationInterval != 0)
      t.nextVerification += LocalShortDateText(*f.lastVerificationDate + f.verificationInterval);
  }
  return t;
}

AboutFacts AboutFactsOf(const TDevice& device, bool connected, double temperature, double current) {
  AboutFacts f;
  f.modelName = device.GetModelName();
  f.connected = connected;
  // A serial number of 0 counts as none reported.
  if (connected && device.AnalyzerSerial != 0) f.serialNumber = device.AnalyzerSerial;
  f.hardwareRevision = device.GetHardwareRevision();
  f.temperatureCelsius = temperature;
  f.reportsCurrent = device.HasCurrentMonitor;
  f.supplyCurrent = current;
  return f;
}

}  // namespace orbel
