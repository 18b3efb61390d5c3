/*
 * Builds, in memory, a factory calibration image from a configuration, as bytes in little-endian
 * order with a CRC-32 closing each block. A cursor-style writer puts down the values, and each CRC
 * is computed by reading back the bytes just written, so a block's data must be complete before
 * its CRC. Block positions come from size and address functions that repeat the layout
 * arithmetically, so a change to what the builder writes must be matched there. Sections start at
 * fixed offsets, at computed addresses, at the configured system address or at a distance from the
 * end of memory.
 */
#include "support/factory_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace orbel::test {

namespace {

// A cursor over the image that does not own it. Bytes past the end are dropped while the cursor
// still advances, so an image too small for its configuration is cut off rather than overrun.
class TWriter {
public:
  TWriter(std::vector<std::uint8_t>& image, std::uint32_t at) : image_(image), at_(at) {}
  void U8(std::uint32_t v) { Byte(static_cast<std::uint8_t>(v)); }
  // The comma operator evaluates left to right, which fixes the low byte first: 0x1234 is stored
  // as 34 12.
  void U16(std::uint32_t v) { U8(v), U8(v >> 8); }
  void U32(std::uint32_t v) { U16(v), U16(v >> 16); }
  void F32(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    U32(bits);
  }
  void F64(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    U32(static_cast<std::uint32_t>(bits)), U32(static_cast<std::uint32_t>(bits >> 32));
  }
  void Text(const std::string& s, std::size_t width) {
    // At most width - 1 characters are kept and the rest is zero, so the field always ends in a
    // zero byte.
    for (std::size_t i = 0; i < width; ++i) U8(i < s.size() && i + 1 < width ? s[i] : 0);
  }
  void Zeros(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) U8(0);
  }
  // Ends a block begun at `start` with its CRC.
  void Crc(std::uint32_t start) {
    // Once the cursor has passed the end, the range to sum would leave the image, so no CRC is
    // written.
    if (at_ <= image_.size()) U32(ImageCrc32(image_.data() + start, at_ - start));
  }
  std::uint32_t At() const { return at_; }

private:
  void Byte(std::uint8_t b) {
    if (at_ < image_.size()) image_[at_] = b;
    ++at_;
  }
  std::vector<std::uint8_t>& image_;
  std::uint32_t at_;
};

bool Compressed(const TFactoryImageConfig& c) { return c.DacType >= 3; }

// Must equal what WriteRow emits: two bytes a value, two more codes when compressed, and four for
// the CRC. Ten grid points take 24 bytes plain and 28 compressed.
std::uint32_t RowBytes(const TFactoryImageConfig& c) {
  return static_cast<std::uint32_t>(2 * (c.PowerGrid.size() + (Compressed(c) ? 2 : 0)) + 4);
}

// Compressed rows carry their own range, so base and scale matter only for plain ones. With base
// 10 and scale -0.001, a value of 7.5 becomes 2500.
void WriteRow(TWriter& w, const TFactoryImageConfig& c, const std::vector<double>& values, double base,
              double scale) {
  const std::uint32_t start = w.At();
  if (Compressed(c)) {
    for (std::int16_t v : CompressRow(values)) w.U16(static_cast<std::uint16_t>(v));
  } else {
    for (double v : values) w.U16(static_cast<std::uint16_t>(std::lround((v - base) / scale)));
  }
  w.Crc(start);
}

}  // namespace

std::uint32_t ImageCrc32(const std::uint8_t* data, std::size_t length) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    // The subtraction turns the low bit into a mask of all ones or all zeros, so the polynomial is
    // applied only when that bit is set.
    for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::vector<std::int16_t> CompressRow(const std::vector<double>& values) {
  double lo = values.empty() ? 0 : *std::min_element(values.begin(), values.end());
  double hi = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
  auto loCode = static_cast<std::int16_t>(std::floor(lo * 100));
  auto hiCode = static_cast<std::int16_t>(std::ceil(hi * 100));
  // A flat row on an exact hundredth would give a zero span and a division by zero below.
  if (hiCode == loCode) ++hiCode;
  const double l = loCode * 0.01, h = hiCode * 0.01, mid = (l + h) * 0.5;
  std::vector<std::int16_t> row = {loCode, hiCode};
  // The factor is 1/64000, so codes run from -32000 to 32000 across the range. Values 1.0 and 3.0
  // give limits 100 and 300, then codes -32000 and 32000.
  for (double v : values)
    row.push_back(static_cast<std::int16_t>(std::lround((v - mid) / ((h - l) * 1.5625e-5))));
  return row;
}

std::uint32_t RfPortBlockSize(const TFactoryImageConfig& c) {
  const std::uint32_t r = RowBytes(c), l = c.StepCount;
  const auto m = static_cast<std::uint32_t>(c.CalibratedSteps.size());
  // The 12 bytes hold four 16-bit DAC points and their CRC.
  std::uint32_t s = 12 + l * r + 2 * m * r;
  if (c.DacType >= 3) s += r;
  if (c.DacType == 4) s += r;
  if (c.DacType >= 5) s += m * r;
  return s;
}

// Skips the 72-byte header at 64 and the step list, which has a CRC only when it is not empty.
// Three steps put port 0 at 64 + 72 + 6 + 4 = 146.
std::uint32_t RfPortBlockAddress(const TFactoryImageConfig& c, int port) {
  const auto m = static_cast<std::uint32_t>(c.CalibratedSteps.size());
  const std::uint32_t base = 64 + 72 + 2 * m + (m > 0 ? 4 : 0);
  return base + static_cast<std::uint32_t>(port) * RfPortBlockSize(c);
}

