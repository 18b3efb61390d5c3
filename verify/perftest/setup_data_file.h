#pragma once
// The test set-up data files (".dat" in the PerformanceTest folder): the certified values of
// the attenuators and air lines a page keeps, one section per page, so that one file can hold
// several pages' data. Chosen through the session's file dialogs.
#include <span>
#include <string_view>

#include "verify/report/report_cells.h"

namespace orbel {

struct PerfTestSession;

// "Save … Data": the chosen file's section := the cells of the rectangles, its other sections
// kept. A file that can't be written shows its error and stays as it was.
void SaveSetupData(const PerfTestSession& session, std::string_view section, const TTableGrid& grid,
                   std::span<const TCellRect> cells);
// "Recall … Data": when the chosen file has the section, the rectangles' cells := its keys (a
// missing key empties its cell) and true; without the section nothing changes.
bool RecallSetupData(const PerfTestSession& session, std::string_view section, TTableGrid& grid,
                     std::span<const TCellRect> cells);

}  // namespace orbel
