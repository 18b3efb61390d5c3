#include "automation/variant_to_double_vector.h"

#include "automation/com_errors.h"
#include "automation/com_text.h"
#include "foundation/errors.h"
#include "platform/com/safe_array.h"

namespace orbel::automation {
namespace {

// Appends count elements that lie stride apart from the flat position first.
void AppendElements(const com::SafeArray& array, std::uint64_t first, std::uint64_t stride, std::uint32_t count,
                    std::vector<double>& out) {
  if (array.ElementType() == com::VT_R8 && stride == 1) {
    // The common case: a plain run of doubles.
    const std::size_t start = out.size();
    out.resize(start + count);
    if (!array.CopyDoubles(first, std::span<double>(out).subspan(start))) throw EComResult(com::E_INVALIDARG);
    return;
  }
  out.reserve(out.size() + count);
  com::Variant element;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (com::Failed(array.GetFlat(first + i * stride, element))) throw EComResult(com::E_INVALIDARG);
    out.push_back(ConvertToDouble(element));
  }
}

}  // namespace

void VariantToDoubleVector(const com::Variant& value, std::vector<double>& out) {
  out.clear();
  const com::Variant* held = com::Dereference(value);
  if (!held) throw EComResult(com::E_INVALIDARG);
  if (!(held->Type() & com::VT_ARRAY)) throw ParameterError();
  const com::SafeArray* array = held->ArrayValue();
  if (!array || com::Failed(array->Validate())) throw EComResult(com::E_INVALIDARG);
  if (array->Dimensions() == 1) {
    AppendElements(*array, 0, 1, array->Bound(0).count, out);
    return;
  }
  if (array->Dimensions() != 2) throw ParameterError();
  const std::uint32_t rows = array->Bound(0).count;
  const std::uint32_t columns = array->Bound(1).count;
  if (columns == 1) {
    AppendElements(*array, 0, 1, rows, out);  // a column, and a 1 x 1 array
  } else if (rows == 1) {
    AppendElements(*array, 0, 1, columns, out);  // a row: with one row the elements lie side by side
  } else {
    throw ParameterError();
  }
}

std::vector<double> VariantToDoubles(const com::Variant& value) {
  std::vector<double> values;
  VariantToDoubleVector(value, values);
  return values;
}

}  // namespace orbel::automation
