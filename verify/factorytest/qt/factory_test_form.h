#pragma once
// The factory acceptance test form over its logic (verify/factorytest/factory_test.h): the
// protocol tab ("Главная": title, serial, the date edit, the model, the protocol grid, one
// "Выполнить" per item, "Печать", "Закрыть") and one tab per test page, built from the page's
// grids, labels and buttons with "На Главную" last. A tab the user chooses saves the report; the
// form follows the page the logic selects.
#include <QDialog>

#include <functional>
#include <vector>

#include "verify/factorytest/factory_test.h"

class QTabWidget;

namespace orbel {

class TTableGridWidget;

class TFactoryTestForm : public QDialog {
  Q_OBJECT

public:
  // The logic must outlive the form.
  explicit TFactoryTestForm(TFactoryTest& logic, QWidget* parent = nullptr);

  TFactoryTest& Logic() { return logic_; }
  QTabWidget& Tabs() { return *tabs_; }
  int TabOf(FactoryPage page) const { return static_cast<int>(page); }
  // Shows what the logic holds: the page selected, the labels, the serial and date.
  void ShowState();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* ProtocolPage();
  QWidget* TestPage(const FactoryPageInfo& info);
  void WatchGrid(TTableGridWidget& grid);

  TFactoryTest& logic_;
  QTabWidget* tabs_ = nullptr;
  std::vector<std::function<void()>> refreshes_;
  bool following_ = false;  // the tab follows the logic: no user selection
};

class QtFactoryTestPresenter final : public FactoryTestPresenter {
public:
  void ShowModal(TFactoryTest& form) override;
};

}  // namespace orbel
