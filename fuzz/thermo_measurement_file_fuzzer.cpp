// A calibration module's thermal measurement file of any bytes through its reader, for a
// module without LOAD2 and OPEN2 (type 0) and one with both (type 1): a file it accepts has
// 18 blocks per record, every block the one count within 1..1601 and finite values and
// temperatures, and blocks the file does not hold are 1 + 0j at the record's temperature.
#include <cmath>

#include "fuzz_support.h"
#include "service/thermo_measurement_file.h"

ORBEL_FUZZ_TARGET(thermo_measurement_file, data, size) {
  using namespace orbel;
  for (int type : {0, 1}) {
    const std::optional<ThermoMeasurement> m = ReadThermoMeasurementFile({data, size}, type);
    if (!m) continue;
    fuzz::Check(std::isfinite(m->start) && std::isfinite(m->stop), "a finite plan");
    fuzz::Check(m->records.empty() || (m->points >= 1 && m->points <= kThermoMaxPoints), "a count within 1..1601");
    // Every record holds at least 14 blocks of the file's bytes.
    fuzz::Check(m->records.size() * kThermoMainBlocks * ThermoBlockSize(static_cast<std::uint64_t>(m->points)) <=
                    size,
                "no record beyond the file");
    for (const ThermoRecord& r : m->records) {
      for (int k = 0; k < kThermoBlockCount; ++k) {
        const ThermoBlock& b = r.blocks[static_cast<std::size_t>(k)];
        fuzz::Check(static_cast<int>(b.values.size()) == m->points, "one count in every block");
        fuzz::Check(std::isfinite(b.temperature), "finite temperatures");
        for (const Complex& z : b.values) fuzz::Check(std::isfinite(z.re) && std::isfinite(z.im), "finite values");
        if (type == 0 && k >= kThermoMainBlocks) {
          fuzz::Check(b.temperature == r.Temperature(), "a made block at the record's temperature");
          for (const Complex& z : b.values) fuzz::Check(z.re == 1 && z.im == 0, "a made block of 1 + 0j");
        }
      }
    }
  }
}
