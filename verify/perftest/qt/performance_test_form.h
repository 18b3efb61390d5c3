#pragma once
// The performance test form over its logic (verify/perftest/performance_test.h): one tab per
// page the report shows, the record pages with their title, serial, date and adapter edits,
// the record grid, the "Set/Clear" and "Execute" keys, "Print" and "Close"; each test page with
// its grid and keys (perf_page_widgets.h). A tab the user chooses saves the report; the form
// follows the pages the logic selects.
#include <QDialog>

#include <array>
#include <functional>
#include <vector>

#include "verify/perftest/performance_test.h"

class QLabel;
class QLineEdit;
class QTabWidget;

namespace orbel {

class TTableGridWidget;

class TPerformanceTestForm : public QDialog {
  Q_OBJECT

public:
  // The logic must outlive the form.
  explicit TPerformanceTestForm(TPerformanceTest& logic, QWidget* parent = nullptr);

  TPerformanceTest& Logic() { return logic_; }
  QTabWidget& Tabs() { return *tabs_; }
  // The tab of a page, whether it shows or not.
  int TabOf(PerfPage page) const { return static_cast<int>(page); }
  TTableGridWidget& RecordGrid(bool primary) { return *recordGrids_[primary ? 0 : 1]; }
  // Shows what the logic holds: the pages shown and selected, the headers, the pages' keys.
  void ShowState();
  // A page's widget adds what it refreshes from the logic.
  void AddRefresh(std::function<void()> refresh) { refreshes_.push_back(std::move(refresh)); }
  // A grid's widget: typing and clicking into it refresh the form once the grid has taken them.
  void WatchGrid(TTableGridWidget& grid);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* RecordPage(bool primary);

  TPerformanceTest& logic_;
  QTabWidget* tabs_ = nullptr;
  std::array<TTableGridWidget*, 2> recordGrids_{};
  std::vector<std::function<void()>> refreshes_;
  bool following_ = false;  // the tab follows the logic: no user selection
};

class QtPerformanceTestPresenter final : public PerformanceTestPresenter {
public:
  void ShowModal(TPerformanceTest& form) override;
};

}  // namespace orbel
