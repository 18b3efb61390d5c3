#pragma once
// Electrical delay and physical length in a medium, the x-axis kind of a time-domain unit
// choice, and the number and column texts of the CSV export. Numbers always use ".".
#include <string>

#include "trace/time_domain/time_axis.h"

namespace orbel {

// What a trace's x-axis shows: the sweep types, then time and distance.
enum class TraceXAxisKind { Linear = 0, Logarithmic = 1, Segment = 2, Power = 3, Seconds = 4, Meters = 5, Feet = 6 };

// delay x c / sqrt(er), and back.
double DelayToLength(double delay, double permittivity);
double LengthToDelay(double length, double permittivity);

// Meters and feet give their distance kinds; every other value is time.
TraceXAxisKind TransformUnitToAxisKind(int unit);
// 1 (meters) gives the meter kind; every other value is time.
TraceXAxisKind LengthUnitToAxisKind(int unit);

// Exponent form with 12 significant digits, at least two exponent digits and a sign always:
// "+1.00000000000E+09", "-2.50000000000E+00". `decimal` is the separator to write.
std::string FormatSignedExp(double value, char decimal = '.');

// Appends blanks up to the next multiple of width characters (a full width when the length
// already is one), so that consecutive columns keep at least one blank between them.
void PadToMultiple(std::string& text, int width);

}  // namespace orbel
