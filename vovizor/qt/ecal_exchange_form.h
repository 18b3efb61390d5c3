#pragma once
// The "Manage Characterization" form, thin over ManageCharacterizationForm: the pages
// "Exchange", "Copy", "Delete" and "Correct Temperature", each with its boxes and one action
// button (accepted, the page and the boxes written back), and below them the progress bar and
// "Close" (rejected). After an action the presenter keeps it shown while the module is written.
#include <QDialog>

#include "vovizor/front_end/characterization_manager.h"

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace orbel {

class TECalExchange : public QDialog {
  Q_OBJECT

public:
  // The form must outlive the dialog.
  explicit TECalExchange(ManageCharacterizationForm& form, QWidget* parent = nullptr);

  QTabWidget* Pages() const { return pages_; }
  QComboBox* ExchangeFirst() const { return exchange1_; }
  QComboBox* ExchangeSecond() const { return exchange2_; }
  QComboBox* CopyFrom() const { return copy1_; }
  QComboBox* CopyTo() const { return copy2_; }
  QComboBox* Deleted() const { return delete_; }
  QComboBox* Corrected() const { return correct_; }
  QLineEdit* TemperatureEdit() const { return temperature_; }
  // The action button of a page.
  QPushButton* ActionButton(ManagePage page) const;
  QPushButton* CloseButton() const { return close_; }
  QProgressBar* Bar() const { return bar_; }

  void ShowProgress(const ManageCharacterizationForm& form);

private:
  void Take(ManagePage page);

  ManageCharacterizationForm& form_;
  QTabWidget* pages_ = nullptr;
  QComboBox *exchange1_ = nullptr, *exchange2_ = nullptr, *copy1_ = nullptr, *copy2_ = nullptr;
  QComboBox *delete_ = nullptr, *correct_ = nullptr;
  QLineEdit* temperature_ = nullptr;
  QPushButton* actions_[4]{};
  QPushButton* close_ = nullptr;
  QProgressBar* bar_ = nullptr;
};

}  // namespace orbel
