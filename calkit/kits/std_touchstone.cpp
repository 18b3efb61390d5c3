/*
 * Reads a Touchstone file with the reader for the requested port count and moves its columns into
 * a standard's table.
 */
#include "calkit/kits/std_touchstone.h"

#include <utility>

#include "model/touchstone_read.h"

namespace orbel {

std::optional<TStdTouchstoneTable> ReadStdTouchstone(const std::string& path, int ports) {
  if (ports != 1 && ports != 2) return std::nullopt;
  TTouchstoneData d = ports == 1 ? ReadTouchstone1Port(path) : ReadTouchstone2Port(path);
  // The port count the reader reports must match the request, or no table is returned.
  if (d.Ports != ports) return std::nullopt;
  return TStdTouchstoneTable{std::move(d.Frequencies), std::move(d.S11), std::move(d.S21),
                             std::move(d.S12),         std::move(d.S22), d.ReferenceImpedance};
}

}  // namespace orbel
