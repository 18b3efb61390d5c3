#pragma once
// The "Chart" window over its logic (vovizor/temperature_chart.h): the chart panel's widget
// filling pnChart, and below it "Auto", "Accumulate Traces", "Clear", "Close" and "Freeze
// Scale". It stays on top, opens centred on its owner and hides on "Close" or the window's
// close button; the logic's Show and Close show and hide it.
#include <QWidget>

class QCheckBox;
class QPushButton;

namespace orbel {

class TCalVerViewWidget;
class TTemperatureChart;

class TTemperatureChartForm : public QWidget {
  Q_OBJECT

public:
  // The logic must outlive the form; owner is the window it opens centred on.
  TTemperatureChartForm(TTemperatureChart& logic, QWidget* owner);
  ~TTemperatureChartForm() override;

  QPushButton& btAdjust() { return *adjust_; }
  QPushButton& btClear() { return *clear_; }
  QPushButton& btClose() { return *close_; }
  QCheckBox& cbAccumulate() { return *accumulate_; }
  QCheckBox& cbFreezeScale() { return *freeze_; }
  TCalVerViewWidget& Panel() { return *panel_; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void SetShown(bool shown);

  TTemperatureChart& logic_;
  QWidget* owner_;
  TCalVerViewWidget* panel_ = nullptr;
  QPushButton* adjust_ = nullptr;
  QPushButton* clear_ = nullptr;
  QPushButton* close_ = nullptr;
  QCheckBox* accumulate_ = nullptr;
  QCheckBox* freeze_ = nullptr;
};

}  // namespace orbel
