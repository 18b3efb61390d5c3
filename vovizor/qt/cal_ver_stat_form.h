#pragma once
// The "Repeated VoviZor Statistic" dialog, thin over TCalVerStat: the three chosen files with
// their select buttons, the output file and the files processed, "Calculate" and "Close".
#include <QDialog>

class QLabel;
class QPushButton;

namespace orbel {

class TCalVerStat;

class TCalVerStatForm : public QDialog {
  Q_OBJECT

public:
  static constexpr const char* kCaption = "Repeated VoviZor Statistic";
  explicit TCalVerStatForm(TCalVerStat& logic, QWidget* parent = nullptr);
  ~TCalVerStatForm() override;

  QPushButton* Button(const char* name) const;
  QLabel* Value(const char* name) const;

private:
  void Refresh();

  TCalVerStat& logic_;
};

}  // namespace orbel
