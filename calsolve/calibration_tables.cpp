/*
 * Converts between vectors of solved error terms and correction tables, one record per sweep
 * point. The Make functions size a new table by the plan, then fill it through the same Write
 * functions that serve existing tables, so a wrong term count is refused before a point is
 * written. MakePairTables splits the combined records of a pair into four such tables.
 */
#include "calsolve/calibration_tables.h"

#include "foundation/abort.h"

namespace orbel {

namespace {

// An exact match is needed: a longer list would write past the table's last point, a shorter one
// would leave points at their old values. For 201 points, 200 and 202 both throw.
void RequireSize(const TCorrRange& t, std::size_t terms) {
  if (static_cast<std::size_t>(t.Count()) != terms) throw EAbort("Execution error", 200);
}

}  // namespace

void WriteReflectionTerms(TCorrRange& t, const std::vector<OnePortErrorTerms>& terms) {
  RequireSize(t, terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) {
    TCorrPoint& p = t.Points[i];
    p.Tracking = terms[i].er;
    p.Directivity = terms[i].ed;
    p.Match = terms[i].es;
  }
}

void WriteTransmissionTerms(TCorrRange& t, const std::vector<TransmissionErrorTerms>& terms) {
  RequireSize(t, terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) {
    TCorrPoint& p = t.Points[i];
    p.Tracking = terms[i].et;
    p.Directivity = terms[i].ex;
    p.Match = terms[i].el;
  }
}

std::vector<OnePortErrorTerms> ReflectionTermsOf(const TCorrRange& t) {
  std::vector<OnePortErrorTerms> v(t.Points.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = {t.Points[i].Directivity, t.Points[i].Tracking, t.Points[i].Match};
  return v;
}

// A transmission table keeps isolation in its Directivity field, so ex is read from there, as
// WriteTransmissionTerms put it.
std::vector<TransmissionErrorTerms> TransmissionTermsOf(const TCorrRange& t) {
  std::vector<TransmissionErrorTerms> v(t.Points.size());
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = {t.Points[i].Tracking, t.Points[i].Directivity, t.Points[i].Match};
  return v;
}

std::unique_ptr<TCorrRange> MakeReflectionTable(int type, const int ports[2], const TStimulusRange& plan,
                                                const std::vector<OnePortErrorTerms>& terms) {
  auto t = std::make_unique<TCorrRange>(type, ports, plan);
  WriteReflectionTerms(*t, terms);
  return t;
}

std::unique_ptr<TCorrRange> MakeTransmissionTable(int type, const int ports[2], const TStimulusRange& plan,
                                                  const std::vector<TransmissionErrorTerms>& terms,
                                                  bool isolation) {
  auto t = std::make_unique<TCorrRange>(type, ports, plan);
  WriteTransmissionTerms(*t, terms);
  t->Isol = isolation;
  return t;
}

std::array<std::unique_ptr<TCorrRange>, 4> MakePairTables(int type, const int ports[2], const TStimulusRange& plan,
                                                          const std::vector<TwoPortErrorTerms>& points,
                                                          bool isolation) {
  const std::size_t n = points.size();
  std::vector<OnePortErrorTerms> a(n), b(n);
  std::vector<TransmissionErrorTerms> forward(n), reverse(n);
  for (std::size_t i = 0; i < n; ++i) {
    a[i] = points[i].a;
    b[i] = points[i].b;
    forward[i] = points[i].forward;
    reverse[i] = points[i].reverse;
  }
  // With ports 0 and 1 the result is (0, 0), (1, 0), (0, 1), (1, 1), and callers pick tables by
  // this position. Only the two transmission tables are given the isolation flag.
  return {MakeReflectionTable(type, ports, plan, a), MakeTransmissionTable(type, ports, plan, forward, isolation),
          MakeTransmissionTable(type, ports, plan, reverse, isolation), MakeReflectionTable(type, ports, plan, b)};
}

}  // namespace orbel
