#pragma once
// The test set-up data files (".dat" in the PerformanceTest folder): the certified values of
// the attenuators and lines a page keeps, one section per page, so that one file can hold
// several pages' data. Chosen through the session's file dialogs.
#include <functional>
#include <span>
#include <string_view>

#include "verify/report/report_cells.h"

namespace orbel {

class TFastIni;
struct PerfTestSession;

// "Save … Data": the chosen file's section replaced by what write puts there, its other
// sections kept. A file that can't be written shows its error and stays as it was.
void SaveSetupData(const PerfTestSession& session, std::string_view section,
                   const std::function<void(TFastIni& store)>& write);
// "Recall … Data": when the chosen file has the section, read takes it and true; without the
// section (or the file) nothing changes.
bool RecallSetupData(const PerfTestSession& session, std::string_view section,
                     const std::function<void(const TFastIni& store)>& read);

// The same for the cells of the rectangles (a missing key empties its cell).
void SaveSetupCells(const PerfTestSession& session, std::string_view section, const TTableGrid& grid,
                    std::span<const TCellRect> cells);
bool RecallSetupCells(const PerfTestSession& session, std::string_view section, TTableGrid& grid,
                      std::span<const TCellRect> cells);

}  // namespace orbel
