// Receiver data by wave name: the names the parser takes and refuses, and the raw and corrected
// values it reads for each kind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/abort.h"
#include "model/channel/receiver_data.h"
#include "support/expect_abort.h"

namespace orbel {
namespace receiver_data_test {

// Port digits in the text count from 1 while the parsed indices count from 0, so "S21" must give
// receiver 1 and source 0.
TEST(ReceiverData, NamesParseWholeInAnyCase) {
  using K = ReceiverKind;
  struct Case {
    const char* text;
    K kind;
    int receiver, source;
  };
  // In the lettered form the letter picks the receiver and the number in parentheses the source:
  // A(2) gives the same result as T12 and T1(2).
  for (const Case& c : std::vector<Case>{{"S21", K::SParameter, 1, 0},
                                         {"s12", K::SParameter, 0, 1},
                                         {"S44", K::SParameter, 3, 3},
                                         {"T12", K::Test, 0, 1},
                                         {"t1(2)", K::Test, 0, 1},
                                         {"R22", K::Reference, 1, 1},
                                         {"R1(1)", K::Reference, 0, 0},
                                         {"A(2)", K::Test, 0, 1},
                                         {"b(1)", K::Test, 1, 0},
                                         {"D(4)", K::Test, 3, 3}}) {
    SCOPED_TRACE(c.text);
    const ReceiverName n = ParseReceiverName(c.text);
    EXPECT_EQ(n.kind, c.kind);
    EXPECT_EQ(n.receiver, c.receiver);
    EXPECT_EQ(n.source, c.source);
  }
  // Near misses must fail as a whole, with no blank or quote trimmed away. Parentheses belong to
  // the wave names, so S2(1) is refused although T2(1) is read further down; 0 and 5 lie just
  // outside the accepted ports.
  for (const std::string& bad : {std::string(""), std::string("S"), std::string("S111"), std::string("S21 "),
                                 std::string(" S21"), std::string("E(1)"), std::string("A(0)"), std::string("A(5)"),
                                 std::string("S(21)"), std::string("S2(1)"), std::string("A1"), std::string("T1(2"),
                                 std::string("\"S21\""), std::string("S05"), std::string(1000, 'S')}) {
    SCOPED_TRACE(bad);
    test::ExpectAbort([&] { ParseReceiverName(bad); }, 220, "Parameter error");
  }
}

class ReceiverDataRange : public ::testing::Test {
protected:
  ReceiverDataRange() {
    range.Plan().SetPoints(3);
    for (int i = 0; i < range.Plan().Count(); ++i) {
      TRawScanPoint& p = *range.Raw().RawPoint(i);
      for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 2; ++s) {
          // The real part tells point, receiver and source apart: point 1, receiver 1, source 0
          // gives 10 + 2 + 0 + 1 = 13.
          p.TestWave[r][s] = Complex{double(10 * i + 2 * r + s + 1), 1.0};
          p.RefWave[r][s] = Complex{double(r + s + 1), 0.0};
        }
    }
    range.Raw().RawPoint(2)->RefWave[0][0] = Complex{0, 0};  // no reference at the last point
  }
  TScanRange range;
};

TEST_F(ReceiverDataRange, RawValuesPerKind) {
  const std::vector<double> s21 = RawReceiverData(range, ParseReceiverName("S21"));
  // Three points give six doubles, real part before imaginary. The assert stops the test on a
  // shorter list, before the indexing below can run past its end.
  ASSERT_EQ(s21.size(), 6u);
  // T[1][0] / R[0][0] at points 0 and 1; a zero reference gives NaN in both parts.
  EXPECT_DOUBLE_EQ(s21[0], 3.0);
  EXPECT_DOUBLE_EQ(s21[1], 1.0);
  EXPECT_DOUBLE_EQ(s21[2], 13.0);
  EXPECT_TRUE(std::isnan(s21[4]) && std::isnan(s21[5]));
  // A single wave is not divided by a reference, so the last point stays finite at 23 although its
  // ratio above is NaN.
  EXPECT_EQ(RawReceiverData(range, ParseReceiverName("B(1)")), (std::vector<double>{3, 1, 13, 1, 23, 1}));
  EXPECT_EQ(RawReceiverData(range, ParseReceiverName("T2(1)")), RawReceiverData(range, ParseReceiverName("B(1)")));
  EXPECT_EQ(RawReceiverData(range, ParseReceiverName("R12")), (std::vector<double>{2, 0, 2, 0, 2, 0}));
  // The parser takes port numbers up to 4, so these names get past it; the range has to refuse
  // them itself, with 221 rather than the parser's 220.
  for (const char* name : {"S31", "S13", "A(3)", "R44"}) {
    SCOPED_TRACE(name);
    test::ExpectAbort([&] { RawReceiverData(range, ParseReceiverName(name)); }, 221, "Invalid port index");
    test::ExpectAbort([&] { CorrectedReceiverData(range, ParseReceiverName(name)); }, 221, "Invalid port index");
  }
}

TEST_F(ReceiverDataRange, CorrectedValuesAreWhatTheTracesRead) {
  // These values differ from the raw ratios, 3 and 13 at the first two points, so a read of the
  // wrong source would show.
  for (int i = 0; i < range.Plan().Count(); ++i) range.ScanPoint(i)->Data[1][0] = Complex{0.5 * i, -0.25};
  EXPECT_EQ(CorrectedReceiverData(range, ParseReceiverName("S21")), (std::vector<double>{0, -0.25, 0.5, -0.25, 1, -0.25}));
  // Without a receiver calibration the receivers' waves are the raw ones.
  EXPECT_EQ(CorrectedReceiverData(range, ParseReceiverName("A(2)")), RawReceiverData(range, ParseReceiverName("T12")));
  EXPECT_EQ(CorrectedReceiverData(range, ParseReceiverName("R2(2)")), RawReceiverData(range, ParseReceiverName("R22")));
}

}  // namespace receiver_data_test
}  // namespace orbel
