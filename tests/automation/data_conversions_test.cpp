// The conversions between the model's data and automation arrays: receiver names, receiver
// data, the trace data setters' counts and shapes, complex vectors, array bounds, and the
// frequency-offset lists against the SCPI queries that read the same lists.
#include "automation/data_conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "automation/variant_to_double_vector.h"
#include "automation/calculate/calculate_tree.h"
#include "foundation/text/ascii_case.h"
#include "platform/com/safe_array.h"
#include "support/expect_abort.h"
#include "support/remote_clients/reply_values.h"
#include "trace/trace_data_lists.h"

namespace orbel::automation::test {
namespace data_conversions_test {
namespace {

using orbel::test::ExpectAbort;
using orbel::test::SplitReals;

// Lets arrays of different shapes be compared by their values alone.
std::vector<double> Doubles(const com::Variant& v) {
  std::vector<double> out;
  VariantToDoubleVector(v, out);
  return out;
}

// A one-dimensional array's lower bound and count.
void ExpectBounds(const com::Variant& v, std::uint32_t count) {
  // The type is asserted before the array is opened, since a variant of another type has no array
  // to ask for bounds.
  ASSERT_EQ(v.Type(), com::VT_ARRAY | com::VT_R8);
  ASSERT_EQ(v.ArrayValue()->Dimensions(), 1u);
  EXPECT_EQ(v.ArrayValue()->Bound(0).lowerBound, 0);
  EXPECT_EQ(v.ArrayValue()->Bound(0).count, count);
}

// rows x columns doubles 1, 2, 3, ... in the array's element order.
com::Variant Matrix(std::uint32_t rows, std::uint32_t columns) {
  // The column is the outer loop because the first index runs fastest in a safe array. Matrix(2,
  // 3) therefore has 1 and 2 in its first column, and both 1 x n and n x 1 read as 1 to n.
  auto array = com::SafeArray::Create(com::VT_R8, {{0, rows}, {0, columns}});
  double next = 1;
  for (std::int32_t c = 0; c < static_cast<std::int32_t>(columns); ++c)
    for (std::int32_t r = 0; r < static_cast<std::int32_t>(rows); ++r) {
      const std::int32_t at[] = {r, c};
      EXPECT_EQ(array->PutElement(at, com::Variant::R8(next++)), com::S_OK);
    }
  return com::Variant::Array(std::make_shared<const com::SafeArray>(std::move(*array)));
}

using DataConversions = CalculateTree;

// Generates the names rather than listing them, then runs each in upper and lower case through the
// raw and the corrected getter.
TEST_F(DataConversions, EveryReceiverNameInEitherCaseAndTheRefusedOnes) {
  std::vector<std::string> names;
  for (const char kind : {'S', 'T', 'R'})
    for (int i = 1; i <= 4; ++i)
      for (int j = 1; j <= 4; ++j) names.push_back(std::string(1, kind) + char('0' + i) + char('0' + j));
  for (const char kind : {'T', 'R'})
    for (int i = 1; i <= 4; ++i)
      for (int j = 1; j <= 4; ++j) names.push_back(std::string(1, kind) + char('0' + i) + "(" + char('0' + j) + ")");
  for (const char letter : {'A', 'B', 'C', 'D'})
    for (int j = 1; j <= 4; ++j) names.push_back(std::string(1, letter) + "(" + char('0' + j) + ")");
  // 3 kinds x 16 port pairs, 2 kinds x 16 with the second port in brackets and 4 letters x 4
  // ports: 48 + 32 + 16. The count guards the loops above against silently losing names.
  ASSERT_EQ(names.size(), 96u);
  for (const std::string& upper : names) {
    for (const std::string& name : {upper, AsciiLowerCopy(upper)}) {
      SCOPED_TRACE(name);
      // The analyzer has two ports: a name beyond them parses, then its data are refused.
      const bool twoPorts = name.find_first_of("34") == std::string::npos && name[0] != 'C' && name[0] != 'c' &&
                            name[0] != 'D' && name[0] != 'd';
      if (twoPorts) {
        // Two doubles for each point, the real and the imaginary part.
        ExpectBounds(GetRawReceiverData(name, Range(0)), 2 * kPoints);
        ExpectBounds(GetCorrectedReceiverData(name, Range(0)), 2 * kPoints);
      } else {
        ExpectAbort([&] { GetRawReceiverData(name, Range(0)); }, 221, "Invalid port index");
        ExpectAbort([&] { GetCorrectedReceiverData(name, Range(0)); }, 221, "Invalid port index");
      }
    }
  }
  // These fail as names, before ports matter: S25 gives 220 because 5 is no port digit, while S24
  // is well formed and gives 221. Blanks are not trimmed, and ports start at 1.
  for (const char* bad : {"", "S21 ", " S21", "S 21", "S01", "S25", "T0(1)", "T1(5)", "A(0)", "A(5)", "E(1)"}) {
    SCOPED_TRACE(bad);
    ExpectAbort([&] { GetRawReceiverData(bad, Range(0)); }, 220, "Parameter error");
  }
  // The length is passed explicitly to keep the zero character inside the string; taken as a plain
  // C string the name would end after "S2". That is why it cannot join the list above.
  ExpectAbort([&] { GetRawReceiverData(std::string("S2\0", 3), Range(0)); }, 220, "Parameter error");
}

TEST_F(DataConversions, RawSParameterIsNaNOnlyWhereTheReferenceIsZero) {
  for (int i = 0; i < kPoints; ++i) {
    TRawScanPoint& p = *Range(0).Raw().RawPoint(i);
    // S21 is the wave at port 2 over the reference of port 1. The reference is 2 everywhere except
    // at point 3, where it is zero.
    p.TestWave[1][0] = Complex{2.0 + i, 1.0};
    p.RefWave[0][0] = Complex{i == 3 ? 0.0 : 2.0, 0.0};
  }
  const std::vector<double> s21 = Doubles(GetRawReceiverData("S21", Range(0)));
  ASSERT_EQ(s21.size(), 2u * kPoints);
  for (int i = 0; i < kPoints; ++i) {
    SCOPED_TRACE(i);
    // Both parts have to be NaN at point 3, and at no other point may both be; the bad point must
    // not spoil its neighbours.
    EXPECT_EQ(std::isnan(s21[2 * i]) && std::isnan(s21[2 * i + 1]), i == 3);
    // At point 4, for example, (2 + 4) / 2 gives 3.
    if (i != 3) EXPECT_DOUBLE_EQ(s21[2 * i], (2.0 + i) / 2.0);
  }
}

TEST_F(DataConversions, MeasuredDataPutsTheirCountAndShape) {
  TTrace& trace = Trace(0, 0);  // S11
  SetLine(0, 0, 0, 0.5, 0.01);
  // The reference for all refusals below: after each one the trace must still read exactly this.
  const std::vector<double> before = Doubles(GetTraceSData(trace));
  // 2n + 2 values: nothing written.
  std::vector<double> longer(2 * kPoints + 2, 0.25);
  ExpectAbort([&] { SetTraceSData(trace, DoublesToVariant(longer)); }, 200, "Execution error");
  EXPECT_EQ(Doubles(GetTraceSData(trace)), before);
  // 2 x n: the shape is refused before the count.
  ExpectAbort([&] { SetTraceSData(trace, Matrix(2, kPoints)); }, 220, "Parameter error");
  EXPECT_EQ(Doubles(GetTraceSData(trace)), before);
  // 1 x 2n and 2n x 1 are lists.
  for (const auto& shape : {Matrix(1, 2 * kPoints), Matrix(2 * kPoints, 1), DoublesToVariant(Doubles(Matrix(1, 2 * kPoints)))}) {
    // The old data are put back before each shape. All three carry the same numbers, so without
    // this a shape that wrote nothing would pass on the values of the one before.
    SetTraceSData(trace, DoublesToVariant(before));
    SetTraceSData(trace, shape);
    const std::vector<double> written = Doubles(GetTraceSData(trace));
    ASSERT_EQ(written.size(), 2u * kPoints);
    for (int k = 0; k < 2 * kPoints; ++k) EXPECT_DOUBLE_EQ(written[k], k + 1.0);
  }
  // NaN and infinity are stored as given.
  std::vector<double> special(2 * kPoints, 1.0);
  // Element 0 is the real part of the first point and element 3 the imaginary part of the second,
  // so both halves of a pair are covered.
  special[0] = std::nan("");
  special[3] = -INFINITY;
  SetTraceSData(trace, DoublesToVariant(special));
  const std::vector<double> stored = Doubles(GetTraceSData(trace));
  EXPECT_TRUE(std::isnan(stored[0]));
  EXPECT_EQ(stored[3], -INFINITY);
  // A trace that shows no plain S-parameter takes none.
  trace.SetMeasParameterText("R1");
  ExpectAbort([&] { SetTraceSData(trace, DoublesToVariant(before)); }, 200, "Execution error");
  // The NaN stored above serves as the marker: had the refused put gone through, the first point
  // would read 0.5 again.
  EXPECT_TRUE(std::isnan(Range(0).ScanPoint(0)->Data[0][0].re)) << "the stored S11 stays";
}

TEST_F(DataConversions, ComplexVectorsAndArrayBounds) {
  // Starts with an element in it to show that a conversion replaces the contents instead of adding
  // to them.
  std::vector<Complex> values{{9, 9}};
  // Five values make two pairs, and the unpaired fifth is dropped. The trace setters are stricter
  // and refuse an odd count.
  VariantToComplexVector(values, DoublesToVariant(std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_EQ(values, (std::vector<Complex>{{1, 2}, {3, 4}}));
  EXPECT_EQ(Doubles(ComplexVectorToVariant(values)), (std::vector<double>{1, 2, 3, 4}));
  ExpectAbort([&] { VariantToComplexVector(values, com::Variant::R8(1)); }, 220, "Parameter error");
  // The refused conversion leaves the vector's two elements in place.
  EXPECT_EQ(values.size(), 2u);

  Range(0).Plan().SetPoints(201);
  const TTrace& trace = Trace(0, 0);
  // Formatted and complex data take two doubles per point, 2 x 201, while the axis has one.
  ExpectBounds(GetTraceFData(trace), 402);
  ExpectBounds(GetTraceSData(trace), 402);
  ExpectBounds(GetTraceXAxis(trace), 201);
  // Without a memory the getters still answer an array of doubles, just with no elements, so a
  // client can ask for its bounds in either case.
  ExpectBounds(GetTraceFMemory(trace), 0);
  ExpectBounds(GetTraceSMemory(trace), 0);
  MemorizeAndShow(Trace(0, 0));
  ExpectBounds(GetTraceFMemory(trace), 402);
  ExpectBounds(GetTraceSMemory(trace), 402);
}

TEST_F(DataConversions, OffsetListsAreTheOnesTheQueriesRead) {
  // Port 2, the receiver and the source each get a different setting, so the lists differ and a
  // mix-up between them would be noticed.
  Ask("SENS1:OFFS:PORT2:MULT 2;:SENS1:OFFS:REC:OFFS 1E6;:SENS1:OFFS:SOUR:OFFS 2E6");
  for (const char* type : {"PORT", "SRCR"}) {
    SCOPED_TRACE(type);
    Ask(std::string("SENS1:OFFS:TYPE ") + type);
    const TScanRange& range = Range(0);
    for (int port = 0; port < 2; ++port) {
      // The getter counts ports from 0 and the SCPI command from 1.
      EXPECT_EQ(Doubles(GetPortFrequencyData(range, OffsetFrequencies::OfPort, port)),
                SplitReals(Ask("SENS1:OFFS:PORT" + std::to_string(port + 1) + ":DATA?")));
    }
    // In the list form the last argument is no port: 0 selects the source's frequencies and 1 the
    // receiver's.
    const std::vector<double> source = Doubles(GetPortFrequencyData(range, OffsetFrequencies::OfList, 0));
    const std::vector<double> receiver = Doubles(GetPortFrequencyData(range, OffsetFrequencies::OfList, 1));
    EXPECT_EQ(source, SplitReals(Ask("SENS1:OFFS:SOUR:DATA?")));
    EXPECT_EQ(receiver, SplitReals(Ask("SENS1:OFFS:REC:DATA?")));
    // Guards against both sides agreeing on an empty list.
    ASSERT_EQ(source.size(), static_cast<std::size_t>(kPoints));
  }
  // The replies to the setup commands are not looked at, so this is where a rejected one would
  // show.
  EXPECT_EQ(Error(), "0,\"No error\"");
}

}  // namespace
}  // namespace data_conversions_test
}  // namespace orbel::automation::test
