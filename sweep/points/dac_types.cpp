/*
 * Maps a model type to its DAC type and full scale, and a DAC type to its code limits and
 * attenuator word. The functions are pure lookups without shared state; a caller gets the DAC type
 * first and passes it, with the full scale or the step, to the others. Inputs without an entry get
 * a default instead of an error.
 */
#include "sweep/points/dac_types.h"

#include "foundation/numerics/numeric.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace orbel {

namespace {

bool IsIn(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

constexpr std::array<std::uint16_t, 35> kType10Codes = {
    0x000, 0x2F5, 0x38C, 0x40E, 0x47F, 0x4E3, 0x53B, 0x589, 0x5CE, 0x60A, 0x63E, 0x66E,
    0x69A, 0x6C7, 0x6F6, 0x72A, 0x763, 0x7A2, 0x7E5, 0x82C, 0x873, 0x8BA, 0x8FC, 0x93A,
    0x974, 0x9A9, 0x9DD, 0xA12, 0xA4B, 0xA91, 0xAED, 0xB73, 0xC47, 0xDAB, 0xFFF};
constexpr std::array<std::uint16_t, 35> kType13CodesA = {
    0, 2500, 4200, 5600, 6900, 8050, 9150, 10250, 11300, 12350, 13400, 14450,
    15550, 16700, 17850, 19100, 20400, 21800, 23350, 24900, 26700, 28600, 30800, 33150,
    35800, 38700, 41700, 44700, 47600, 50400, 53100, 55700, 58600, 62000, 65535};
constexpr std::array<std::uint16_t, 35> kType13CodesB = {
    0, 8000, 11000, 12900, 14600, 16100, 17500, 18900, 20100, 21300, 22550, 23825,
    25000, 26250, 27500, 28800, 30100, 31550, 33000, 34550, 36200, 38000, 39900, 42000,
    44100, 46400, 48700, 51000, 53300, 55450, 57700, 59800, 61300, 63700, 65535};

// The code of the largest table step not above x.
std::uint16_t StepCode(const std::array<std::uint16_t, 35>& table, int x) {
  // A step below 0 uses the first entry and one above 34 the last, so the index stays within the
  // table.
  return table[static_cast<std::size_t>(std::clamp(x, 0, 34))];
}

}  // namespace

// The sets do not overlap, so the order of the tests does not matter. Together they cover 4 to 58;
// a model type outside that range gets 3.
int DacTypeOfModelType(int m) {
  if (IsIn(m, {4, 47})) return 4;
  if (IsIn(m, {5, 6, 12, 14, 48, 49})) return 5;
  if (InRange(m, 7, 10) || IsIn(m, {15, 20, 29, 30, 38, 39, 50, 51})) return 6;
  if (IsIn(m, {11, 18, 19, 27, 31}) || InRange(m, 21, 23) || InRange(m, 35, 37)) return 7;
  if (IsIn(m, {13, 16, 17, 24, 25, 28, 32, 33})) return 9;
  if (IsIn(m, {26, 40, 54})) return 10;
  if (IsIn(m, {34, 42})) return 11;
  if (m == 41 || InRange(m, 43, 45)) return 12;
  if (IsIn(m, {46, 52, 53, 56})) return 13;
  if (m == 55) return 14;
  if (m == 57) return 15;
  if (m == 58) return 16;
  return 3;
}

// Goes with DacTypeOfModelType: types 7, 9, 12, 13 and 16 have 65535, type 11 has 0 and the rest
// 4095. A model added to one list needs its place in the other.
int DacFullScaleOfModelType(int m) {
  if (IsIn(m, {11, 13, 27, 28, 41, 46, 52, 53, 56, 58}) || InRange(m, 16, 19) || InRange(m, 21, 25) ||
      InRange(m, 31, 33) || InRange(m, 35, 37) || InRange(m, 43, 45))
    return 65535;
  if (IsIn(m, {34, 42})) return 0;
  return 4095;
}

int DefaultDacOfType(int t) {
  switch (t) {
    case 4: return 2048;
    case 5: case 6: case 14: return 1024;
    case 7: case 8: case 9: return 16384;
    case 10: return 512;
    case 11: return 0;
    case 12: case 16: return 6554;
    case 13: return 16384;
    case 15: return 512;
    default: return 1024;
  }
}

int DacLowLimitOfType(int t) {
  switch (t) {
    case 4: return 0;
    case 5: case 6: case 14: return 100;
    case 7: case 8: case 9: return 1000;
    case 10: return 0;
    case 11: return 0;
    case 12: case 16: return 655;
    case 13: return 6550;
    case 15: return 50;
    default: return 0;
  }
}

// Mostly a margin below full scale: type 5 with 4095 allows 3845, type 7 with 65535 allows 61535.
// Type 13 has a fixed limit and ignores fs.
int MaxDacOfType(int t, int fs) {
  switch (t) {
    case 4: case 5: case 6: case 14: case 10: case 15: return fs - 250;
    case 7: case 8: case 9: return fs - 4000;
    case 11: case 12: case 16: return fs;
    case 13: return 45000;
    default: return fs - 4000;
  }
}

std::uint16_t AttenuatorWordOfType(int t, int s, int modelType) {
  int l = 0, h = 0;
  switch (t) {
    case 1:
      // The high part fills first: step 40 gives l = 9 and h = 31 with bit 5 set, 63.
      l = s < 32 ? 0 : s - 31;
      h = (s - l) | 0x20;
      break;
    case 2: case 3:
      l = std::clamp(s / 2, 0, 31);
      h = std::clamp(s - l, 0, 31) | 0x20;
      break;
    case 4:
      l = std::clamp(s / 2, 0, 31);
      h = std::clamp(s - l, 0, 31);
      // Only step 62 and above fills both halves, and then bit 5 of h is set as well.
      if (l == 31 && h == 31) h = 0x3F;
      break;
    case 5: case 8:
      // The low part counts in units of three, and the offset of 29 keeps the remainder at 29 to
      // 31 once it starts: step 40 gives l = 3 and h = 2 * 31 = 62.
      l = std::clamp((s - 29) / 3, 0, 15);
      h = 2 * std::clamp(s - 3 * l, 0, 31);
      break;
    case 6:
      l = s;
      break;
    case 7:
      // h picks a coarse range and l counts within it: step 10 gives l = 10, h = 3; step 35 gives
      // l = 5, h = 0; step 50 gives l = 0, h = 2.
      l = std::clamp(s < 30 ? s : s < 50 ? s - 30 : s - 50, 0, 31);
      h = s < 30 ? 3 : s < 50 ? 0 : 2;
      break;
    case 9:
      l = std::clamp(s <= 28 ? s : s < 58 ? s - 29 : s - 58, 0, 31);
      h = s <= 28 ? 0 : s < 58 ? 1 : 3;
      break;
    case 10:
      if (s < 25) return StepCode(kType10Codes, s);
      // Bit 15 stands for 24 steps, so step 25 reads table entry 1. The table's codes end at 0xFFF
      // and leave that bit free.
      return static_cast<std::uint16_t>(StepCode(kType10Codes, s - 24) | 0x8000);
    case 11:
      l = std::clamp(s < 128 ? 0 : s - 127, 0, 127);
      h = std::clamp(s - l, 0, 127);
      break;
    case 12:
      // Bit 7 stands for 30 steps although it starts at 32, so step 32 gives 2 with bit 7 set,
      // 130.
      l = std::clamp(s < 32 ? s : s - 30, 0, 31) | (s >= 32 ? 0x80 : 0);
      break;
    case 13: {
      const auto& table = modelType == 46 || modelType == 52 ? kType13CodesA : kType13CodesB;
      // The code is inverted, and steps 0 and 30 give the same word. The word itself does not tell
      // the two ranges apart; for the Lmx7614 group PointCommand sets a separate bit from step 30.
      return static_cast<std::uint16_t>(65535 - StepCode(table, s < 30 ? s : s - 30));
    }
    case 14: case 15:
      l = std::clamp(RoundSaturated((s < 32 ? s : s - 32) * 127.0 / 31), 0, 127) | (s >= 32 ? 0x80 : 0);
      break;
    case 16:
      // Integer division truncates here, where types 14 and 15 round: step 10 gives 40, not 41.
      l = (std::clamp(s < 32 ? s : s - 30, 0, 31) * 127 / 31) | (s >= 32 ? 0x80 : 0);
      break;
    default:
      return 0;
  }
  return static_cast<std::uint16_t>(l + 256 * h);
}

}  // namespace orbel