std::vector<std::uint8_t> BuildFactoryImage(const TFactoryImageConfig& c) {
  std::vector<std::uint8_t> image(c.MemorySize, 0xFF);

  TWriter dir(image, 0);
  dir.U32(0), dir.U32(c.SystemAddress), dir.Crc(0);
  TWriter adjust(image, 14);
  adjust.U8(c.FreqAdjust), adjust.U8(0), adjust.Crc(14);

  TWriter h(image, 64);
  h.U16(c.DacType), h.U16(static_cast<std::uint16_t>(c.PowerPlan)), h.U32(static_cast<std::uint32_t>(c.TopMHz));
  h.U32(static_cast<std::uint32_t>(c.ReferencePowerMilliDb)), h.U16(c.StepCount);
  h.U16(static_cast<std::uint16_t>(c.CalibratedSteps.size())), h.U16(c.DacOffset);
  h.U8(c.RfPortPresent[0]), h.U8(c.RfPortPresent[1]);
  h.Text(c.RfDate[0], 12), h.Text(c.RfDate[1], 12), h.Zeros(20);
  h.U16(static_cast<std::uint16_t>(c.RfTemperature[0])), h.U16(static_cast<std::uint16_t>(c.RfTemperature[1]));
  h.Crc(64);
  if (!c.CalibratedSteps.empty()) {
    const std::uint32_t start = h.At();
    for (std::uint16_t s : c.CalibratedSteps) h.U16(s);
    h.Crc(start);
  }

  const std::vector<double>& grid = c.PowerGrid;
  const double ref = c.ReferencePowerMilliDb * 0.001;
  const auto m = static_cast<int>(c.CalibratedSteps.size());
  // Samples a curve at each grid point, so that every row has the length RowBytes counts on.
  auto rowOf = [&](auto&& value) {
    std::vector<double> row;
    for (double f : grid) row.push_back(value(f));
    return row;
  };
  // Both ports get a block whatever their presence flags say, as the address of port 1 assumes a
  // full block before it.
  for (int p = 0; p < 2; ++p) {
    TWriter w(image, RfPortBlockAddress(c, p));
    const std::uint32_t start = w.At();
    for (std::uint16_t v : c.DacPoints) w.U16(v);
    w.Crc(start);
    for (int i = 0; i < c.StepCount; ++i)
      WriteRow(w, c, rowOf([&](double f) { return c.StepPower(p, i, f); }), ref, -0.001);
    for (int k = 0; k < m; ++k) WriteRow(w, c, rowOf([&](double f) { return c.DacPowerA(p, k, f); }), 0, 0.001);
    for (int k = 0; k < m; ++k) WriteRow(w, c, rowOf([&](double f) { return c.DacPowerB(p, k, f); }), 0, 0.001);
    if (c.DacType >= 3) WriteRow(w, c, rowOf([&](double f) { return c.Amplitude(p, f); }), 0, 0.001);
    // Type 4 has a single low-limit row, taken at the last calibrated step; types from 5 up have
    // one for each step.
    if (c.DacType == 4) WriteRow(w, c, rowOf([&](double f) { return c.LowLimitPower(p, m - 1, f); }), 0, 0.001);
    if (c.DacType >= 5)
      for (int k = 0; k < m; ++k)
        WriteRow(w, c, rowOf([&](double f) { return c.LowLimitPower(p, k, f); }), 0, 0.001);
  }

  TWriter s(image, c.SystemAddress);
  s.U16(c.SystemVersion), s.U16(static_cast<std::uint16_t>(c.SystemPlan)), s.Zeros(4);
  s.U8(c.SystemPortPresent[0]), s.U8(c.SystemPortPresent[1]);
  s.Text(c.SystemDate[0], 12), s.Text(c.SystemDate[1], 12), s.Zeros(20);
  s.U16(static_cast<std::uint16_t>(c.SystemTemperature[0]));
  s.U16(static_cast<std::uint16_t>(c.SystemTemperature[1]));
  s.Crc(c.SystemAddress);
  const int terms = c.SystemVersion == 1 ? 4 : 3;
  for (int p = 0; p < 2; ++p) {
    const std::uint32_t start = s.At();
    for (double f : c.SystemGrid)
      for (int k = 0; k < terms; ++k) {
        const std::complex<double> t = c.SystemTerm(p, k, f);
        s.F32(static_cast<float>(t.real())), s.F32(static_cast<float>(t.imag()));
      }
    s.Crc(start);
  }
  if (c.WriteRcvGain) {
    const std::uint32_t start = s.At();
    s.U16(0), s.Text("2026/01/19", 22), s.U16(27), s.Crc(start);
    for (int p = 0; p < 2; ++p) {
      const std::uint32_t rows = s.At();
      for (double f : c.SystemGrid) {
        const std::complex<double> b = c.RcvGain(p, 0, f), a = c.RcvGain(p, 1, f);
        s.F32(static_cast<float>(b.real())), s.F32(static_cast<float>(b.imag()));
        s.F32(static_cast<float>(a.real())), s.F32(static_cast<float>(a.imag()));
      }
      s.Crc(rows);
    }
  }

  // The size test also keeps the unsigned subtraction below from wrapping around.
  if (c.WriteIfSwitch && c.MemorySize >= 6144) {
    const std::uint32_t at = c.MemorySize - 6144;
    TWriter w(image, at);
    w.U16(0), w.U16(1), w.Text("2026/01/20", 22), w.U16(28), w.Crc(at);
    const std::uint32_t block = w.At();
    for (const std::complex<double>& v : c.IfSwitch) w.F64(v.real()), w.F64(v.imag());
    w.Crc(block);
  }
  return image;
}

}  // namespace orbel::test
