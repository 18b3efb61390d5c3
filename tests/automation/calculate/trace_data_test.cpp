// SELected:DATA and TRACe(Tr):DATA: the five arrays of a trace, their puts with the counts and
// shapes they refuse, and the SCPI data commands reading what the tree wrote.
#include "automation/calculate/trace_data_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "automation/data_conversions.h"
#include "automation/variant_to_double_vector.h"
#include "calculate_tree.h"
#include "platform/com/safe_array.h"
#include "support/remote_clients/reply_values.h"
#include "trace/trace_data_lists.h"

namespace orbel::automation::test {
namespace trace_data_test {
namespace {

// Flattens an array variant into a list, so that tests compare values without caring about the
// array's shape.
std::vector<double> Doubles(const com::Variant& v) {
  std::vector<double> out;
  VariantToDoubleVector(v, out);
  return out;
}

// Within the ASCII reply's eleven digits.
void ExpectNearly(const std::vector<double>& a, const std::vector<double>& b) {
  // A size mismatch leaves this helper at once, which keeps the loop from indexing past the
  // shorter list; the calling test itself goes on.
  ASSERT_EQ(a.size(), b.size());
  // The tolerance is absolute up to a magnitude of 1 and relative above it: 0.25 is compared
  // within 1e-9, 200 within 2e-7.
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-9 * std::max(1.0, std::fabs(b[i]))) << i;
}

// Builds an n x 1 array of two dimensions, the shape of a worksheet column, to show that a put
// takes it like a plain list.
com::Variant Column(std::span<const double> values) {
  auto array = com::SafeArray::Create(com::VT_R8, {{0, static_cast<std::uint32_t>(values.size())}, {0, 1}});
  for (std::int32_t r = 0; r < static_cast<std::int32_t>(values.size()); ++r) {
    // One index per dimension, row first; the column is fixed at 0, the lower bound given above.
    const std::int32_t at[] = {r, 0};
    EXPECT_EQ(array->PutElement(at, com::Variant::R8(values[static_cast<std::size_t>(r)])), com::S_OK);
  }
  // The array is moved into shared, constant storage, so it must be filled completely before this
  // point.
  return com::Variant::Array(std::make_shared<const com::SafeArray>(std::move(*array)));
}

// An array of variants holding a text that is no number.
com::Variant WithText(std::size_t n) {
  auto array = com::SafeArray::Create(com::VT_VARIANT, {{0, static_cast<std::uint32_t>(n)}});
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(n); ++i) {
    const std::int32_t at[] = {i};
    // Only the fourth element is text. The caller passes the right count, so the element's type is
    // the one thing left to refuse; n must be above 3 for the text to be present at all.
    EXPECT_EQ(array->PutElement(at, i == 3 ? Str("three") : com::Variant::R8(i)), com::S_OK);
  }
  return com::Variant::Array(std::make_shared<const com::SafeArray>(std::move(*array)));
}

class TraceDataMembersTest : public CalculateTree {
protected:
  // Puts two traces on one channel and gives their parameters different data, so that a write to
  // the wrong one is noticed. Point k of S21 gets the real part 0.5 + 0.02k and S11 gets 0.1 +
  // 0.01k, hence the 0.52 and 0.11 looked for at point 1.
  void Reset() {
    Channel(0).SetTraceCount(2);
    Trace(0, 0).SetMeasParameter(1, 1, 0);  // S21, the active trace
    Trace(0, 1).SetMeasParameter(1, 0, 0);
    SelectTrace(Views(), 0, 0);
    Trace(0, 0).Scales().SetFormat(0);
    SetLine(0, 1, 0, 0.5, 0.02);
    SetLine(0, 0, 0, 0.1, 0.01);
  }
  com::ComPtr<ISCPI_CALCulate_SELected_DATA> SelectedData(std::int32_t ch) {
    return Child<ISCPI_CALCulate_SELected_DATA>([&](auto** r) { return Selected(ch)->get_DATA(r); });
  }
  // Both indices count from 1. Indices out of range still yield a node here; it is the node's
  // members that refuse them later.
  com::ComPtr<ISCPI_CALCulate_TRACe_DATA> TraceData(std::int32_t ch, std::int32_t tr) {
    const auto trace = Child<ISCPI_CALCulate_TRACe>([&](auto** r) { return Calculate(ch)->get_TRACe(tr, r); });
    return Child<ISCPI_CALCulate_TRACe_DATA>([&](auto** r) { return trace->get_DATA(r); });
  }
  // Interleaved pairs, one per point: Pairs(0.3, 0.01) is 0.3, -0.3, 0.31, -0.3 and so on, which
  // makes element 2 the first value of the second point.
  std::vector<double> Pairs(double first, double step) {
    std::vector<double> v;
    for (int k = 0; k < kPoints; ++k) {
      v.push_back(first + k * step);
      v.push_back(-first);
    }
    return v;
  }
  // Returned as a fresh list for use on either node. The checks look at the model's first trace
  // directly and not at the node, so they do not depend on which node the put went through.
  std::vector<MemberRow> Rows() {
    const std::vector<double> good = Pairs(0.3, 0.01);
    // One value short of complete pairs, while the next list is one whole pair too long. Both are
    // refused, so the count has to be exactly two values per point.
    std::vector<double> odd(2 * kPoints - 1, 0.5);
    std::vector<double> extra(2 * kPoints + 2, 0.5);
    // The expected list is captured by value because the check runs after this function's locals
    // are gone.
    const auto stored = [this, good](auto&) { EXPECT_EQ(Doubles(GetTraceSData(Trace(0, 0))), good); };
    // 0.5 + 0.02 at point 1 is what Reset stored; finding it again shows that the refused put
    // wrote nothing there.
    const auto keptS21 = [this](auto&) { EXPECT_DOUBLE_EQ(Range(0).ScanPoint(1)->Data[1][0].re, 0.52); };
    // The errors tell the causes apart: a wrong or zero count gives 200, a plain number instead of
    // an array 220, and an element that does not convert a type mismatch without a number. One
    // member name is written in lower case because names are looked up without regard to case.
    return {
        ReadsAs("FDATa",
                [this](const com::Variant& v) {
                  const std::vector<double> d = Doubles(v);
                  ASSERT_EQ(d.size(), 2u * kPoints);
                  // This format has one value per point, yet the array still carries two, the
                  // second being zero.
                  for (int k = 0; k < kPoints; ++k) EXPECT_EQ(d[2 * k + 1], 0.0) << "LogMag's second value";
                  EXPECT_EQ(d, FormattedDataValues(Trace(0, 0)));
                }),
        ReadsAs("SDATa", [this](const com::Variant& v) { EXPECT_EQ(Doubles(v), Doubles(GetTraceSData(Trace(0, 0)))); }),
        ReadsAs("XAXis", [this](const com::Variant& v) { EXPECT_EQ(Doubles(v), StimulusValues(Trace(0, 0))); }),
        ReadsAs("FMEMory", [](const com::Variant& v) { EXPECT_TRUE(Doubles(v).empty()); }),
        ReadsAs("smemory", [](const com::Variant& v) { EXPECT_TRUE(Doubles(v).empty()); }),
        Writes("SDATa", DoublesToVariant(good), stored),
        Writes("SDATa", Column(good), stored),
        Refuses(Call::Put, "SDATa", {DoublesToVariant(odd)}, 200, u"Execution error", keptS21),
        Refuses(Call::Put, "SDATa", {DoublesToVariant(extra)}, 200, u"Execution error", keptS21),
        Refuses(Call::Put, "SDATa", {DoublesToVariant({})}, 200, u"Execution error", keptS21),
        Refuses(Call::Put, "SDATa", {R8(1.0)}, 220, u"Parameter error", keptS21),
        Refuses(Call::Put, "SDATa", {WithText(2 * kPoints)}, 0, u"Type mismatch", keptS21),
        Writes("FDATa", DoublesToVariant(Pairs(-3, 0.5)),
               [this](auto&) { EXPECT_DOUBLE_EQ(FormattedDataValues(Trace(0, 0))[2], -2.5); }),
        Refuses(Call::Put, "FDATa", {DoublesToVariant(odd)}, 200, u"Execution error"),
        Writes("FMEMory", DoublesToVariant(Pairs(-3, 0.5)),
               [this](auto&) {
                 // Writing the memory also brings it on screen: the display goes from data only,
                 // as the reset left it, to data and memory.
                 EXPECT_EQ(Trace(0, 0).Settings().TraceDisplay, kDisplayDataAndMemory);
                 // Element 2 is the second point's first value, -3 + 0.5.
                 EXPECT_DOUBLE_EQ(FormattedMemoryValues(Trace(0, 0))[2], -2.5);
               }),
        Refuses(Call::Put, "FMEMory", {DoublesToVariant(extra)}, 200, u"Execution error",
                [this](auto&) { EXPECT_EQ(MemoryPointCount(Trace(0, 0)), 0u); }),
        Writes("SMEMory", DoublesToVariant(good),
               [this](auto&) {
                 // Read as complex numbers, one per point, so index 1 is the second point: 0.3 +
                 // 0.01 = 0.31.
                 const std::vector<Complex> memory = DataMemoryValues(Trace(0, 0));
                 ASSERT_EQ(memory.size(), static_cast<std::size_t>(kPoints));
                 EXPECT_DOUBLE_EQ(memory[1].re, 0.31);
               }),
        Refuses(Call::Put, "SMEMory", {DoublesToVariant(odd)}, 200, u"Execution error"),
    };
  }
};

TEST_F(TraceDataMembersTest, TheActiveTraceAndTraceOneGiveAndTakeTheSameArrays) {
  const std::vector<MemberRow> rows = Rows();
  // Reset leaves the memory alone, so it is erased here as well. Otherwise the row expecting no
  // memory points after a refused put would find those stored by the row before it, and the
  // display check would start from the state it wants to see.
  RunMemberRows(*SelectedData(1).Get(), ISCPI_CALCulate_SELected_DATA::kInfo, rows, [&] {
    Reset();
    Trace(0, 0).Memories().EraseMemoryAll();
    Trace(0, 0).SetTraceDisplay(kDisplayData);
  });
  // The second run repeats the rows with the other trace active, so a put that went to the active
  // trace would miss the one the checks read.
  RunMemberRows(*TraceData(1, 1).Get(), ISCPI_CALCulate_TRACe_DATA::kInfo, rows, [&] {
    Reset();
    Trace(0, 0).Memories().EraseMemoryAll();
    Trace(0, 0).SetTraceDisplay(kDisplayData);
    SelectTrace(Views(), 0, 1);  // the indexed node does not follow the selection
  });
}

TEST_F(TraceDataMembersTest, ReceiverTracesTakeNoMeasuredDataAndIndicesAreChecked) {
  Reset();
  Trace(0, 0).SetMeasParameterText("R1");
  // The count is right for the sweep, so the refusal can only come from what the trace measures.
  const std::vector<double> values(2 * kPoints, 0.125);
  // Point 1 of S11 still holds Reset's 0.1 + 0.01, so the values were not stored under that
  // parameter either.
  const MemberRow refused[] = {Refuses(Call::Put, "SDATa", {DoublesToVariant(values)}, 200, u"Execution error",
                                       [this](auto&) { EXPECT_DOUBLE_EQ(Range(0).ScanPoint(1)->Data[0][0].re, 0.11); })};
  // Run without a reset function, which would turn the trace back into S21 and make the put
  // acceptable.
  RunMemberRows(*SelectedData(1).Get(), ISCPI_CALCulate_SELected_DATA::kInfo, refused);

  const MemberRow traceRows[] = {
      Refuses(Call::Get, "FDATa", {}, 202, u"Trace index out of range"),
      Refuses(Call::Get, "XAXis", {}, 202, u"Trace index out of range"),
      Refuses(Call::Put, "SDATa", {DoublesToVariant(values)}, 202, u"Trace index out of range"),
      Refuses(Call::Put, "SMEMory", {DoublesToVariant(values)}, 202, u"Trace index out of range"),
  };
  // The channel has two traces: 3 is the first index past them and 0 lies below the first.
  for (const std::int32_t tr : {3, 0, 17}) RunMemberRows(*TraceData(1, tr).Get(), ISCPI_CALCulate_TRACe_DATA::kInfo, traceRows);
  const MemberRow channelRows[] = {Refuses(Call::Get, "SDATa", {}, 201, u"Channel index out of range")};
  for (const std::int32_t ch : {0, 17}) {
    // The channel is checked on both routes, by index and through the active trace, with the same
    // error.
    RunMemberRows(*TraceData(ch, 1).Get(), ISCPI_CALCulate_TRACe_DATA::kInfo, channelRows);
    RunMemberRows(*SelectedData(ch).Get(), ISCPI_CALCulate_SELected_DATA::kInfo, channelRows);
  }
}

TEST_F(TraceDataMembersTest, WhatTheTreeWritesTheScpiQueriesRead) {
  Reset();
  const std::vector<double> values = Pairs(0.25, 0.03);
  // Written through the active trace, then read below both by SCPI and through trace 1, which are
  // one and the same trace after Reset.
  ASSERT_EQ(SelectedData(1)->put_SDATa(DoublesToVariant(values)), com::S_OK);
  ExpectNearly(orbel::test::SplitReals(Ask("CALC1:DATA:SDAT?")), values);
  com::Variant fdata;
  ASSERT_EQ(TraceData(1, 1)->get_FDATa(&fdata), com::S_OK);
  ExpectNearly(Doubles(fdata), orbel::test::SplitReals(Ask("CALC1:TRAC1:DATA:FDAT?")));
  // Asked last, so an error left by either query above would show here.
  EXPECT_EQ(Error(), "0,\"No error\"");
}

}  // namespace
}  // namespace trace_data_test
}  // namespace orbel::automation::test
