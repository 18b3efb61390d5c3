#pragma once
// The reference frequency adjustment's dialog over its logic (service/freq_cal.h): the
// coefficient's spin box (-128..127), "Write" with its mark, "Close".
#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

#include "service/service_forms.h"

class QPushButton;
class QSpinBox;

namespace orbel {

class TFreqCal;

class TFreqCalForm : public QDialog {
  Q_OBJECT

public:
  // The logic must outlive the form.
  explicit TFreqCalForm(TFreqCal& logic, QWidget* parent = nullptr);

  QSpinBox& UpDown1() { return *coefficient_; }
  QPushButton& btWrite() { return *write_; }
  QPushButton& btCancel() { return *close_; }

private:
  void ShowState();

  TFreqCal& logic_;
  QSpinBox* coefficient_ = nullptr;
  QPushButton* write_ = nullptr;
  QPushButton* close_ = nullptr;
};

class QtServiceFormPresenter final : public ServiceFormPresenter {
public:
  ~QtServiceFormPresenter() override { CloseExtenderWindows(); }
  void ShowFreqCal(TFreqCal& form) override;
  void ShowEEPROM(TEEPROMFrm& form) override;
  void ShowVoviZorCoefficients(TVoviZorCoefficients& form) override;
  void ShowExtenderTemperatures(std::unique_ptr<TVXT3267_Temperature> form) override;
  void ShowNeedleTest(TNeedleTest& form) override;
  void ShowVoltmeterCal(TVoltmeterCal& form) override;
  void CloseExtenderWindows() override;

private:
  std::vector<QPointer<QDialog>> extenderWindows_;
};

}  // namespace orbel
