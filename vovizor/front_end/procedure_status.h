#pragma once
// The main window's status cell of the module procedures: a status in normal colours, or a
// warning in warning colours with the warning beep that hides itself 10 s later (one timer on
// the main loop's clock; a new warning restarts it, a status stops it). Without a window the
// cell is the window stand-in's, which shows nothing.
#include <cstdint>
#include <optional>
#include <string>

namespace orbel {

struct AnalyzerContext;

class ProcedureStatusCell {
public:
  static constexpr int kWarningMs = 10000;

  explicit ProcedureStatusCell(const AnalyzerContext* context) : context_(context) {}
  ~ProcedureStatusCell();
  ProcedureStatusCell(const ProcedureStatusCell&) = delete;
  ProcedureStatusCell& operator=(const ProcedureStatusCell&) = delete;

  void ShowStatus(const std::string& text);
  void ShowWarning(const std::string& text);
  // The timer keeps running when a warning started it.
  void Hide();

private:
  void StopTimer();

  const AnalyzerContext* context_;
  std::optional<std::uint64_t> timer_;
};

}  // namespace orbel
