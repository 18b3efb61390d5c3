#pragma once
// Multiline TRL (also LRL and LRM) of a port pair (a, b): every line and thru of the pair at
// every point, the propagation constant from all line pairs by weighted least squares, the
// error boxes averaged over all standards against the point's common line with their
// covariance, matches blended in at low electrical length, the root sign from the reflect.
#include "calsolve/error_terms.h"
#include "foundation/numerics/complex_matrix.h"

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace orbel {

enum class TrlEntryKind { Line = 0, Thru = 1, Match = 2 };

// One measured standard of the pair, per point: its two-port (row order S11, S12, S21, S22,
// port 1 = a) and the switch terms stored with source a and with source b.
struct TrlStandardData {
  std::vector<TComplexMatrix2x2> s;
  std::vector<Complex> switchFromA, switchFromB;
};

struct TrlLineEntry {
  TrlEntryKind kind = TrlEntryKind::Line;
  double length = 0;  // m (the offset delay's length); none for a match
  int standard = -1;  // kit index
  int subclass = 0;
  TrlStandardData data;
};

struct MultilineTrlData {
  std::vector<double> frequencies;  // Hz, one per sweep point
  // The measured standards in the order they were collected: lines and thrus (a thru with
  // length: kit type thru) subclass by subclass, and matches (kit type load in the thru
  // class). A length equal to an earlier one is dropped.
  std::vector<TrlLineEntry> candidates;
  std::vector<Complex> reflectA, reflectB;  // reflects measured at a and at b
  std::vector<Complex> reflectModelA;       // model of a's reflect standard
  double offsetEpsilon = 1.000649;          // the kit's effective permittivity
};

// One measured standard read in place from lists kept elsewhere (the data store's subclass
// lists): the four S-parameters with port 1 = a and the switch terms, one value per point.
struct TrlStandardLists {
  std::span<const Complex> s11, s12, s21, s22, switchFromA, switchFromB;
};

struct TrlLineEntryLists {
  TrlEntryKind kind = TrlEntryKind::Line;
  double length = 0;
  int standard = -1;
  int subclass = 0;
  TrlStandardLists data;
};

// The inputs of MultilineTrlData read in place: nothing of the sweep's length is copied, the
// reflect model is given point by point.
struct MultilineTrlLists {
  std::span<const double> frequencies;
  std::vector<TrlLineEntryLists> candidates;
  std::span<const Complex> reflectA, reflectB;
  std::function<Complex(std::size_t point)> reflectModelA;
  double offsetEpsilon = 1.000649;
};

// The entry list: length entries first (in order, without equal lengths), then matches.
template <class Entry>
struct TrlEntryListOf {
  std::vector<Entry> entries;
  std::size_t lengthCount = 0;  // L
  std::size_t shortest = 0;     // s0
  double minLength = 0, maxLength = 0;
};
using TrlEntryList = TrlEntryListOf<TrlLineEntry>;
TrlEntryList BuildTrlEntryList(std::vector<TrlLineEntry> candidates);

// Pair matrix of entries x and y at point k with port 1 the first port of the pair (swap for
// the other side): P times the cascade matrix of x times the inverse cascade matrix of y.
struct TrlPairMatrix {
  Complex m11, m12, m21, m22, p;
};
TrlPairMatrix MakeTrlPairMatrix(const TComplexMatrix2x2& x, const TComplexMatrix2x2& y);

// NotEnoughLines with fewer than three distinct lengths (matches do not count). Lists shorter
// than the sweep are refused ("No Calibration Measurement Data", 223) before anything is
// solved. propagation, when given, receives the propagation constant of every point.
// data is taken by value: its standards move into the entry list instead of being copied.
SolvedTerms<TwoPortErrorTerms> SolveMultilineTrl(MultilineTrlData data, std::vector<Complex>* propagation = nullptr);
// The same, every point's terms handed to store(point, terms) in point order instead of kept:
// the result carries the outcome and the first non-finite point but no points.
SolvedTerms<TwoPortErrorTerms> SolveMultilineTrlInto(
    MultilineTrlData data, const std::function<void(std::size_t, const TwoPortErrorTerms&)>& store,
    std::vector<Complex>* propagation = nullptr);
// The same on lists read in place, with the same checks and terms.
SolvedTerms<TwoPortErrorTerms> SolveMultilineTrlInto(
    const MultilineTrlLists& data, const std::function<void(std::size_t, const TwoPortErrorTerms&)>& store,
    std::vector<Complex>* propagation = nullptr);

}  // namespace orbel
