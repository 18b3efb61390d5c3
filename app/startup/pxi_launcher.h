#pragma once
// The launcher's logic: the list of modules or simulated instruments it offers, which row is
// current, whether "Run" may be pressed and which name it gives back. The form (a thin widget,
// app/qt) shows the rows and passes its clicks here.
#include "foundation/alerts/modal_result.h"
#include "platform/syscfg/module_enumeration.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orbel {

inline constexpr const char* kLauncherCaption = "PXI VNA Launcher";
inline constexpr int kLauncherModuleLimit = 16;
inline constexpr int kLauncherSimulators = 16;
inline constexpr const char* kStatusAvailable = "Available";
inline constexpr const char* kStatusRunning = "Running";

enum class LauncherColumn { Number, Name, Chassis, Slot, Status };
inline constexpr int kLauncherColumns = 5;
// The header row's titles and the columns' widths in pixels.
inline constexpr std::array<const char*, kLauncherColumns> kLauncherTitles{"", "Name", "Chassis", "Slot", "Status"};
inline constexpr std::array<int, kLauncherColumns> kLauncherWidths{30, 115, 57, 56, 91};

using LauncherRow = std::array<std::string, kLauncherColumns>;

class TPxiLauncher {
public:
  // Whether another program holds the simulated instrument of that name.
  using SimulatorRunningTest = std::function<bool(const std::string& name)>;

  explicit TPxiLauncher(SimulatorRunningTest isSimulatorRunning);

  // The "Simulator mode" check box.
  void SetSimulate(bool on) { simulate_ = on; }
  bool Simulate() const { return simulate_; }
  // Keeps a copy of the records, at most the first kLauncherModuleLimit.
  void SetModules(const platform::PxiModuleInfo* records, int count);

  // The form is shown: the list is filled for the check box.
  void FormShow();
  // The check box was clicked to that state: the list is filled again.
  void cbSimulateClick(bool checked);
  // A click in the grid made that row current (1 is the first row below the header).
  void sgPxiListClick(int row);

  // The rows below the header.
  const std::vector<LauncherRow>& Rows() const { return rows_; }
  int CurrentRow() const { return current_; }
  bool RunEnabled() const { return runEnabled_; }
  // The "Name" cell of the current row.
  std::string ChosenName() const;

  // Without a user: "Run" on the first "Available" row, else Cancel.
  ModalResult AnswerUnattended();

private:
  void Fill();
  void UpdateRun();

  SimulatorRunningTest isSimulatorRunning_;
  std::vector<platform::PxiModuleInfo> modules_;
  bool simulate_ = false;
  std::vector<LauncherRow> rows_;
  int current_ = 1;
  bool runEnabled_ = false;
};

// What shows the launcher modally: the Qt form in the program, a queue of answers in tests.
class LauncherPresenter {
public:
  virtual ~LauncherPresenter() = default;
  virtual ModalResult ShowModal(TPxiLauncher& launcher) = 0;
};

// The presenter without a display: the launcher answers itself and the answer is logged.
class UnattendedLauncher final : public LauncherPresenter {
public:
  ModalResult ShowModal(TPxiLauncher& launcher) override;
};

// The line logged for an answer without a user: "Run Simulator1" or "Cancel".
std::string UnattendedAnswerText(const TPxiLauncher& launcher, ModalResult result);

}  // namespace orbel
