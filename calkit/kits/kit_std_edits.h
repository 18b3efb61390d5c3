#pragma once
// The edits remote clients and automation make to a kit's standards by number (1-based). A
// setting of a standard the kit does not hold yet appends standards up to it, but only once
// the number and the new value have passed their checks, so a refused setting leaves the kit
// as it was.
#include "calkit/kits/cal_kit.h"

#include <string_view>
#include <vector>

namespace orbel {

// Standard n of the kit for a setting: "Header suffix out of range" (114) outside 1..30,
// else the standard, appended with its predecessors when the kit holds fewer.
TCalStd& KitStdForSetting(TCalKit& kit, int number);
// Standard n of the kit for a query: "Invalid standard index" (200) unless it exists.
TCalStd& KitStdForQuery(const TCalKit& kit, int number);

// The type by its token (TCalStd::TypeOfToken: 216 for a text naming none).
void SetKitStdType(TCalKit& kit, int number, std::string_view token);
// The data table from the remote array form (TCalStd::CheckDataArray: 200 for a bad array).
void SetKitStdData(TCalKit& kit, int number, const std::vector<double>& values);

// Capacitance and inductance coefficients travel to and from remote clients in fixed
// sub-units (C0 in 1e-15 F, ...); every other number as stored. Named constants, because a
// floating-point template argument is beyond some of our compilers (clang 14).
inline constexpr double kAsStored = 1.0;
inline constexpr double kC0Unit = 1e-15, kC1Unit = 1e-27, kC2Unit = 1e-36, kC3Unit = 1e-45;
inline constexpr double kL0Unit = 1e-12, kL1Unit = 1e-24, kL2Unit = 1e-33, kL3Unit = 1e-42;

// A number field of standard n in its remote unit: a setting (KitStdForSetting) stores value
// times the unit, a query (KitStdForQuery) gives the stored value over it.
template <auto Setter, const double& Unit>
void SetKitStdField(TCalKit& kit, int number, double value) {
  (KitStdForSetting(kit, number).*Setter)(value * Unit);
}
template <auto Field, const double& Unit>
double KitStdField(const TCalKit& kit, int number) {
  return KitStdForQuery(kit, number).*Field / Unit;
}

}  // namespace orbel
