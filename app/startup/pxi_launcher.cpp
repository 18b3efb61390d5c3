/*
 * Builds the rows from the simulated names or from the module records, and derives from the
 * current row whether "Run" is allowed. The rows are built only in Fill, which ends in UpdateRun.
 * SetModules and SetSimulate do not touch the rows, so FormShow or cbSimulateClick has to follow
 * before a row is chosen.
 */
#include "app/startup/pxi_launcher.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orbel {

TPxiLauncher::TPxiLauncher(SimulatorRunningTest isSimulatorRunning)
    : isSimulatorRunning_(std::move(isSimulatorRunning)) {}

void TPxiLauncher::SetModules(const platform::PxiModuleInfo* records, int count) {
  // A null pointer gives 0 records, a count of 20 is cut to 16 and a negative one becomes 0.
  const int n = records ? std::clamp(count, 0, kLauncherModuleLimit) : 0;
  modules_.assign(records, records + n);
}

void TPxiLauncher::FormShow() { Fill(); }

void TPxiLauncher::cbSimulateClick(bool checked) {
  simulate_ = checked;
  Fill();
}

void TPxiLauncher::sgPxiListClick(int row) {
  // A click on the header (row 0) or past the last row keeps the current row.
  if (row >= 1 && row <= int(rows_.size())) current_ = row;
  UpdateRun();
}

std::string TPxiLauncher::ChosenName() const {
  if (current_ < 1 || current_ > int(rows_.size())) return {};
  return rows_[std::size_t(current_ - 1)][std::size_t(LauncherColumn::Name)];
}

void TPxiLauncher::Fill() {
  rows_.clear();
  if (simulate_) {
    for (int r = 1; r <= kLauncherSimulators; ++r) {
      const std::string name = "Simulator" + std::to_string(r);
      const bool running = isSimulatorRunning_ && isSimulatorRunning_(name);
      rows_.push_back({std::to_string(r), name, "PXI1", std::to_string(r), running ? kStatusRunning : kStatusAvailable});
    }
  } else {
    int r = 0;
    for (const platform::PxiModuleInfo& m : modules_) {
      ++r;
      // The length is bounded because a text may fill the whole field without a terminating zero.
      const std::string link(m.linkName, strnlen(m.linkName, platform::kModuleTextSize));
      rows_.push_back({std::to_string(r), platform::ModuleName(m), link, std::to_string(m.slotNumber),
                       m.running ? kStatusRunning : kStatusAvailable});
    }
  }
  // Row 1 becomes current even when the list is empty; the range test in UpdateRun then keeps
  // "Run" off.
  current_ = 1;
  UpdateRun();
}

void TPxiLauncher::UpdateRun() {
  runEnabled_ = current_ >= 1 && current_ <= int(rows_.size()) &&
                rows_[std::size_t(current_ - 1)][std::size_t(LauncherColumn::Status)] == kStatusAvailable;
}

ModalResult TPxiLauncher::AnswerUnattended() {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i][std::size_t(LauncherColumn::Status)] != kStatusAvailable) continue;
    // Rows count from 1, so index 2 selects row 3. Going through the click also updates
    // runEnabled_, which must agree with the Ok returned.
    sgPxiListClick(int(i) + 1);
    return ModalResult::Ok;
  }
  return ModalResult::Cancel;
}

std::string UnattendedAnswerText(const TPxiLauncher& launcher, ModalResult result) {
  return result == ModalResult::Ok ? "Run " + launcher.ChosenName() : std::string("Cancel");
}

ModalResult UnattendedLauncher::ShowModal(TPxiLauncher& launcher) {
  // Without this the rows would be empty and the answer Cancel.
  launcher.FormShow();
  const ModalResult result = launcher.AnswerUnattended();
  std::fprintf(stderr, "%s: %s\n", kLauncherCaption, UnattendedAnswerText(launcher, result).c_str());
  std::fflush(stderr);
  return result;
}

}  // namespace orbel
