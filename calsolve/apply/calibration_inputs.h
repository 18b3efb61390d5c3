#pragma once
// The solvers' inputs read from a channel's calibration data store and the selected kit: the
// measured standards of a port with their models at every sweep point, the thru of a pair
// with the standard recorded at every point, and the frequencies of the sweep.
#include "calkit/data/class_data.h"
#include "calsolve/apply/one_port_model_memo.h"
#include "calsolve/solvers/one_port_solve.h"
#include "calsolve/solvers/solt_pair.h"
#include "calsolve/solvers/thru_terms.h"
#include "calsolve/solvers/multiline_trl.h"
#include "calsolve/solvers/trl_two_port.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace orbel {

class TCalData;
class TCalKit;
class TScanRange;

class TCalKitsDM;

// The kit library while the program runs; none: "Standard does not exist" (261).
TCalKitsDM& CurrentKitLibrary();

// The frequency of every sweep point, in point order.
std::vector<double> SweepFrequencies(const TScanRange& range);

enum class OnePortClass { Open, Short, Load };

// The merged measured values of the class at the port and the models of the standards that
// cover each point. A point no subclass covers raises the store's error (223).
MeasuredStandard ReadOnePortStandard(const TCalData& data, const TCalKit& kit, int port, OnePortClass cls,
                                     const std::vector<double>& frequencies);

// The port's merged short, open and load and their standards' models at one point.
struct OnePortStandardsAt {
  Complex shortMeasured, shortModel, openMeasured, openModel, loadMeasured, loadModel;
};
OnePortStandardsAt ReadOnePortStandardsAt(const TCalData& data, const TCalKit& kit, int port, double frequency,
                                          int point);
// SolveOnePortExact on the port's short, open and load read point by point from the store
// (the same terms, without a list per standard). A point no subclass covers: 223.
SolvedTerms<OnePortErrorTerms> SolveOnePortFromStore(const TCalData& data, const TCalKit& kit, int port,
                                                     const std::vector<double>& frequencies);

// SolveOnePortErrorTerms on the port's short, open and load at one point, read from the store.
OnePortErrorTerms SolveOnePortAt(const TCalData& data, const TCalKit& kit, int port, double frequency, int point);
// True when the port's short, open and load hold a merged value and its subclass at every
// one of the points.
bool HasOnePortValues(const TCalData& data, int port, std::size_t points);

// The short, open and load of a port that HasOnePortValues, read in place for a solve point by
// point: each class's merged values and point subclasses, and the kit standard of each
// subclass looked up once with its model's slot in the memo (which ports of a pair share).
// SolveAt gives SolveOnePortAt's terms (a point's subclass outside the kit's raises the kit's
// error).
class OnePortListsInPlace {
public:
  OnePortListsInPlace(const TCalData& data, const TCalKit& kit, int port, OnePortModelMemo& models);
  OnePortErrorTerms SolveAt(std::size_t i, double frequency) const;

private:
  struct ClassLists {
    const DataVector* merged = nullptr;
    const std::vector<std::int32_t>* subclass = nullptr;
    std::array<int, kCalSubclasses> standard{};
    std::array<int, kCalSubclasses> slot{};  // -1: the kit evaluates the standard
  };
  ClassLists ListsOf(const TClassData& block, int (TCalKit::*standardOf)(int, int) const) const;
  // The class's measured value at point i and its standard's model there.
  std::pair<Complex, Complex> At(const ClassLists& c, int (TCalKit::*standardOf)(int, int) const, std::size_t i,
                                 double frequency) const;

  const TCalKit& kit_;
  int port_;
  OnePortModelMemo& models_;
  ClassLists short_, open_, load_;
};

// Every measured subclass of the port's short, open and load (subclass by subclass, within
// each the short, open and load) with its own values and its standard's model, for the
// least-squares solve.
std::vector<MeasuredStandard> ReadSubclassStandards(const TCalData& data, const TCalKit& kit, int port,
                                                    const std::vector<double>& frequencies);

// The thru of the pair (a, b) as the solvers take it; isolation only where the store holds
// it; the switch-corrected lists only where both directions were stored that way.
ThruMeasurement ReadThruMeasurement(const TCalData& data, int a, int b, std::size_t points);

// The merged values of a class block, or an empty list when it holds none per point.
DataVector MergedOrEmpty(const TClassData& block, std::size_t points);

