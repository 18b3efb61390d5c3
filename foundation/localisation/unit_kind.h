#pragma once
// The kind of a physical unit; the localisation module gives each its symbol.
namespace orbel {

enum TUnitKind : int {
  ukHz = 0,
  ukDB = 1,
  ukDBm = 2,
  ukSecond = 3,
  ukHenry = 4,
  ukFarad = 5,
  ukOhm = 6,
  ukDegree = 7,
  ukWatt = 8,
  ukCelsius = 9,
  ukHours = 10,
  ukSiemens = 11,
  ukUndef = 12,
  ukDBc = 13,
  ukDBPerMeter = 14,
  ukMeters = 15,
  ukFeet = 16,
  ukVolt = 17,
  ukDBV = 18,
  ukDBPerFoot = 19,
  ukInches = 20,
};

inline constexpr int kUnitKindCount = 21;

}  // namespace orbel
