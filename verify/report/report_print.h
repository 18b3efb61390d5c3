#pragma once
// The test forms' reports on paper and on disk: a report's file name from a serial read from the
// module, and a panel (a title above a grid, as the grid's window shows it) drawn through the
// canvas into a PDF in the PerformanceTest folder and opened. Shared by the performance test
// and the factory acceptance test.
#include <string>

namespace orbel {

class TTableGrid;

// Characters that would leave the folder or name another one become "_".
std::string ReportFileNamePart(const std::string& serial);

// Written as name + ".pdf" (name made safe as above) beside an older one, which a failed print
// leaves whole; the path, or empty when nothing was printed (no painter, or the error shown).
std::string PrintReportPanel(const std::string& name, const std::string& title, TTableGrid& grid);

}  // namespace orbel
