#pragma once
// Little-endian numbers in module memory records, at any alignment.
#include <bit>
#include <cstdint>
#include <cstring>

namespace orbel {

template <class T>
T LittleEndianAt(const std::uint8_t* p) {
  static_assert(std::endian::native == std::endian::little, "module records are read in place");
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

template <class T>
void PutLittleEndian(std::uint8_t* p, T value) {
  static_assert(std::endian::native == std::endian::little, "module records are written in place");
  std::memcpy(p, &value, sizeof value);
}

}  // namespace orbel
