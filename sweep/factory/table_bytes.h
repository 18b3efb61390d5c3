#pragma once
// Fields of the factory tables as the instrument stores them: little-endian integers and
// IEEE floats at a byte position, and text fields of a fixed width.
#include <cstdint>
#include <cstring>
#include <string>

namespace orbel::table_bytes {

inline std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::int16_t I16(const std::uint8_t* p) { return static_cast<std::int16_t>(U16(p)); }
inline std::uint32_t U32(const std::uint8_t* p) { return U16(p) | (std::uint32_t(U16(p + 2)) << 16); }
inline std::int32_t I32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }
inline float F32(const std::uint8_t* p) {
  const std::uint32_t bits = U32(p);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
inline double F64(const std::uint8_t* p) {
  const std::uint64_t bits = U32(p) | (std::uint64_t(U32(p + 4)) << 32);
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

// A text field of `width` characters, up to its first zero.
inline std::string Text(const std::uint8_t* p, std::size_t width) {
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(p, 0, width));
  return std::string(reinterpret_cast<const char*>(p), end ? static_cast<std::size_t>(end - p) : width);
}

}  // namespace orbel::table_bytes
