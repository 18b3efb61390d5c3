// Touchstone texts of any bytes through the check of the remote loads: a file it passes has one
// or two ports, finite frequencies rising strictly, and every list of its ports as long as the
// frequency list; a file it refuses is left as it was read.
#include <cmath>
#include <sstream>
#include <string>

#include "app/touchstone_loads.h"
#include "fuzz_support.h"
#include "model/touchstone_read.h"

ORBEL_FUZZ_TARGET(touchstone_check, data, size) {
  using namespace orbel;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (int ports : {1, 2}) {
    std::istringstream in(bytes);
    TTouchstoneData d = ReadTouchstoneText(in, ports);
    const TTouchstoneData read = d;
    if (!CheckTouchstoneData(d)) {
      fuzz::Check(d.Frequencies == read.Frequencies && d.S11 == read.S11 && d.S22 == read.S22,
                  "a refused file is left as read");
      continue;
    }
    const std::size_t n = d.Frequencies.size();
    fuzz::Check(n > 0 && (d.Ports == 1 || d.Ports == 2), "a passed file has rows of one or two ports");
    for (std::size_t i = 0; i < n; ++i) {
      fuzz::Check(std::isfinite(d.Frequencies[i]), "frequencies are finite");
      if (i > 0) fuzz::Check(d.Frequencies[i] > d.Frequencies[i - 1], "frequencies rise");
    }
    fuzz::Check(d.S11.size() == n, "S11 has a value per frequency");
    if (d.Ports == 2)
      fuzz::Check(d.S21.size() == n && d.S12.size() == n && d.S22.size() == n, "every list as long as the frequencies");
  }
}
