#pragma once
// What a point of a family-23 programme carries of the synthesizer's tables: the two output
// power codes (stored with codes 32..47 skipped), the LO level DAC word, and the ALC codes of
// the step record that goes before it.
#include <cstdint>
#include <vector>

#include "link/link_records.h"

namespace orbel::test {

struct TPointFields {
  int RfPower = -1, LoPower = -1;
  int LoDacWord = -1;
  int AlcA = -1, AlcB = -1;
  bool operator==(const TPointFields&) const = default;
};

inline int Family23PowerCode(std::uint16_t field) {
  const int c = field >> 9;
  return c >= 48 ? c - 16 : c;
}

// The point command holds the LO word's bytes 0-12 at +2 and the RF word's bytes 0-10 at +15;
// the step record (not on model type 46) code A at +15 and code B at +16.
inline std::vector<TPointFields> Family23PointFields(const TCommandList& programme) {
  std::vector<TPointFields> points;
  TPointFields current;
  for (const TCmdRequest& r : programme) {
    if (r.Code() == cmd::Step) {
      current.AlcA = r.U8(15);
      current.AlcB = r.U8(16);
    } else if (!r.IsControl()) {
      current.LoPower = Family23PowerCode(r.U16(2 + 4));
      current.LoDacWord = r.U16(2 + 11);
      current.RfPower = Family23PowerCode(r.U16(15 + 4));
      points.push_back(current);
    }
  }
  return points;
}

}  // namespace orbel::test
