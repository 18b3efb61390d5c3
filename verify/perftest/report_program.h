#pragma once
// The report program that takes the whole performance test over on hardware family 3: found
// through the read-only machine registry ("SOFTWARE\Kolmar", then "SOFTWARE\Wow6432Node\Kolmar",
// whose value wins; value "Install_Dir", enclosing double quotes removed) as the file "kolmar"
// in that folder, else in the data root; started detached with one word per argument.
#include <string>
#include <vector>

namespace orbel {

// The program's file by the registry's rule (whether it exists or not).
std::string ReportProgramPath();
// "-type:S7368", "-new" or "-open", then "-primary" for a primary report.
std::vector<std::string> ReportProgramArguments(bool newReport, bool primary);
// Starts it; a missing program (or one that does not start) shows "Application Kolmar.exe is
// not found." and gives false.
bool StartReportProgram(bool newReport, bool primary);

}  // namespace orbel
