/*
 * Builds arrays from a VarType and a list of bounds and checks how indices map to elements, which
 * accesses are refused and which shapes count as valid. Create returns an optional that is empty
 * for a shape it refuses, while FromParts accepts claimed bounds beside raw bytes and leaves the
 * judgement to Validate. The tests share no state, and DoubleBytes supplies the raw element data
 * for the claimed shapes.
 */
#include "platform/com/safe_array.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>

namespace orbel::com {
namespace {

// Copies the doubles as they lie in memory, so the bytes are in the host's order and there are
// eight for each value.
std::vector<std::byte> DoubleBytes(std::initializer_list<double> values) {
  std::vector<std::byte> bytes(values.size() * sizeof(double));
  std::memcpy(bytes.data(), std::data(values), bytes.size());
  return bytes;
}

TEST(ComSafeArray, ElementsByIndexWithTheFirstIndexFastest) {
  // A bound is a lower bound and a count: the first index runs from -1 to 0 and the second from 5
  // to 7, six elements in all.
  auto array = SafeArray::Create(VT_I4, {{-1, 2}, {5, 3}});
  ASSERT_TRUE(array);
  for (std::int32_t j = 5; j < 8; ++j) {
    for (std::int32_t i = -1; i < 1; ++i) {
      const std::array<std::int32_t, 2> at{i, j};
      ASSERT_EQ(array->PutElement(at, Variant::I4(10 * j + i)), S_OK);
    }
  }
  Variant v;
  // The flat position is (i + 1) + 2 * (j - 5), so position 1 holds 10 * 5 + 0 = 50 and position 2
  // holds 10 * 6 - 1 = 59.
  ASSERT_EQ(array->GetFlat(1, v), S_OK);  // (0, 5)
  EXPECT_EQ(v.IntValue(), 50);
  ASSERT_EQ(array->GetFlat(2, v), S_OK);  // (-1, 6)
  EXPECT_EQ(v.IntValue(), 59);
  const std::array<std::int32_t, 2> last{0, 7};
  ASSERT_EQ(array->GetElement(last, v), S_OK);
  EXPECT_EQ(v.Type(), VT_I4);
  EXPECT_EQ(v.IntValue(), 70);
  EXPECT_EQ(array->PutElement(last, Variant::R8(1.0)), DISP_E_TYPEMISMATCH);
}

TEST(ComSafeArray, EveryAccessIsBoundsChecked) {
  const auto array = SafeArray::Create(VT_R8, {{1, 3}});
  ASSERT_TRUE(array);
  Variant v;
  // Valid indices are 1 to 3. 0 and 4 lie just outside, and the minimum would overflow 32 bits if
  // the lower bound were subtracted in that width.
  const std::int32_t outside[] = {0, 4, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
  for (const std::int32_t index : outside) {
    const std::array<std::int32_t, 1> at{index};
    EXPECT_EQ(array->GetElement(at, v), DISP_E_BADINDEX) << index;
  }
  const std::array<std::int32_t, 2> twoIndices{1, 1};
  EXPECT_EQ(array->GetElement(twoIndices, v), DISP_E_BADINDEX);
  EXPECT_EQ(array->GetFlat(3, v), DISP_E_BADINDEX);
  std::array<double, 2> run{};
  // A run must fit whole and is not shortened: positions 1 and 2 exist, but a run of two from 2
  // would need position 3.
  EXPECT_TRUE(array->CopyDoubles(1, run));
  EXPECT_FALSE(array->CopyDoubles(2, run));
}

// What a peer may claim: each shape is refused before any element is read.
TEST(ComSafeArray, ValidateRefusesClaimsTheDataDoesNotBackUp) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* name;
    VarType element;
    std::vector<SafeArrayBound> bounds;
    std::vector<std::byte> bytes;
    HRESULT expected;
  };
  // With a count of 1 the last index is kMax itself; a count of 2 would need kMax + 1, which an
  // int32 cannot hold. Twelve bytes make one and a half doubles. The object row has no elements
  // and no bytes, so its element type alone is the reason for refusal.
  const Case cases[] = {
      {"sound", VT_R8, {{0, 2}}, DoubleBytes({1, 2}), S_OK},
      {"empty", VT_R8, {{3, 0}}, {}, S_OK},
      {"last index at the top", VT_R8, {{kMax, 1}}, DoubleBytes({1}), S_OK},
      {"no dimension", VT_R8, {}, DoubleBytes({1}), E_INVALIDARG},
      {"upper bound overflows", VT_R8, {{kMax, 2}}, DoubleBytes({1, 2}), E_INVALIDARG},
      {"count beyond the data", VT_R8, {{0, 3}}, DoubleBytes({1, 2}), E_INVALIDARG},
      {"data beyond the count", VT_R8, {{0, 1}}, DoubleBytes({1, 2}), E_INVALIDARG},
      {"product overflows", VT_UI1, std::vector<SafeArrayBound>(3, {0, 0xFFFFFFFFu}), {}, E_INVALIDARG},
      {"a part of an element", VT_R8, {{0, 1}}, std::vector<std::byte>(12), E_INVALIDARG},
      {"objects", VT_DISPATCH, {{0, 0}}, {}, E_INVALIDARG},
      {"too many dimensions", VT_UI1, std::vector<SafeArrayBound>(kMaxArrayDimensions + 1, {0, 1}),
       std::vector<std::byte>(1), E_INVALIDARG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SafeArray array = SafeArray::FromParts(c.element, c.bounds, c.bytes);
    EXPECT_EQ(array.Validate(), c.expected);
    Variant v;
    // Rows with several dimensions repeat one bound, so the first lower bound serves for each
    // index.
    const std::vector<std::int32_t> first(c.bounds.size(), c.bounds.empty() ? 0 : c.bounds[0].lowerBound);
    if (c.expected != S_OK) {
      EXPECT_EQ(array.GetElement(first, v), DISP_E_BADINDEX);
    }
  }
  EXPECT_FALSE(SafeArray::Create(VT_R8, {{kMax, 2}}));
  EXPECT_FALSE(SafeArray::Create(VT_R8, std::vector<SafeArrayBound>(4, {0, 0xFFFFFFFFu})));
  EXPECT_FALSE(SafeArray::Create(VT_R8, {}));
}

}  // namespace
}  // namespace orbel::com
