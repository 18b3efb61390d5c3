/*
 * Checks that the temperature display follows the user's measurement locale: one query decides
 * metric or not, and the conversion and unit text agree with it. The tests pick the locale through
 * environment variables held by a scoped object, so they change process-wide state for as long as
 * that object lives.
 */
#include "foundation/localisation/temperature_units.h"
#include "support/oracle.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace orbel {
namespace {

TEST(TemperatureUnits, MetricAndUnreadableLocales) {
  EXPECT_TRUE(IsMetricLocaleNamed("C"));
  EXPECT_TRUE(IsMetricLocaleNamed("xx_NOWHERE.UTF-8")) << "unreadable counts as metric";
}

// Sets LC_MEASUREMENT for the user's locale as the environment gives it.
class MeasurementLocale {
public:
  explicit MeasurementLocale(const char* name) {
    for (const char* var : {"LC_ALL", "LC_MEASUREMENT"}) {
      const char* v = std::getenv(var);
      // An unset variable is stored as nullopt, distinct from an empty string, so the destructor
      // can unset it again rather than set it empty.
      saved_.emplace_back(var, v ? std::optional<std::string>(v) : std::nullopt);
    }
    // LC_ALL overrides LC_MEASUREMENT, so with it still set the requested name could have no
    // effect.
    unsetenv("LC_ALL");
    setenv("LC_MEASUREMENT", name, 1);
  }
  ~MeasurementLocale() {
    for (auto& [var, value] : saved_) {
      if (value) setenv(var, value->c_str(), 1);
      else unsetenv(var);
    }
  }

private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

bool localeInstalled(const char* name) {
  locale_t l = newlocale(LC_MEASUREMENT_MASK, name, static_cast<locale_t>(0));
  if (l == static_cast<locale_t>(0)) return false;
  freelocale(l);
  return true;
}

TEST(TemperatureUnits, UsLocaleShowsFahrenheitWithoutTouchingTheProcessLocale) {
  ORBEL_REQUIRE_ORACLE(localeInstalled("en_US.UTF-8"), "en_US.UTF-8 is not generated here");
  // Copied into a string because a later setlocale call may overwrite the returned buffer.
  const std::string numericBefore = std::setlocale(LC_NUMERIC, nullptr);
  {
    MeasurementLocale us("en_US.UTF-8");
    EXPECT_FALSE(IsMetricLocale());
    // 25 * 9 / 5 + 32 = 77.
    EXPECT_DOUBLE_EQ(ToDisplayTemperature(25), 77);
    EXPECT_EQ(GetTemperatureUnitText(), "\u00B0F");
  }
  EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), numericBefore);
}

TEST(TemperatureUnits, MetricLocaleShowsCelsius) {
  MeasurementLocale metric("C");
  EXPECT_TRUE(IsMetricLocale());
  EXPECT_DOUBLE_EQ(ToDisplayTemperature(25), 25);
  EXPECT_EQ(GetTemperatureUnitText(), "\u00B0C");
}

}  // namespace
}  // namespace orbel
