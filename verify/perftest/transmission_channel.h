#pragma once
// The channel of the transmission pages: three one-point segments at the test frequencies in a
// segment sweep, trace 1 S21 and trace 2 S12 side by side, markers 1..3 of trace 1 at the
// frequencies, the IF bandwidth 1 Hz.
#include <array>
#include <span>

namespace orbel {

class TDevice;
class TTableGrid;
struct PerfTestSession;

inline constexpr int kFormatLogMag = 0;
inline constexpr int kFormatExpandedPhase = 3;
inline constexpr double kTransmissionReferenceValue = -50;  // dB

// Traces 1 and 2 S21 and S12 side by side, trace 1 in LogMag, trace 2 in secondFormat. Nothing
// without channels.
// The active channel window's traces side by side (layout 1).
void SetTransmissionLayout(const PerfTestSession& session);
void SetUpTransmissionTraces(const PerfTestSession& session, int secondFormat);
// One one-point segment per frequency in a segment sweep, markers 1.. of trace 1 at them; the
// setters clamp the frequencies into the model's range.
void ProgramPointSegments(const PerfTestSession& session, std::span<const double> frequencies);
// The traces, trace 1's reference value -50 dB, and the segments and markers at the frequencies.
void SetUpTransmissionChannel(const PerfTestSession& session, const std::array<double, 3>& frequencies,
                              int secondFormat);
// Both traces S21 (reverse 0) or S12 (reverse 1).
void SelectTransmissionDirection(const PerfTestSession& session, int reverse);

// The frequencies in MHz of column col of the rows as one-point segments of a segment sweep,
// markers 1.. of trace 1 at them and its other markers off but the reference marker. False
// when a cell holds no number, lies outside the model's range (its ends allowed) or is not
// above the row before; what was programmed so far stays, the sweep type too. Without
// channels it only checks.
bool ApplyFrequencyCells(const PerfTestSession& session, const TDevice& device, const TTableGrid& grid, int col,
                         std::span<const int> rows);

}  // namespace orbel
