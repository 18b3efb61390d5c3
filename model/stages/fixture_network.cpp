#include "model/stages/fixture_network.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "model/plan/model_numeric.h"
#include "model/touchstone_read.h"

namespace orbel {

namespace {

// ".s1p", ".s3p", ".s12p" ... in any case: Touchstone files of other port counts.
bool DeclaresOtherPortCount(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  if (extension.size() < 4 || (extension[1] != 's' && extension[1] != 'S')) return false;
  const char last = extension.back();
  if (last != 'p' && last != 'P') return false;
  const std::string_view digits = std::string_view(extension).substr(2, extension.size() - 3);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  return digits != "2";
}

}  // namespace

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
  if (!path) throw FileNameError();
  TTouchstoneData read = ReadTouchstone2Port(*path);
  if (read.OpenError) throw OpenRefusedNotFound.Because(*path, read.OpenError.message());
  // The reader has skipped damaged rows and repeated frequencies; what is left must be
  // something the interpolation can bracket and scale.
  const auto refuse = [&](const char* why) { throw ReadRefused.Because(*path, why); };
  // A file that names another port count holds rows a 2-port reader would misread.
  if (DeclaresOtherPortCount(*path)) refuse("Not a 2-port network");
  if (read.Frequencies.empty()) refuse("No network data");
  for (std::size_t i = 0; i < read.Frequencies.size(); ++i) {
    if (!std::isfinite(read.Frequencies[i])) refuse("Number out of range");
    for (const Complex& z : {read.S11[i], read.S21[i], read.S12[i], read.S22[i]})
      if (!std::isfinite(Norm(z))) refuse("Number out of range");
    if (i > 0 && !(read.Frequencies[i] > read.Frequencies[i - 1])) refuse("Frequencies do not increase");
  }
  Frequencies = std::move(read.Frequencies);
  S11 = std::move(read.S11);
  S21 = std::move(read.S21);
  S12 = std::move(read.S12);
  S22 = std::move(read.S22);
}

void TFixtParam::Interpolate(double f, Complex& s11, Complex& s21, Complex& s12, Complex& s22) const {
  IntervalCache cache;
  Interpolate(f, s11, s21, s12, s22, cache);
}

void TFixtParam::Interpolate(double f, Complex& s11, Complex& s21, Complex& s12, Complex& s22,
                             IntervalCache& cache) const {
  const size_t n = Frequencies.size();
  if (n < 2) {
    s11 = s21 = s12 = s22 = Complex{};
    return;
  }
  // The interval of f: the first frequency above it, kept within 1..n-1 (a binary search, so
  // resampling a long file onto a long sweep stays fast).
  const auto above = std::upper_bound(Frequencies.begin() + 1, Frequencies.end() - 1, f);
  const size_t i = static_cast<size_t>(above - Frequencies.begin());
  const double a = Frequencies[i - 1], b = Frequencies[i];
  const double t = IsSameDouble(a, b) ? 0.0 : (f - a) / (b - a);
  // The interval after the cached one starts where that one ended.
  if (i != cache.interval) {
    if (cache.interval >= 1 && i == cache.interval + 1)
      cache = {i, cache.s11.Next(S11[i]), cache.s21.Next(S21[i]), cache.s12.Next(S12[i]), cache.s22.Next(S22[i])};
    else
      cache = {i, ComplexInterval(S11[i - 1], S11[i]), ComplexInterval(S21[i - 1], S21[i]),
               ComplexInterval(S12[i - 1], S12[i]), ComplexInterval(S22[i - 1], S22[i])};
  }
  s11 = cache.s11.Walk(t);
  s21 = cache.s21.Walk(t);
  s12 = cache.s12.Walk(t);
  s22 = cache.s22.Walk(t);
}

}  // namespace orbel
