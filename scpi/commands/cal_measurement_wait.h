#pragma once
// The parked wait of a command for its own calibration measurement (by number): the message
// parks while that measurement runs; then its outcome is raised (its error, or 200 when it was
// ended before storing its data) unless the connection was aborted, and next, when given,
// continues the command (it may park again).
#include <cstdint>
#include <functional>

namespace orbel {

class CScpiParser;

void ParkForCalMeasurement(CScpiParser& parser, std::uint64_t number, std::function<void()> next = {});

}  // namespace orbel
