#pragma once
// One point record of a source port as the raw scan range reads it: the waves widened to
// double precision once, the voltmeter readings, the receivers' gain flags and the VCO
// calibration fields. The sweep engine decodes each link record into this form.
#include <cstdint>

#include "foundation/numerics/complex.h"

namespace orbel {

struct TReply;

struct TRawPointData {
  Complex test[2]{};  // test wave of receiver port 0, 1
  Complex ref[2]{};   // reference wave of receiver port 0, 1
  std::int32_t volt[2]{};  // voltmeter inputs 0, 1: 16.16 fixed point
  bool testGain[2]{};      // gain flag of the test receiver of port 0, 1
  bool refGain[2]{};       // gain flag of the reference receiver of port 0, 1
  // VCO calibration: the word at +4; the bytes at +36, +37, +40, +41; the words at +38, +42.
  std::uint16_t testWord = 0;
  std::uint8_t vcoBytes[4]{};
  std::uint16_t vcoWords[2]{};
};

TRawPointData DecodeRawPointData(const TReply& record);

}  // namespace orbel
