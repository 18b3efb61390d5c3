/*
 * Turns error coefficients supplied as lists into coefficient tables, one per receiver and source.
 * Each method's branch picks its ports, checks the length of the lists it will use and then fills
 * the tables, an order that matters because the fill indexes the lists unchecked. Optional lists
 * travel as null pointers, which leave their term at its default.
 */
#include "calsolve/apply/user_coefficients.h"

#include "foundation/errors.h"

namespace orbel {

namespace {
constexpr int kPortCount = 2;

void CheckLength(const std::vector<Complex>& v, std::size_t points) {
  if (v.size() != points) throw ExecutionError();
}

// The first count entries of the list, each a port of the module and all different.
std::vector<int> TakePorts(const std::vector<int>& ports, std::size_t count) {
  // Extra entries are ignored, so {1, 0} with a count of 1 gives {1}. A shorter list must be
  // refused before the copy, which would run past its end.
  if (ports.size() < count) throw InvalidPortIndex();
  std::vector<int> taken(ports.begin(), ports.begin() + static_cast<std::ptrdiff_t>(count));
  for (std::size_t i = 0; i < taken.size(); ++i) {
    // The callers index the coefficient arrays with these values, so the range has to hold before
    // they are returned.
    if (taken[i] < 0 || taken[i] >= kPortCount) throw InvalidPortIndex();
    for (std::size_t j = 0; j < i; ++j)
      if (taken[j] == taken[i]) throw InvalidPortIndex();
  }
  return taken;
}

CoefficientTable Fill(int receiver, int source, std::size_t points, const std::vector<Complex>& t1,
                      const std::vector<Complex>* t2, const std::vector<Complex>* t3) {
  CoefficientTable table{receiver, source, false, std::vector<TablePointTerms>(points)};
  for (std::size_t i = 0; i < points; ++i) {
    table.points[i].term1 = t1[i];
    if (t2) table.points[i].term2 = (*t2)[i];
    if (t3) table.points[i].term3 = (*t3)[i];
  }
  return table;
}

// An empty list means the term was not given, which is no error; a non-empty list of the wrong
// length is still refused by the callers. The pointer refers to the caller's coefficients and is
// needed only until the table is filled.
const std::vector<Complex>* IfGiven(const std::vector<Complex>& v) { return v.empty() ? nullptr : &v; }
}  // namespace

std::vector<CoefficientTable> BuildCoefficientTables(CalMethod method, const std::vector<int>& ports,
                                                     std::size_t points,
                                                     const UserCoefficients& c) {
  std::vector<CoefficientTable> tables;
  switch (method) {
    case CalMethod::ResponseOpen:
    case CalMethod::ResponseShort: {
      const int p = TakePorts(ports, 1)[0];
      CheckLength(c.er[p], points);
      const auto* ed = IfGiven(c.ed[p]);
      if (ed) CheckLength(*ed, points);
      tables.push_back(Fill(p, p, points, c.er[p], ed, nullptr));
      tables.back().isolation = ed != nullptr;
      return tables;
    }
    case CalMethod::ResponseThru: {  // receiver, source
      const auto rs = TakePorts(ports, 2);
      const int r = rs[0], s = rs[1];
      CheckLength(c.et[r][s], points);
      const auto* ex = IfGiven(c.ex[r][s]);
      if (ex) CheckLength(*ex, points);
      tables.push_back(Fill(r, s, points, c.et[r][s], ex, nullptr));
      tables.back().isolation = ex != nullptr;
      return tables;
    }
    case CalMethod::OnePort: {
      const int p = TakePorts(ports, 1)[0];
      for (const auto* v : {&c.er[p], &c.ed[p], &c.es[p]}) CheckLength(*v, points);
      tables.push_back(Fill(p, p, points, c.er[p], &c.ed[p], &c.es[p]));
      return tables;
    }
    case CalMethod::OnePath: {  // enhanced response: receiver, source
      const auto rs = TakePorts(ports, 2);
      const int r = rs[0], s = rs[1];
      // Reflection terms belong to the source and transmission terms to the path: ports {1, 0}
      // read er[0] and et[1][0], and give the tables (0, 0) and (1, 0).
      for (const auto* v : {&c.er[s], &c.ed[s], &c.es[s], &c.et[r][s]}) CheckLength(*v, points);
      const auto* ex = IfGiven(c.ex[r][s]);
      if (ex) CheckLength(*ex, points);
      tables.push_back(Fill(s, s, points, c.er[s], &c.ed[s], &c.es[s]));
      tables.push_back(Fill(r, s, points, c.et[r][s], ex, nullptr));
      tables.back().isolation = ex != nullptr;
      return tables;
    }
    case CalMethod::TwoPort:
    case CalMethod::ThreePort:
    case CalMethod::FourPort: {
      const std::size_t n = method == CalMethod::TwoPort ? 2 : method == CalMethod::ThreePort ? 3 : 4;
      const auto list = TakePorts(ports, n);
      // Every list of every path is checked before the first table is built. The load match el is
      // required for each path, while ex may be empty.
      for (int d : list) {
        for (const auto* v : {&c.er[d], &c.ed[d], &c.es[d]}) CheckLength(*v, points);
        for (int h : list) {
          if (h == d) continue;
          CheckLength(c.et[h][d], points);
          CheckLength(c.el[h][d], points);
          if (!c.ex[h][d].empty()) CheckLength(c.ex[h][d], points);
        }
      }
      // Tables come out grouped by source: ports {0, 1} give (0, 0), (1, 0), (1, 1), (0, 1), each
      // written as receiver, source.
      for (int d : list) {
        tables.push_back(Fill(d, d, points, c.er[d], &c.ed[d], &c.es[d]));
        for (int h : list)
          if (h != d) tables.push_back(Fill(h, d, points, c.et[h][d], IfGiven(c.ex[h][d]), &c.el[h][d]));
      }
      return tables;
    }
    // Any other method yields an empty list and raises no error, so the caller has to tell that
    // case by the missing tables.
    default:
      return tables;
  }
}

}  // namespace orbel
