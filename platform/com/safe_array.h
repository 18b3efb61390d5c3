#pragma once
// An automation array: an element type and, per dimension, a lower bound and an element count.
// Elements are stored with the first index varying fastest. An array built here is sound; one
// assembled from a peer's parts (FromParts) may claim more than it holds, so every reader calls
// Validate first, and every element access is bounds-checked.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/com/variant.h"

namespace orbel::com {

struct SafeArrayBound {
  std::int32_t lowerBound = 0;
  std::uint32_t count = 0;
};

// The most dimensions an array may have.
inline constexpr std::size_t kMaxArrayDimensions = 60;

// Bytes of one element of a fixed-size element type; 0 for VARIANT, BSTR and unknown types.
std::size_t ElementSize(VarType element);

class SafeArray {
public:
  // A zero-filled array (empty texts, empty variants); nothing for 0 dimensions, too many,
  // an element type that arrays do not hold, bounds that overflow or a size beyond memory.
  static std::optional<SafeArray> Create(VarType element, std::vector<SafeArrayBound> bounds);
  // One dimension with lower bound 0 holding the doubles.
  static SafeArray OfDoubles(std::span<const double> values);
  // As a peer describes it; checked by Validate, never trusted.
  static SafeArray FromParts(VarType element, std::vector<SafeArrayBound> bounds, std::vector<std::byte> bytes,
                             std::vector<Variant> variants = {}, std::vector<Bstr> texts = {});

  VarType ElementType() const { return element_; }
  std::size_t Dimensions() const { return bounds_.size(); }
  // dimension is 0-based here; the caller keeps it below Dimensions().
  const SafeArrayBound& Bound(std::size_t dimension) const { return bounds_[dimension]; }

  // S_OK when the dimensions, bounds and element count agree with the data; else E_INVALIDARG.
  HRESULT Validate() const;
  // The number of elements the bounds claim; nothing when it overflows.
  std::optional<std::uint64_t> ClaimedCount() const;

  // One element by its indices (one per dimension, in the array's own bounds); DISP_E_BADINDEX
  // for a wrong count of indices or an index outside its bounds.
  HRESULT GetElement(std::span<const std::int32_t> indices, Variant& out) const;
  HRESULT PutElement(std::span<const std::int32_t> indices, const Variant& value);
  // The element at a 0-based flat position, bounds-checked.
  HRESULT GetFlat(std::uint64_t position, Variant& out) const;
  // A run of doubles at a flat position; false unless an R8 array holds them all.
  bool CopyDoubles(std::uint64_t position, std::span<double> out) const;
  // The stored elements of a fixed-size element type, first index fastest, each in its own
  // width (host byte order); empty for VARIANT and BSTR arrays.
  std::span<const std::byte> FixedBytes() const { return bytes_; }

private:
  std::optional<std::uint64_t> FlatPosition(std::span<const std::int32_t> indices) const;
  std::uint64_t StoredCount() const;

  VarType element_ = VT_EMPTY;
  std::vector<SafeArrayBound> bounds_;
  std::vector<std::byte> bytes_;   // fixed-size element types
  std::vector<Variant> variants_;  // VT_VARIANT
  std::vector<Bstr> texts_;        // VT_BSTR
};

}  // namespace orbel::com
