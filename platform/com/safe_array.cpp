/*
 * Stores automation arrays of one or more dimensions, with elements in one of three places:
 * variants, texts, or raw bytes for the fixed-size types. The bounds claim an element count and
 * the storage holds one; Validate demands that both agree. Create builds matching storage itself,
 * while FromParts takes its parts unchecked, so index lookups validate before they trust the
 * bounds. Element access by indices turns them into a flat position first, then reads or writes at
 * that position.
 */
#include "platform/com/safe_array.h"

#include <cstring>
#include <limits>
#include <new>

namespace orbel::com {
namespace {

// The bytes carry no type or alignment of their own, so values are copied in and out rather than
// reached through a cast pointer.
template <class T>
T Load(const std::byte* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <class T>
void Store(std::byte* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

// The highest index must fit 32 signed bits. The sum is made in 64 bits so that it cannot
// overflow: lower bound 2147483647 with count 1 fits, with count 2 it does not. An empty dimension
// has no highest index and passes.
bool BoundsFit(const SafeArrayBound& b) {
  return b.count == 0 || std::int64_t{b.lowerBound} + b.count - 1 <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// Gives 0 for variants and texts, which do not live in the byte buffer, as well as for unsupported
// types. Callers must test for the first two before they read 0 as a refusal.
std::size_t ElementSize(VarType element) {
  switch (element) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: return 8;
    default: return 0;
  }
}

std::optional<std::uint64_t> SafeArray::ClaimedCount() const {
  std::uint64_t total = 1;
  for (const auto& b : bounds_) {
    // Dividing the limit finds an overflow before the multiplication can wrap; the test for 0
    // guards the division. An empty dimension makes the total 0.
    if (b.count != 0 && total > std::numeric_limits<std::uint64_t>::max() / b.count) return std::nullopt;
    total *= b.count;
  }
  return total;
}

std::uint64_t SafeArray::StoredCount() const {
  if (element_ == VT_VARIANT) return variants_.size();
  if (element_ == VT_BSTR) return texts_.size();
  const std::size_t size = ElementSize(element_);
  return size == 0 ? 0 : bytes_.size() / size;
}

HRESULT SafeArray::Validate() const {
  if (bounds_.empty() || bounds_.size() > kMaxArrayDimensions) return E_INVALIDARG;
  if (element_ != VT_VARIANT && element_ != VT_BSTR && ElementSize(element_) == 0) return E_INVALIDARG;
  for (const auto& b : bounds_) {
    if (!BoundsFit(b)) return E_INVALIDARG;
  }
  const auto claimed = ClaimedCount();
  if (!claimed) return E_INVALIDARG;
  const std::size_t size = ElementSize(element_);
  // Division would hide a broken last element: 10 bytes of 4-byte elements would count as 2 and
  // match a claim of 2.
  if (size != 0 && bytes_.size() % size != 0) return E_INVALIDARG;
  return *claimed == StoredCount() ? S_OK : E_INVALIDARG;
}

std::optional<SafeArray> SafeArray::Create(VarType element, std::vector<SafeArrayBound> bounds) {
  SafeArray a;
  a.element_ = element;
  a.bounds_ = std::move(bounds);
  const auto claimed = a.ClaimedCount();
  if (!claimed || a.bounds_.empty() || a.bounds_.size() > kMaxArrayDimensions) return std::nullopt;
  for (const auto& b : a.bounds_) {
    if (!BoundsFit(b)) return std::nullopt;
  }
  const std::size_t size = ElementSize(element);
  // Nothing larger than the address space can hold is attempted.
  constexpr std::uint64_t kMaxBytes = std::numeric_limits<std::ptrdiff_t>::max() / 2;
  try {
    if (element == VT_VARIANT) {
      // Comparing against a quotient keeps the size calculation from overflowing, and makes the
      // narrowing to size_t below lossless.
      if (*claimed > kMaxBytes / sizeof(Variant)) return std::nullopt;
      a.variants_.resize(static_cast<std::size_t>(*claimed));
    } else if (element == VT_BSTR) {
      if (*claimed > kMaxBytes / sizeof(Bstr)) return std::nullopt;
      a.texts_.resize(static_cast<std::size_t>(*claimed));
    } else if (size != 0) {
      if (*claimed > kMaxBytes / size) return std::nullopt;
      a.bytes_.resize(static_cast<std::size_t>(*claimed * size));
    } else {
      return std::nullopt;
    }
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  return a;
}

SafeArray SafeArray::OfDoubles(std::span<const double> values) {
  SafeArray a;
  a.element_ = VT_R8;
  a.bounds_ = {{0, static_cast<std::uint32_t>(values.size())}};
  const auto* from = reinterpret_cast<const std::byte*>(values.data());
  a.bytes_.assign(from, from + values.size_bytes());  // one pass, no zero fill first
  return a;
}

SafeArray SafeArray::FromParts(VarType element, std::vector<SafeArrayBound> bounds, std::vector<std::byte> bytes,
                               std::vector<Variant> variants, std::vector<Bstr> texts) {
  SafeArray a;
  a.element_ = element;
  a.bounds_ = std::move(bounds);
  a.bytes_ = std::move(bytes);
  a.variants_ = std::move(variants);
  a.texts_ = std::move(texts);
  return a;
}

// The first index varies fastest. With lower bounds 1 and counts 3 and 4, the indices (3, 2) give
// 2 + 1 * 3 = 5. Since Validate has matched claim and storage, a returned position always lies
// inside the storage, and PutElement relies on that.
std::optional<std::uint64_t> SafeArray::FlatPosition(std::span<const std::int32_t> indices) const {
  if (indices.size() != bounds_.size() || Validate() != S_OK) return std::nullopt;
  std::uint64_t position = 0;
  std::uint64_t stride = 1;
  for (std::size_t d = 0; d < bounds_.size(); ++d) {
    const std::int64_t offset = std::int64_t{indices[d]} - bounds_[d].lowerBound;
    if (offset < 0 || offset >= std::int64_t{bounds_[d].count}) return std::nullopt;
    position += static_cast<std::uint64_t>(offset) * stride;
    stride *= bounds_[d].count;
  }
  return position;
}

HRESULT SafeArray::GetElement(std::span<const std::int32_t> indices, Variant& out) const {
  const auto position = FlatPosition(indices);
  return position ? GetFlat(*position, out) : DISP_E_BADINDEX;
}

HRESULT SafeArray::GetFlat(std::uint64_t position, Variant& out) const {
  // This one check protects all three storages. An unsupported element type stores 0 elements and
  // so ends here too.
  if (position >= StoredCount()) return DISP_E_BADINDEX;
  const auto p = static_cast<std::size_t>(position);
  if (element_ == VT_VARIANT) {
    out = variants_[p];
    return S_OK;
  }
  if (element_ == VT_BSTR) {
    out = Variant::Text(texts_[p]);
    return S_OK;
  }
  const std::byte* at = bytes_.data() + p * ElementSize(element_);
  switch (element_) {
    case VT_I1: out = Variant::Integer(element_, Load<std::int8_t>(at)); break;
    case VT_UI1: out = Variant::Unsigned(element_, Load<std::uint8_t>(at)); break;
    case VT_I2: case VT_BOOL: out = Variant::Integer(element_, Load<std::int16_t>(at)); break;
    case VT_UI2: out = Variant::Unsigned(element_, Load<std::uint16_t>(at)); break;
    case VT_I4: case VT_INT: out = Variant::Integer(element_, Load<std::int32_t>(at)); break;
    case VT_ERROR: out = Variant::Error(Load<std::int32_t>(at)); break;
    case VT_UI4: case VT_UINT: out = Variant::Unsigned(element_, Load<std::uint32_t>(at)); break;
    case VT_I8: out = Variant::Integer(element_, Load<std::int64_t>(at)); break;
    case VT_UI8: out = Variant::Unsigned(element_, Load<std::uint64_t>(at)); break;
    case VT_R4: out = Variant::R4(Load<float>(at)); break;
    case VT_R8: out = Variant::R8(Load<double>(at)); break;
    default: return DISP_E_BADVARTYPE;
  }
  return S_OK;
}

bool SafeArray::CopyDoubles(std::uint64_t position, std::span<double> out) const {
  // Subtracting from the count avoids the wrap that position plus size could cause. Of 10
  // elements, position 8 allows 2 but not 3; position 10 allows only an empty span, which succeeds
  // without copying.
  if (element_ != VT_R8 || position > StoredCount() || out.size() > StoredCount() - position) return false;
  if (!out.empty()) std::memcpy(out.data(), bytes_.data() + position * sizeof(double), out.size_bytes());
  return true;
}

// Nothing is converted: unless the elements are variants, the value must have exactly the element
// type. An invalid array reports a bad index, as a wrong index does.
HRESULT SafeArray::PutElement(std::span<const std::int32_t> indices, const Variant& value) {
  const auto position = FlatPosition(indices);
  if (!position) return DISP_E_BADINDEX;
  const auto p = static_cast<std::size_t>(*position);
  if (element_ == VT_VARIANT) {
    variants_[p] = value;
    return S_OK;
  }
  if (value.Type() != element_) return DISP_E_TYPEMISMATCH;
  if (element_ == VT_BSTR) {
    texts_[p] = value.TextValue();
    return S_OK;
  }
  std::byte* at = bytes_.data() + p * ElementSize(element_);
  // Integers are stored by width alone, so signed and unsigned types share a case and the cast
  // keeps the low bits. R4 and R8 need their own branch because their bits are those of a
  // floating-point value.
  switch (ElementSize(element_)) {
    case 1: Store(at, static_cast<std::uint8_t>(value.UnsignedValue())); break;
    case 2: Store(at, static_cast<std::uint16_t>(value.UnsignedValue())); break;
    case 4:
      if (element_ == VT_R4) Store(at, value.R4Value());
      else Store(at, static_cast<std::uint32_t>(value.UnsignedValue()));
      break;
    default:
      if (element_ == VT_R8) Store(at, value.R8Value());
      else Store(at, value.UnsignedValue());
      break;
  }
  return S_OK;
}

}  // namespace orbel::com
