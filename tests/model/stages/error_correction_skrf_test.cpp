// The error correction of the scan range against scikit-rf's twelve-term calibration:
// random error terms and devices, the raw waves fed through the range's arrival path, and
// scikit-rf's apply_cal on the same raw ratios with the same coefficients. Skipped when
// scikit-rf is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/scan_range.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/twelve_term_model.h"

namespace orbel {
namespace {

// Corrects the same raw data twice, once in TScanRange and once in scikit-rf, and compares the
// S-parameters. For each method random error models and devices give raw matrices; their terms are
// installed as correction tables and the waves are fed in through PointArrived. The same terms and
// matrices are then printed into a Python script, whose output is a flat list of numbers. Plan,
// tables and script must agree on the kPoints frequencies, since both sides are matched by index.
constexpr int kPoints = 16;

struct Case {
  const char* what;
  CalMethod method;
  const char* calibration;  // how scikit-rf builds the same correction from the coefficients
  // Elements marked false are skipped in the comparison. One-path, for example, compares S11 and
  // S21 only.
  bool compare[2][2];       // the elements the method writes, [receiver][source]
};

// The coefficients of scikit-rf's twelve-term model, per point, from ours.
std::string Coefficients(const std::vector<test::TwelveTermModel>& e) {
  std::ostringstream out;
  // 17 significant digits are enough for Python to read back exactly the same doubles.
  out.precision(17);
  // Prints one array per coefficient, with the points in order. The comma after the last element
  // is valid in a Python list.
  const auto list = [&](const char* key, auto term) {
    out << "coefs['" << key << "'] = np.array([";
    for (const test::TwelveTermModel& m : e) {
      const Complex z = term(m);
      out << "complex(" << z.re << ", " << z.im << "), ";
    }
    out << "])\n";
  };
  out << "coefs = {}\n";
  list("forward directivity", [](const auto& m) { return m.ra.directivity; });
  list("forward source match", [](const auto& m) { return m.ra.match; });
  list("forward reflection tracking", [](const auto& m) { return m.ra.tracking; });
  // In our model the transmission terms sit with the receiving port: tba is received at b with a
  // driven, and its match and directivity are scikit-rf's load match and isolation.
  list("forward transmission tracking", [](const auto& m) { return m.tba.tracking; });
  list("forward load match", [](const auto& m) { return m.tba.match; });
  list("forward isolation", [](const auto& m) { return m.tba.directivity; });
  list("reverse directivity", [](const auto& m) { return m.rb.directivity; });
  list("reverse source match", [](const auto& m) { return m.rb.match; });
  list("reverse reflection tracking", [](const auto& m) { return m.rb.tracking; });
  list("reverse transmission tracking", [](const auto& m) { return m.tab.tracking; });
  list("reverse load match", [](const auto& m) { return m.tab.match; });
  list("reverse isolation", [](const auto& m) { return m.tab.directivity; });
  return out.str();
}

std::string RawNetwork(const std::vector<Mat2>& raw) {
  std::ostringstream out;
  out.precision(17);
  // The complex type is needed because numpy's default array of reals would refuse the complex
  // elements assigned below.
  out << "s = np.zeros((" << raw.size() << ", 2, 2), dtype=complex)\n";
  for (size_t i = 0; i < raw.size(); ++i)
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c)
        out << "s[" << i << ", " << r << ", " << c << "] = complex(" << raw[i].m[r][c].re << ", " << raw[i].m[r][c].im
            << ")\n";
  return out.str();
}

// The points come from the plan and the terms are filled in by index, so the plan must be set up
// first and hold at least as many points as there are terms.
std::unique_ptr<TCorrRange> Table(const TScanRange& r, CalMethod method, const std::vector<ErrorTerms>& terms) {
  const int ports[2] = {0, 1};
  auto t = std::make_unique<TCorrRange>(static_cast<int>(method), ports, r.Plan());
  for (size_t i = 0; i < terms.size(); ++i) {
    t->Points[i].Tracking = terms[i].tracking;
    t->Points[i].Directivity = terms[i].directivity;
    t->Points[i].Match = terms[i].match;
  }
  return t;
}

// Picks one error box of the model for every point through a member pointer: &TwelveTermModel::tba
// gives the terms of receiver 1 with source 0.
template <class Field>
std::vector<ErrorTerms> Column(const std::vector<test::TwelveTermModel>& e, Field field) {
  std::vector<ErrorTerms> out;
  for (const test::TwelveTermModel& m : e) out.push_back(m.*field);
  return out;
}

TEST(ErrorCorrectionScikitRf, FullTwoPortOnePathAndResponseMatchApplyCal) {
  ORBEL_REQUIRE_ORACLE(test::HaveScikitRf(), "python3-scikit-rf is not installed");
  const Case cases[] = {
      {"full two-port", CalMethod::TwoPort, "rf.TwelveTerm.from_coefs(freq, coefs)", {{true, true}, {true, true}}},
      // One direction only: scikit-rf zeroes the reverse column and corrects S11 and S21.
      {"one-path", CalMethod::OnePath, "rf.TwoPortOnePath.from_coefs(freq, coefs)", {{true, false}, {true, false}}},
      // Transmission response: the twelve-term model without matches, reflection terms ideal.
      {"response", CalMethod::ResponseThru, "rf.TwelveTerm.from_coefs(freq, coefs)", {{false, false}, {true, false}}},
  };
  // The fixed seed repeats the same models on each run. The generator lives outside the loop, so
  // the methods get different data.
  std::mt19937 g(2024);
  std::uniform_real_distribution<double> u(-0.6, 0.6);
  for (const Case& c : cases) {
    std::vector<test::TwelveTermModel> terms;
    std::vector<Mat2> raw;
    for (int i = 0; i < kPoints; ++i) {
      test::TwelveTermModel e = test::RandomTwelveTermModel(g, 0.3);
      // The forms of one direction know no reverse terms: scikit-rf gets ideal ones.
      if (c.method != CalMethod::TwoPort) e.rb = e.tab = ErrorTerms{};
      if (c.method == CalMethod::ResponseThru) {
        e.ra = ErrorTerms{};
        e.tba.match = Complex{};
      }
      Mat2 dut;
      for (auto& row : dut.m)
        for (Complex& v : row) v = Complex{u(g), u(g)};
      terms.push_back(e);
      // Must follow the resetting of terms above: the raw data has to contain only errors that the
      // method can remove, or the two sides would be given different problems.
      raw.push_back(test::MeasureThroughModel(dut, e));
    }

    TScanRange r;
    r.Plan().BeginUpdate();
    // 16 points from 1 to 2.5 GHz, a step of 0.1 GHz, the same grid that the script builds with
    // rf.Frequency.
    r.Plan().SetPoints(kPoints);
    r.Plan().SetStartFrequency(1e9);
    r.Plan().SetStopFrequency(2.5e9);
    r.Plan().EndUpdate();
    const int req[2][2] = {{kMeasSParameter, kMeasSParameter}, {kMeasSParameter, kMeasSParameter}};
    r.Raw().SetMeasurementRequests(req);
    // Tables are placed by receiver and source. Response needs only the one at (1, 0), one-path
    // adds (0, 0), and full two-port fills the four places.
    if (c.method == CalMethod::ResponseThru) {
      r.Corrections().SetCorrection(1, 0, Table(r, c.method, Column(terms, &test::TwelveTermModel::tba)));
    } else {
      r.Corrections().SetCorrection(0, 0, Table(r, c.method, Column(terms, &test::TwelveTermModel::ra)));
      r.Corrections().SetCorrection(1, 0, Table(r, c.method, Column(terms, &test::TwelveTermModel::tba)));
      if (c.method == CalMethod::TwoPort) {
        r.Corrections().SetCorrection(1, 1, Table(r, c.method, Column(terms, &test::TwelveTermModel::rb)));
        r.Corrections().SetCorrection(0, 1, Table(r, c.method, Column(terms, &test::TwelveTermModel::tab)));
      }
    }
    // Nothing here switches the correction on; installing the tables has to have done it. Without
    // it the comparison would be made on raw data.
    ASSERT_TRUE(r.Switches().CorrectionEnabled) << c.what;
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < kPoints; ++i) {
        TRawPointData rec;
        const Complex ref{0.7 + 0.02 * i, -0.2 + 0.3 * s};  // the ratios divide it out
        rec.ref[0] = rec.ref[1] = ref;
        // Source s fills column s of the raw matrix, so both receivers are taken from that column.
        rec.test[0] = raw[static_cast<size_t>(i)].m[0][s] * ref;
        rec.test[1] = raw[static_cast<size_t>(i)].m[1][s] * ref;
        r.PointArrived(s, i, rec);
      }

    const std::string script = "freq = rf.Frequency(1, 2.5, " + std::to_string(kPoints) + ", 'ghz')\n" +
                               Coefficients(terms) + RawNetwork(raw) + "cal = " + c.calibration +
                               "\nout = cal.apply_cal(rf.Network(frequency=freq, s=s))\n"
                               "for x in out.s.flatten(): print(repr(float(x.real)), repr(float(x.imag)))\n";
    const auto got = test::RunPythonNumbers(script);
    ASSERT_TRUE(got) << c.what << ": scikit-rf failed";
    // Four complex elements per point make eight numbers. The check also keeps the pointer
    // arithmetic below inside the list.
    ASSERT_EQ(got->size(), static_cast<size_t>(kPoints) * 8) << c.what;
    for (int i = 0; i < kPoints; ++i)
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
          if (!c.compare[a][b]) continue;
          // The elements come row by row, real part first. For point 1 and S21 (a = 1, b = 0) the
          // offset is 8 + 2 * 2 = 12, with the imaginary part at 13.
          const double* z = got->data() + 8 * i + 2 * (2 * a + b);
          const Complex mine = r.ScanPoint(i)->Data[a][b];
          // The limit is absolute for small values and grows with large ones: 1e-11 near 0, 4e-11
          // at a magnitude of 3.
          EXPECT_NEAR(mine.re, z[0], 1e-11 * (1 + std::abs(z[0]))) << c.what << " point " << i << " S" << a + 1 << b + 1;
          EXPECT_NEAR(mine.im, z[1], 1e-11 * (1 + std::abs(z[1]))) << c.what << " point " << i << " S" << a + 1 << b + 1;
        }
  }
}

}  // namespace
}  // namespace orbel
