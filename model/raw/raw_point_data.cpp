/*
 * Unpacks one link reply into the record that the raw range stores, so that code needs no byte
 * offsets.
 */
#include "model/raw/raw_point_data.h"

#include "link/link_records.h"

namespace orbel {

TRawPointData DecodeRawPointData(const TReply& r) {
  TRawPointData d;
  for (unsigned j = 0; j < 2; ++j) {
    d.test[j] = Complex{r.TestWaveRe(j), r.TestWaveIm(j)};
    d.ref[j] = Complex{r.RefWaveRe(j), r.RefWaveIm(j)};
    d.volt[j] = r.VoltReading(j);
    d.testGain[j] = r.GainFlag(2 * j);
    d.refGain[j] = r.GainFlag(2 * j + 1);
  }
  const auto& b = r.Bytes;
  // Low byte first on any host: bytes 0x34, 0x12 give 0x1234.
  d.testWord = static_cast<std::uint16_t>(b[4] | b[5] << 8);
  d.vcoBytes[0] = b[36];
  d.vcoBytes[1] = b[37];
  d.vcoBytes[2] = b[40];
  d.vcoBytes[3] = b[41];
  d.vcoWords[0] = static_cast<std::uint16_t>(b[38] | b[39] << 8);
  d.vcoWords[1] = static_cast<std::uint16_t>(b[42] | b[43] << 8);
  return d;
}

}  // namespace orbel