// The thru of the pair (a, b) read in place for a solve point by point: the store's merged
// lists of both directions (as ReadThruMeasurement takes them), isolation where both hold it.
class ThruListsInPlace {
public:
  ThruListsInPlace(const TCalData& data, int a, int b, std::size_t points);
  // Both directions hold a list of the sweep's length.
  bool Complete() const { return matchFromA_ && transFromA_ && matchFromB_ && transFromB_; }
  bool Isolation() const { return isolationFromA_ != nullptr; }
  // Point i of a complete thru.
  ThruPointData At(std::size_t i) const;

private:
  const DataVector *matchFromA_ = nullptr, *transFromA_ = nullptr, *matchFromB_ = nullptr, *transFromB_ = nullptr;
  const DataVector *isolationFromA_ = nullptr, *isolationFromB_ = nullptr;
};

// True when the thru recorded into a from b at any point is of the kit's unknown-thru type
// (the kit refuses a recorded standard it doesn't hold, as ReadThruStandards does).
bool HasUnknownThru(const TCalData& data, const TCalKit& kit, int a, int b, std::size_t points);

// The kit's model of the thru recorded into a from b (port 1 = a), point after point of one
// solve: the store is read at each point; the kit's thru line is taken once for each run of
// points that record the same standard.
class ThruModelsInPlace {
public:
  ThruModelsInPlace(const TCalData& data, const TCalKit& kit, int a, int b);
  TComplexMatrix2x2 At(double frequency, int point);

private:
  const TCalData& data_;
  const TCalKit& kit_;
  int a_, b_;
  int standard_ = -1;
  std::optional<TThruLineModel> line_;  // of standard_; nothing: the kit evaluates it
};

// The thru standard recorded at every point of the pair (a, b), with the kit's model of a
// defined thru (port 1 = a) and the delay settings of an unknown one.
std::vector<ThruStandardAt> ReadThruStandards(const TCalData& data, const TCalKit& kit, int a, int b,
                                              const std::vector<double>& frequencies);
// The same for any store of thru standards: recordedAt(point) gives the forward and the
// reverse standard index recorded at that point.
std::vector<ThruStandardAt> ThruStandardsOf(const TCalKit& kit, int a, int b, const std::vector<double>& frequencies,
                                            const std::function<std::pair<int, int>(int point)>& recordedAt);

// The kit thru's transmission into r from s at every point (S21 when s < r, else S12).
std::vector<Complex> ReadThruTransmissionModel(const TCalData& data, const TCalKit& kit, int r, int s,
                                               const std::vector<double>& frequencies);

// The TRL standards of the pair (p1, p2) at every point, port 1 = p1: the thru combined from
// both directions and one-way, the line (or match), both reflects, the kit thru's transmission
// and p1's reflect model.
TrlPointData ReadTrlPoint(const TCalData& data, const TCalKit& kit, int p1, int p2, double frequency, int point);
TrlPairData ReadTrlPair(const TCalData& data, const TCalKit& kit, int p1, int p2,
                        const std::vector<double>& frequencies);

// ReadTrlPoint's values read in place for a solve point by point: the store's merged lists,
// and the kit standard of each subclass of the thru and of p1's reflect looked up once.
// Complete when every list holds a value at each of the points; a set that is not is read
// (and refused) point by point through ReadTrlPoint.
class TrlListsInPlace {
public:
  TrlListsInPlace(const TCalData& data, const TCalKit& kit, int p1, int p2, std::size_t points);
  bool Complete() const { return complete_; }
  // Point i of a complete set (a point's subclass outside the kit's raises the kit's error).
  TrlPointData At(std::size_t i, double frequency) const;

private:
  // The thru, the one-way thru and the line, each as [p2][p1] match, [p1][p2] and [p2][p1]
  // transmission, [p1][p2] match.
  std::array<const DataVector*, 12> pairs_{};
  const DataVector *reflect1_ = nullptr, *reflect2_ = nullptr;
  const std::vector<std::int32_t> *thruSubclass_ = nullptr, *reflectSubclass_ = nullptr;
  std::array<int, kCalSubclasses> thruStandard_{}, reflectStandard_{};
  const TCalKit& kit_;
  int p1_, p2_;
  bool complete_ = false;
};

// Every measured TRL line and thru subclass of the pair (a, b) as multiline candidates, in
// subclass order: a line subclass whose standard is a load (a match stored in the line
// class) and a load in the thru class are matches; an unknown thru in the thru class is not
// used. Lengths from the standards' delays in the kit's permittivity.
MultilineTrlData ReadMultilineTrl(const TCalData& data, const TCalKit& kit, int a, int b,
                                  const std::vector<double>& frequencies);
// The same read in place (the reflect model point by point), for a solve while the store,
// the kit and the frequencies stay as they are; nothing when the reflects hold fewer points
// than the sweep (ReadMultilineTrl then gives the store's refusal).
std::optional<MultilineTrlLists> ReadMultilineTrlLists(const TCalData& data, const TCalKit& kit, int a, int b,
                                                       const std::vector<double>& frequencies);

}  // namespace orbel
