/*
 * Reads a 2-port network from a Touchstone file and interpolates it at any frequency. The network
 * is five parallel lists with one entry per frequency. The reader accepts only strictly increasing
 * frequencies, and the binary search in Interpolate relies on that order. LoadFromFile resolves
 * the name, parses into a temporary network and takes it over only on success.
 */
#include "model/fixture_network.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <sstream>

#include "foundation/abort.h"
#include "foundation/ascii_case.h"
#include "foundation/data_folders.h"
#include "foundation/number_text.h"
#include "model/model_numeric.h"

namespace orbel {

// Works in two passes: the first collects the plain numbers of all lines, the second groups them
// by nine and converts them. Unit and format are applied in the second pass, so they hold for the
// whole file wherever the option line stands.
bool ReadTouchstone2Port(const std::string& path, std::vector<double>& f, std::vector<Complex>& s11,
                         std::vector<Complex>& s21, std::vector<Complex>& s12, std::vector<Complex>& s22,
                         std::string* error) {
  f.clear();
  s11.clear();
  s21.clear();
  s12.clear();
  s22.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "Cannot open file \"" + path + "\". " + std::strerror(errno);
    return false;
  }
  // Gigahertz and magnitude with angle are the Touchstone defaults for a file that doesn't state
  // them.
  double unit = 1e9;
  int format = 1;  // 0 RI, 1 MA, 2 DB
  bool fail = false;
  const char* why = "Not a 2-port Touchstone file";
  // Keeps the first reason, so a follow-up failure can't hide the cause.
  const auto refuse = [&](const char* reason) {
    if (!fail) why = reason;
    fail = true;
  };
  std::vector<double> nums;
  std::string line;
  auto take = [&](double a, double b) -> Complex {
    if (format == 0) return Complex{a, b};
    // Decibels are of amplitude: -20 dB gives 0.1. Angles are in degrees.
    const double mag = format == 2 ? std::pow(10.0, a / 20) : a;
    return Polar(mag, b * std::numbers::pi / 180);
  };
  while (std::getline(in, line)) {
    // Comments go first, so a # inside one isn't taken for an option line.
    if (const auto bang = line.find('!'); bang != std::string::npos) line.resize(bang);
    std::istringstream words(line);
    std::string w;
    if (line.find('#') != std::string::npos) {
      std::istringstream opt(line.substr(line.find('#') + 1));
      while (opt >> w) {
        const std::string u = AsciiLowerCopy(w);
        if (u == "hz") unit = 1;
        else if (u == "khz") unit = 1e3;
        else if (u == "mhz") unit = 1e6;
        else if (u == "ghz") unit = 1e9;
        else if (u == "ri") format = 0;
        else if (u == "ma") format = 1;
        else if (u == "db") format = 2;
        else if (u == "y" || u == "z" || u == "h" || u == "g") refuse("Only S-parameters can be read");
      }
      continue;
    }
    // A 2-port data line holds exactly nine numbers: frequency and four complex values.
    size_t onLine = 0;
    while (words >> w) {
      const std::optional<double> x = ParseDouble(w);
      if (!x || !std::isfinite(*x)) {
        refuse("Damaged number");
        break;
      }
      nums.push_back(*x);
      ++onLine;
    }
    // Blank and comment lines count 0 and pass. The total alone isn't enough: lines of four and
    // five numbers would add up to nine.
    if (onLine != 0 && onLine != 9) refuse("Not a 2-port Touchstone file");
    if (fail) break;
  }
  if (!fail && (nums.empty() || nums.size() % 9 != 0)) refuse("No network data");
  for (size_t k = 0; !fail && k + 9 <= nums.size(); k += 9) {
    const double freq = nums[k] * unit;
    if (!f.empty() && !(freq > f.back())) refuse("Frequencies do not increase");  // unsorted or duplicate
    f.push_back(freq);
    s11.push_back(take(nums[k + 1], nums[k + 2]));
    s21.push_back(take(nums[k + 3], nums[k + 4]));
    s12.push_back(take(nums[k + 5], nums[k + 6]));
    s22.push_back(take(nums[k + 7], nums[k + 8]));
    // Finite numbers can still overflow once scaled to hertz or raised from dB.
    if (!std::isfinite(freq)) refuse("Number out of range");
    // A level of 7000 dB, for example, is a finite number but overflows as a magnitude.
    for (const Complex& z : {s11.back(), s21.back(), s12.back(), s22.back()})
      if (!std::isfinite(z.re) || !std::isfinite(z.im)) refuse("Number out of range");
  }
  if (fail) {
    if (error) *error = "Cannot read file \"" + path + "\". " + why;
    // Entries converted before the failure are dropped, so the caller never gets part of a
    // network.
    f.clear();
    s11.clear();
    s21.clear();
    s12.clear();
    s22.clear();
    return false;
  }
  return true;
}

void TFixtParam::Clear() {
  Frequencies.clear();
  S11.clear();
  S21.clear();
  S12.clear();
  S22.clear();
}

void TFixtParam::LoadFromFile(const std::string& name) {
  if (name.empty()) return Clear();
  const auto path = ResolveOutsideFilePath(DataFolder::Fixture, name, ".s2p", false);
  if (!path) throw EAbort("File name error", 257);
  // ReadTouchstone2Port empties its lists at the start, so reading straight into the members would
  // lose the old network on a failure.
  TFixtParam read;
  std::string error;
  if (!ReadTouchstone2Port(*path, read.Frequencies, read.S11, read.S21, read.S12, read.S22, &error)) throw EAbort(error);
  *this = std::move(read);
}

void TFixtParam::Interpolate(double f, Complex& s11, Complex& s21, Complex& s12, Complex& s22) const {
  const size_t n = Frequencies.size();
  // A single frequency has no interval to interpolate in.
  if (n < 2) {
    s11 = s21 = s12 = s22 = Complex{};
    return;
  }
  // The interval of f: the first frequency above it, kept within 1..n-1 (a binary search, so
  // resampling a long file onto a long sweep stays fast).
  const auto above = std::upper_bound(Frequencies.begin() + 1, Frequencies.end() - 1, f);
  // The search leaves out the first and last entries, so i-1 and i are always valid. With
  // frequencies 1, 2, 3, f = 2 gives i = 2 and t = 0, and f = 0.5 gives i = 1 and t = -0.5.
  const size_t i = static_cast<size_t>(above - Frequencies.begin());
  const double a = Frequencies[i - 1], b = Frequencies[i];
  const double t = IsSameDouble(a, b) ? 0.0 : (f - a) / (b - a);
  s11 = InterpolateComplex(S11[i - 1], S11[i], t);
  s21 = InterpolateComplex(S21[i - 1], S21[i], t);
  s12 = InterpolateComplex(S12[i - 1], S12[i], t);
  s22 = InterpolateComplex(S22[i - 1], S22[i], t);
}

}  // namespace orbel
