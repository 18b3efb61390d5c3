#include "foundation/localisation/temperature_units.h"

#include <langinfo.h>
#include <locale.h>

namespace orbel {

bool IsMetricLocaleNamed(const std::string& localeName) {
  // A locale object of its own: reading it changes nothing of the process's locale.
  locale_t loc = newlocale(LC_MEASUREMENT_MASK, localeName.c_str(), static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return true;
  // glibc: 1 metric, 2 U.S. customary.
  const char* value = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, loc);
  const bool us = value != nullptr && value[0] == 2;
  freelocale(loc);
  return !us;
}

bool IsMetricLocale() { return IsMetricLocaleNamed(""); }

double ToDisplayTemperature(double celsius) {
  return IsMetricLocale() ? celsius : celsius * 9.0 / 5.0 + 32.0;
}

std::string GetTemperatureUnitText() { return IsMetricLocale() ? "\u00B0C" : "\u00B0F"; }

}  // namespace orbel
