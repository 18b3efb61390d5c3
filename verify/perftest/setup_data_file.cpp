/*
 * Moves one page's section between the page and a set-up file the user picks. Both directions ask
 * for the path first, then open the store and run the caller's callback inside ShowFailureInBox,
 * so a failure there is shown to the user. The cell versions only supply callbacks built on
 * SaveCells and LoadCells.
 */
#include "verify/perftest/setup_data_file.h"

#include <optional>
#include <string>

#include "app/file_dialogs.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "verify/perftest/performance_test.h"

namespace orbel {
namespace {

constexpr const char* kSetupFilter = "Test Setup Data Files (*.dat)|*.dat|All files (*.*)|*.*";

std::optional<std::string> ChooseSetupFile(const PerfTestSession& session, bool save) {
  // A session without file dialogs counts as a cancelled choice: both callers return before they
  // open a store.
  if (!session.files) return std::nullopt;
  // A save dialog creates the folder when it is missing.
  return session.files->Choose(save, DataFolder::PerformanceTest, kSetupFilter, "dat");
}

}  // namespace

void SaveSetupData(const PerfTestSession& session, std::string_view section,
                   const std::function<void(TFastIni& store)>& write) {
  const std::optional<std::string> path = ChooseSetupFile(session, true);
  if (!path) return;
  ShowFailureInBox([&] {
    TFastIni store(*path);
    // The section is emptied before write fills it, or keys that write no longer sets would linger
    // from an earlier save.
    store.EraseEverySection(section);
    write(store);
    store.Save();
  });
}

bool RecallSetupData(const PerfTestSession& session, std::string_view section,
                     const std::function<void(const TFastIni& store)>& read) {
  const std::optional<std::string> path = ChooseSetupFile(session, false);
  if (!path) return false;
  bool recalled = false;
  ShowFailureInBox([&] {
    const TFastIni store(*path);
    if (!store.SectionExists(section)) return;
    read(store);
    // Set only after read returns, so an exception in read leaves it false.
    recalled = true;
  });
  return recalled;
}

void SaveSetupCells(const PerfTestSession& session, std::string_view section, const TTableGrid& grid,
                    std::span<const TCellRect> cells) {
  SaveSetupData(session, section, [&](TFastIni& store) {
    SaveCells(store, section, grid, cells);
  });
}

bool RecallSetupCells(const PerfTestSession& session, std::string_view section, TTableGrid& grid,
                      std::span<const TCellRect> cells) {
  return RecallSetupData(session, section, [&](const TFastIni& store) {
    LoadCells(store, section, grid, cells);
  });
}

}  // namespace orbel
