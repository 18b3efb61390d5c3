#pragma once
// Temperatures are stored in Celsius and shown in Fahrenheit where the user's locale uses the
// U.S. measurement system (its LC_MEASUREMENT category). The program's own locale, LC_NUMERIC
// above all, is never changed.
#include <string>

namespace orbel {

// The measurement system of a named locale ("" for the user's environment): metric unless
// the locale says U.S.; a locale that can't be read counts as metric.
bool IsMetricLocaleNamed(const std::string& localeName);

bool IsMetricLocale();
double ToDisplayTemperature(double celsius);
// "°C" or "°F" (UTF-8).
std::string GetTemperatureUnitText();

}  // namespace orbel
