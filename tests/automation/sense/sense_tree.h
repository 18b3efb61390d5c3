#pragma once
// The CALCulate suite's automation tree reached through SENSe(Ch), with the row checks the
// SENSe suites share: a SCPI query's reply after a row, and an array row against a query.
#include <memory>
#include <string>
#include <vector>

#include "automation/calculate/calculate_tree.h"
#include "automation/variant_to_double_vector.h"
#include "platform/com/safe_array.h"
#include "scpi/command_cases.h"

namespace orbel::automation::test {

// A list of numbers as a client sends it: a 1-D array, one row or one column.
enum class Shape { Flat, OneRow, OneColumn };

inline com::Variant Doubles(const std::vector<double>& values, Shape shape = Shape::Flat) {
  if (shape == Shape::Flat)
    return com::Variant::Array(std::make_shared<const com::SafeArray>(com::SafeArray::OfDoubles(values)));
  const auto n = static_cast<std::int32_t>(values.size());
  const auto count = static_cast<std::uint32_t>(n);
  auto array = shape == Shape::OneRow ? com::SafeArray::Create(com::VT_R8, {{0, 1}, {0, count}})
                                      : com::SafeArray::Create(com::VT_R8, {{0, count}, {0, 1}});
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t row[] = {0, i}, column[] = {i, 0};
    EXPECT_EQ(array->PutElement(shape == Shape::OneRow ? row : column, com::Variant::R8(values[static_cast<std::size_t>(i)])),
              com::S_OK);
  }
  return com::Variant::Array(std::make_shared<const com::SafeArray>(std::move(*array)));
}

inline std::vector<double> NumbersOf(const com::Variant& v) {
  std::vector<double> out;
  VariantToDoubleVector(v, out);
  return out;
}

class SenseTree : public CalculateTree {
protected:
  com::ComPtr<ISCPI_SENSe> Sense(std::int32_t ch) {
    return Child<ISCPI_SENSe>([&](auto** r) { return root->get_SENSe(ch, r); });
  }
  RowCheck Replies(std::string query, std::string want) {
    return [this, query, want](const com::Variant&) { EXPECT_EQ(Ask(query), want); };
  }
  // An array row that gives what the query reads, not empty.
  RowCheck GivesReply(std::string query) {
    return [this, query](const com::Variant& got) {
      const std::vector<double> values = NumbersOf(got);
      EXPECT_FALSE(values.empty());
      EXPECT_EQ(orbel::test::ScpiReals(values), Ask(query));
    };
  }
};

}  // namespace orbel::automation::test
