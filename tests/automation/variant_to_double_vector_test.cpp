/*
 * Exercises VariantToDoubleVector, which reads numbers out of a one-dimensional, 1 x N or N x 1
 * array held in a variant. ArrayOf builds the input arrays. Accepted inputs are converted
 * directly, while refused ones go through Convert, which runs the conversion inside GuardMember so
 * that a raised error comes back as an HRESULT with separate error information. That information
 * outlives a call, so the refusal test takes it before and after every conversion.
 */
#include "automation/variant_to_double_vector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "automation/com_errors.h"
#include "automation_fixture.h"
#include "automation/com_text.h"
#include "platform/com/error_info.h"
#include "platform/com/safe_array.h"

namespace orbel::automation {
namespace {

using com::SafeArray;
using com::SafeArrayBound;
using com::Variant;

// An array of one element type holding values, filled in flat order.
Variant ArrayOf(com::VarType element, std::vector<SafeArrayBound> bounds, const std::vector<Variant>& values) {
  auto array = SafeArray::Create(element, bounds);
  EXPECT_TRUE(array);
  std::vector<std::int32_t> at(bounds.size());
  for (std::size_t flat = 0; flat < values.size(); ++flat) {
    // Splits the flat position into one index per dimension, the first running fastest. With
    // bounds {1, 1} and {0, 3}, flat 2 gives 1 + 2 % 1 = 1, then 0 + 2 % 3 = 2, so the place is
    // {1, 2}. A dimension of count 0 would divide by zero, so such an array must come with no
    // values, as the "empty" case does.
    std::size_t rest = flat;
    for (std::size_t d = 0; d < bounds.size(); ++d) {
      at[d] = bounds[d].lowerBound + static_cast<std::int32_t>(rest % bounds[d].count);
      rest /= bounds[d].count;
    }
    EXPECT_EQ(array->PutElement(at, values[flat]), com::S_OK);
  }
  return Variant::Array(std::make_shared<const SafeArray>(std::move(*array)));
}

std::vector<Variant> Doubles(std::initializer_list<double> values) {
  std::vector<Variant> out;
  for (double v : values) out.push_back(Variant::R8(v));
  return out;
}

using test::Text;

// The error a conversion raised: its HRESULT and description, as a member reports them.
struct Outcome {
  com::HRESULT result;
  std::vector<double> values;
};

Outcome Convert(const Variant& value) {
  Outcome outcome{com::S_OK, {}};
  // The lambda fills outcome.values by reference, so whatever was converted before an error is
  // still there for the test to inspect.
  outcome.result = GuardMember(com::kIidDispatch, [&] {
    VariantToDoubleVector(value, outcome.values);
    return com::S_OK;
  });
  return outcome;
}

TEST(VariantToDoubleVector, ShapesAndElementTypes) {
  // Kept outside the table because it serves three cases, directly and behind two kinds of
  // reference, and is examined again after all conversions.
  const Variant kept = ArrayOf(com::VT_R8, {{-5, 3}}, Doubles({1.5, -2, 3}));
  struct Case {
    const char* name;
    Variant value;
    std::vector<double> expected;
  };
  // The integer cases sit where a wrong width or sign would show: 255 would become -1 as a signed
  // byte, and 1 << 63 would turn negative as a signed 64-bit value. A true BOOL converts to -1,
  // not 1. The 64-bit values are powers of two, which a double holds exactly, so plain equality
  // works.
  const Case cases[] = {
      {"lower bound 0", ArrayOf(com::VT_R8, {{0, 3}}, Doubles({1.5, -2, 3})), {1.5, -2, 3}},
      {"lower bound 1", ArrayOf(com::VT_R8, {{1, 3}}, Doubles({1.5, -2, 3})), {1.5, -2, 3}},
      {"lower bound -5", kept, {1.5, -2, 3}},
      {"by reference", Variant::Reference(kept), {1.5, -2, 3}},
      {"reference to a variant", Variant::Reference(kept, true), {1.5, -2, 3}},
      {"1 x N", ArrayOf(com::VT_R8, {{1, 1}, {0, 3}}, Doubles({1.5, -2, 3})), {1.5, -2, 3}},
      {"N x 1", ArrayOf(com::VT_R8, {{0, 3}, {1, 1}}, Doubles({1.5, -2, 3})), {1.5, -2, 3}},
      {"1 x 1", ArrayOf(com::VT_R8, {{7, 1}, {-1, 1}}, Doubles({4})), {4}},
      {"empty", ArrayOf(com::VT_R8, {{1, 0}}, {}), {}},
      {"R4", ArrayOf(com::VT_R4, {{0, 2}}, {Variant::R4(0.5f), Variant::R4(-8)}), {0.5, -8}},
      {"I1", ArrayOf(com::VT_I1, {{0, 1}}, {Variant::Integer(com::VT_I1, -128)}), {-128}},
      {"UI1", ArrayOf(com::VT_UI1, {{0, 1}}, {Variant::Unsigned(com::VT_UI1, 255)}), {255}},
      {"I2", ArrayOf(com::VT_I2, {{0, 1}}, {Variant::Integer(com::VT_I2, -32768)}), {-32768}},
      {"UI2", ArrayOf(com::VT_UI2, {{0, 1}}, {Variant::Unsigned(com::VT_UI2, 65535)}), {65535}},
      {"I4", ArrayOf(com::VT_I4, {{0, 1}}, {Variant::I4(-7)}), {-7}},
      {"UI4", ArrayOf(com::VT_UI4, {{0, 1}}, {Variant::Unsigned(com::VT_UI4, 4000000000u)}), {4e9}},
      {"I8", ArrayOf(com::VT_I8, {{0, 1}}, {Variant::Integer(com::VT_I8, -(1LL << 40))}), {-1099511627776.0}},
      {"UI8", ArrayOf(com::VT_UI8, {{0, 1}}, {Variant::Unsigned(com::VT_UI8, 1ULL << 63)}), {9223372036854775808.0}},
      {"BOOL", ArrayOf(com::VT_BOOL, {{0, 2}}, {Variant::Bool(com::kVariantTrue), Variant::Bool(0)}), {-1, 0}},
      {"variants of numbers", ArrayOf(com::VT_VARIANT, {{0, 3}}, {Variant::I4(2), Variant::R8(0.25), Variant::Bool(0)}),
       {2, 0.25, 0}},
      {"numeric texts", ArrayOf(com::VT_BSTR, {{0, 3}}, {Text(u"1.5"), Text(u" 2"), Text(u"1e3")}), {1.5, 2, 1000}},
      {"texts in variants", ArrayOf(com::VT_VARIANT, {{0, 1}}, {Text(u"-4")}), {-4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> out{99};  // emptied first
    VariantToDoubleVector(c.value, out);
    EXPECT_EQ(out, c.expected);
  }
  // The caller's array is read, not changed.
  Variant element;
  ASSERT_EQ(kept.ArrayValue()->GetFlat(0, element), com::S_OK);
  EXPECT_EQ(element.R8Value(), 1.5);
  EXPECT_EQ(kept.Type(), com::VT_ARRAY | com::VT_R8);
}

TEST(VariantToDoubleVector, RefusedShapesAndElements) {
  const com::HRESULT kParameterError = com::MakeHresult(0x800402DC);
  const com::HRESULT kNoNumber = com::MakeHresult(0x80040200);
  // Storage for exactly two doubles. A count of 3 asks for more than that, while the overflow case
  // asks for just 2, so only its bounds are wrong: the second index would be 2147483648, one past
  // the largest 32-bit value.
  std::vector<std::byte> twoDoubles(2 * sizeof(double));
  struct Case {
    const char* name;
    Variant value;
    com::HRESULT result;
    const char16_t* description;  // null: no error information
    // What the output holds after the refusal. The texts "1", "x1", "2" leave {1}: elements are
    // converted in order and the first bad one stops the work.
    std::vector<double> before;
  };
  const Case cases[] = {
      {"2 x 2", ArrayOf(com::VT_R8, {{0, 2}, {0, 2}}, Doubles({1, 2, 3, 4})), kParameterError, u"Parameter error", {}},
      {"3-D", ArrayOf(com::VT_R8, {{0, 1}, {0, 1}, {0, 1}}, Doubles({1})), kParameterError, u"Parameter error", {}},
      {"a plain number", Variant::R8(1), kParameterError, u"Parameter error", {}},
      {"a text that is no number", ArrayOf(com::VT_BSTR, {{0, 3}}, {Text(u"1"), Text(u"x1"), Text(u"2")}), kNoNumber,
       u"Type mismatch", {1}},
      {"a null element", ArrayOf(com::VT_VARIANT, {{0, 1}}, {Variant::Null()}), kNoNumber, u"Type mismatch", {}},
      {"no dimension", Variant::Array(std::make_shared<const SafeArray>(SafeArray::FromParts(com::VT_R8, {}, {}))),
       com::E_INVALIDARG, nullptr, {}},
      {"count beyond the data",
       Variant::Array(std::make_shared<const SafeArray>(SafeArray::FromParts(com::VT_R8, {{0, 3}}, twoDoubles))),
       com::E_INVALIDARG, nullptr, {}},
      {"bounds that overflow",
       Variant::Array(std::make_shared<const SafeArray>(
           SafeArray::FromParts(com::VT_R8, {{std::numeric_limits<std::int32_t>::max(), 2}}, twoDoubles))),
       com::E_INVALIDARG, nullptr, {}},
      {"no array behind the flag", Variant::Array(nullptr), com::E_INVALIDARG, nullptr, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops error information left by an earlier case, which would otherwise be taken for this
    // one's where none is expected.
    com::TakeErrorInfo();
    const Outcome outcome = Convert(c.value);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.values, c.before);
    const auto info = com::TakeErrorInfo();
    // Asserted because the comparison below relies on it: once both sides agree, info being
    // present means the description is not null.
    ASSERT_EQ(info.has_value(), c.description != nullptr);
    if (info) {
      EXPECT_EQ(info->description, c.description);
    }
  }
}

TEST(VariantToDoubleVector, NestingBeyondTheBoundIsRefused) {
  // Entry i is the array behind i references, so the last entry, at kMaxVariantDepth + 1, is the
  // first one beyond the bound.
  std::vector<Variant> chain(com::kMaxVariantDepth + 2);
  chain[0] = ArrayOf(com::VT_R8, {{0, 1}}, Doubles({3}));
  for (std::size_t i = 1; i < chain.size(); ++i) chain[i] = Variant::Reference(chain[i - 1], true);
  // Exactly kMaxVariantDepth references are still followed, and one more is refused. The two lines
  // together pin the limit from both sides.
  EXPECT_EQ(Convert(chain[com::kMaxVariantDepth]).values, std::vector<double>{3});
  EXPECT_EQ(Convert(chain.back()).result, com::E_INVALIDARG);
  // The same depth inside an element.
  const Variant deepElement = ArrayOf(com::VT_VARIANT, {{0, 1}}, {chain.back()});
  // The outer array is not nested at all, so this refusal can only come from the bound being
  // applied to the element as well.
  EXPECT_EQ(Convert(deepElement).result, com::E_INVALIDARG);
}

}  // namespace
}  // namespace orbel::automation
