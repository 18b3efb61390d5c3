#pragma once
// The calibration and verification dates dialog over its logic (verify/calver/
// cal_and_ver_dates.h): the analyzer's texts, the date pickers (hidden, "Set Date" seen, while
// a last date is not valid), the interval edits, "Write" with its mark, "Close".
#include <QDialog>

#include "verify/calver/verify_forms.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orbel {

class TCalAndVerDates;

class TCalAndVerDatesForm : public QDialog {
  Q_OBJECT

public:
  // The logic must outlive the form.
  explicit TCalAndVerDatesForm(TCalAndVerDates& logic, QWidget* parent = nullptr);

  QPushButton& btWrite() { return *write_; }
  QPushButton& btCancel() { return *close_; }

private:
  void ShowState();

  TCalAndVerDates& logic_;
  QPlainTextEdit *preamble_ = nullptr, *summary_ = nullptr;
  QDateEdit *lastCal_ = nullptr, *nextCal_ = nullptr, *lastVer_ = nullptr, *nextVer_ = nullptr;
  QLineEdit *calInterval_ = nullptr, *verInterval_ = nullptr;
  QPushButton *setDate_ = nullptr, *write_ = nullptr, *close_ = nullptr;
};

class QtVerifyFormPresenter final : public VerifyFormPresenter {
public:
  void ShowCalAndVerDates(TCalAndVerDates& form) override;
  // Defined with the verification dialog's form (cal_ver3_form.cpp).
  void ShowCalVer3(std::unique_ptr<TCalVer3> dialog) override;
};

}  // namespace orbel
