#pragma once
// The texts a calibration reports: port numbers put into translated formats, and the lines of
// degenerate and partly non-finite sets.
#include <initializer_list>
#include <string>

namespace orbel {

// Replaces each "%d" of the format by the next number; other text stays as it is.
std::string FormatPorts(const std::string& format, std::initializer_list<int> numbers);

// Ports 0-based; the texts count from 1. Each ends with a line break.
std::string DegenerateAtPortLine(int port);
std::string DegenerateBetweenPortsLine(int a, int b);

// The lines as one error text for a remote client, whose error queue answers line by line:
// the last line break dropped, the others "; ".
std::string OneLineMessage(const std::string& lines);

// The warning of a set installed with non-finite terms from the frequency on (Hz).
std::string NonFiniteWarning(double frequency);

}  // namespace orbel
