#pragma once
// The computer's date and time as the remote and automation front ends set and read them,
// through the installed clock (platform/system_clock.h). Each field is rounded first; a day
// that does not exist, a year outside 1970..9999 or a time of day outside 0:0:0..23:59:59
// raises "Data out of range" (222) and changes nothing; a change the system refuses (no
// privilege) raises "Execution error" (200).
#include <array>

namespace orbel {

void SetComputerDate(double year, double month, double day);
void SetComputerTime(double hour, double minute, double second);
// year, month, day and hour, minute, second of the local time now.
std::array<int, 3> GetComputerDate();
std::array<int, 3> GetComputerTime();

}  // namespace orbel
