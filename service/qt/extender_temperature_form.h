#pragma once
// The extender information window over its logic (service/extender_temperature.h): the model
// line, the four ports' cells, "Update" and "Close"; modeless, on top, freed when closed.
#include <QDialog>

#include <array>
#include <memory>

class QLabel;
class QPushButton;

namespace orbel {

class TVXT3267_Temperature;

class TVXT3267_TemperatureForm : public QDialog {
  Q_OBJECT

public:
  explicit TVXT3267_TemperatureForm(std::unique_ptr<TVXT3267_Temperature> logic, QWidget* parent = nullptr);
  ~TVXT3267_TemperatureForm() override;

  QPushButton& btUpdate() { return *update_; }
  QPushButton& btClose() { return *close_; }

private:
  void ShowState();

  std::unique_ptr<TVXT3267_Temperature> logic_;
  QLabel* version_ = nullptr;
  std::array<QLabel*, 4> cells_{};
  QPushButton* update_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace orbel
