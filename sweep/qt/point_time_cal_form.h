#pragma once
// The point time calibration's modal form: the message, a smooth progress bar and "Cancel",
// without a border. Each showing starts the calibration's pass 50 ms after it shows and closes
// when the pass (or Cancel) gives the calibration its result.
#include <QDialog>

#include <exception>

#include "sweep/adjust/point_time_cal.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace orbel {

class TPointTimeCalForm : public QDialog {
  Q_OBJECT

public:
  // The calibration must outlive the form.
  explicit TPointTimeCalForm(TPointTimeCal& cal, QWidget* parent = nullptr);
  ~TPointTimeCalForm() override;

  QLabel& lbMessage() { return *message_; }
  QProgressBar& ProgressBar1() { return *bar_; }
  QPushButton& Button1() { return *cancel_; }
  // What ended the pass when it raised; null otherwise.
  std::exception_ptr Error() const { return error_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ShowState();

  TPointTimeCal& cal_;
  QLabel* message_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
  bool started_ = false;
  std::exception_ptr error_;
};

class QtPointTimeCalPresenter final : public PointTimeCalPresenter {
public:
  void ShowModal(TPointTimeCal& cal) override;
};

}  // namespace orbel
