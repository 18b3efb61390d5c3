// Value series through the remote module's frame decoder: each 2 input bytes one point's real
// and imaginary part (in 1/128 steps, 0 an unmeasured point), the first byte the measured count
// as a share of the points. Checks that a frame found is valid (its check byte, neither all
// zeros nor all ones) with a port 0 or 1, and that no search leaves the series.
#include <vector>

#include "fuzz_support.h"
#include "vovizor/remote/remote_frame.h"

ORBEL_FUZZ_TARGET(remote_frame, data, size) {
  using namespace orbel;
  if (size < 1) return;
  std::vector<Complex> values;
  values.reserve(size / 2);
  for (std::size_t i = 1; i + 1 < size; i += 2)
    values.push_back({(static_cast<int>(data[i]) - 128) / 128.0, (static_cast<int>(data[i + 1]) - 128) / 128.0});
  const int count = static_cast<int>(values.size());
  // 255 and up: every point; beyond the count too, which the decoder must bound.
  const int measured = data[0] >= 250 ? count + data[0] - 250 : count * data[0] / 250;
  const RemoteSeries series{values, measured};
  int port = -1;
  bool seen = false;
  const std::uint64_t frame = DecodeRemoteFrame(series, port, seen);
  if (frame != 0) {
    fuzz::Check(IsValidRemoteFrame(frame), "a decoded frame is valid");
    fuzz::Check(port == 0 || port == 1, "a decoded frame names a port");
    fuzz::Check(seen, "a frame is seen");
  }
  for (int from : {0, count / 2, count - 1}) {
    const int jump = FindJump(from, series, true, 0.1);
    fuzz::Check(jump == -1 || (jump > from && jump < count), "a jump lies after its start, inside");
    const int cross = FindLevelCrossing(from, series, false, true, 0.0);
    fuzz::Check(cross == -1 || (cross >= from && cross < count), "a crossing lies inside");
  }
}
