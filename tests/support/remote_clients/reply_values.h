#pragma once
// The values of a reply as a client reads them: a comma-separated list of numbers, or an
// IEEE 488.2 definite-length block "#8" + eight digits + bytes of 32- or 64-bit floats in the
// order FORMat:BORDer names (NORMal most significant byte first); and the list form of
// values to send.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace orbel::test {

// Empty when the text is not such a block of whole values.
inline std::vector<double> DecodeRealBlock(std::string_view text, std::size_t size, bool swapped) {
  std::vector<double> out;
  if (text.size() < 10 || text.substr(0, 2) != "#8" || (size != 4 && size != 8)) return out;
  std::size_t bytes = 0;
  for (char c : text.substr(2, 8)) {
    if (c < '0' || c > '9') return out;
    bytes = bytes * 10 + static_cast<std::size_t>(c - '0');
  }
  if (text.size() != 10 + bytes || bytes % size != 0) return out;
  const bool bigEndian = !swapped;
  const bool reverse = bigEndian == (std::endian::native == std::endian::little);
  out.reserve(bytes / size);
  for (std::size_t k = 10; k < text.size(); k += size) {
    unsigned char b[8];
    for (std::size_t j = 0; j < size; ++j)
      b[j] = static_cast<unsigned char>(text[k + (reverse ? size - 1 - j : j)]);
    if (size == 8) {
      double d;
      std::memcpy(&d, b, 8);
      out.push_back(d);
    } else {
      float f;
      std::memcpy(&f, b, 4);
      out.push_back(f);
    }
  }
  return out;
}

// The numbers of a comma-separated reply.
inline std::vector<double> SplitReals(const std::string& text) {
  std::vector<double> out;
  std::size_t k = 0;
  while (k < text.size()) {
    std::size_t comma = text.find(',', k);
    if (comma == std::string::npos) comma = text.size();
    out.push_back(std::stod(text.substr(k, comma - k)));
    k = comma + 1;
  }
  return out;
}

// Values as a list to send, each to full precision.
inline std::string JoinReals(const std::vector<double>& values) {
  std::string out;
  out.reserve(values.size() * 24);
  for (double v : values) {
    if (!out.empty()) out += ',';
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    out += buf;
  }
  return out;
}

}  // namespace orbel::test
