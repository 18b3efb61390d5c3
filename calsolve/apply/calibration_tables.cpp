/*
 * Moves solved error terms into correction tables point by point and reads them back. Two small
 * setters hold the mapping from term records to table fields, and the single-table writers and the
 * four-table pair path both go through them. The list writers check the record count before they
 * touch a point, while setting a pair point leaves the index to its caller.
 */
#include "calsolve/apply/calibration_tables.h"

#include "foundation/errors.h"

namespace orbel {

namespace {

// The loops that follow index both lists without bounds checks, so a mismatch has to raise its
// error while the points are still untouched.
void RequireSize(const TCorrRange& t, std::size_t terms) {
  if (static_cast<std::size_t>(t.Count()) != terms) throw ExecutionError();
}


void SetReflectionPoint(TCorrPoint& p, const OnePortErrorTerms& terms) {
  p.Tracking = terms.er;
  p.Directivity = terms.ed;
  p.Match = terms.es;
}

void SetTransmissionPoint(TCorrPoint& p, const TransmissionErrorTerms& terms) {
  p.Tracking = terms.et;
  p.Directivity = terms.ex;
  p.Match = terms.el;
}

}  // namespace

void WriteReflectionTerms(TCorrRange& t, const std::vector<OnePortErrorTerms>& terms) {
  RequireSize(t, terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) SetReflectionPoint(t.Points[i], terms[i]);
}

void WriteTransmissionTerms(TCorrRange& t, const std::vector<TransmissionErrorTerms>& terms) {
  RequireSize(t, terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) SetTransmissionPoint(t.Points[i], terms[i]);
}

// The initializer is positional, with directivity before tracking, unlike the transmission reader
// below. Swapping the first two values would still compile and silently exchange ed and er.
std::vector<OnePortErrorTerms> ReflectionTermsOf(const TCorrRange& t) {
  std::vector<OnePortErrorTerms> v(t.Points.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = {t.Points[i].Directivity, t.Points[i].Tracking, t.Points[i].Match};
  return v;
}

std::vector<TransmissionErrorTerms> TransmissionTermsOf(const TCorrRange& t) {
  std::vector<TransmissionErrorTerms> v(t.Points.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = {t.Points[i].Tracking, t.Points[i].Directivity, t.Points[i].Match};
  return v;
}

std::unique_ptr<TCorrRange> MakeReflectionTable(CalMethod type, const int ports[2], const TStimulusRange& plan,
                                                const std::vector<OnePortErrorTerms>& terms) {
  auto t = std::make_unique<TCorrRange>(static_cast<int>(type), ports, plan);
  WriteReflectionTerms(*t, terms);
  return t;
}

std::unique_ptr<TCorrRange> MakeTransmissionTable(CalMethod type, const int ports[2], const TStimulusRange& plan,
                                                  const std::vector<TransmissionErrorTerms>& terms,
                                                  bool isolation) {
  auto t = std::make_unique<TCorrRange>(static_cast<int>(type), ports, plan);
  WriteTransmissionTerms(*t, terms);
  t->Isol = isolation;
  return t;
}

std::array<std::unique_ptr<TCorrRange>, 4> MakePairTables(CalMethod type, const int ports[2], const TStimulusRange& plan,
                                                          const std::vector<TwoPortErrorTerms>& points,
                                                          bool isolation) {
  auto t = MakeEmptyPairTables(type, ports, plan, isolation);
  // One check covers all four tables, since the others are copies of the first. It must precede
  // the fill, whose lambda reads points[i] unchecked.
  RequireSize(*t[0], points.size());
  FillPairTables(t, [&](std::size_t i) { return points[i]; });
  return t;
}

std::array<std::unique_ptr<TCorrRange>, 4> MakeEmptyPairTables(CalMethod type, const int ports[2],
                                                               const TStimulusRange& plan, bool isolation) {
  // The sweep plan is read once: the other three tables start as copies of the first.
  std::array<std::unique_ptr<TCorrRange>, 4> t{std::make_unique<TCorrRange>(static_cast<int>(type), ports, plan)};
  for (std::size_t k = 1; k < t.size(); ++k) t[k] = std::make_unique<TCorrRange>(*t[0]);
  // The reflection tables at 0 and 3 keep the flag the constructor gave them.
  t[1]->Isol = t[2]->Isol = isolation;
  return t;
}

// The indices must follow the installation order: for ports 0 and 1, forward fills (1, 0) and
// reverse fills (0, 1). The index i must lie below the tables' point count.
void SetPairPoint(std::array<std::unique_ptr<TCorrRange>, 4>& t, std::size_t i, const TwoPortErrorTerms& p) {
  SetReflectionPoint(t[0]->Points[i], p.a);
  SetTransmissionPoint(t[1]->Points[i], p.forward);
  SetTransmissionPoint(t[2]->Points[i], p.reverse);
  SetReflectionPoint(t[3]->Points[i], p.b);
}

}  // namespace orbel
