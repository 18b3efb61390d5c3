#pragma once
// The "User Characterization" dialog, thin over UserCharacterizationDialog: the number list,
// "Operator:", "Analyzer:", "Location:", a row per shown module port (its connector list and
// adapter edit), the progress bar, "Write" (accepted) and "Cancel" (rejected). After Write
// the presenter keeps it shown without modality while the blocks are written.
#include <QDialog>

#include <array>

#include "vovizor/front_end/user_characterization_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace orbel {

class TUserCharactInfo : public QDialog {
  Q_OBJECT

public:
  // The dialog must outlive the form; the form writes its edits back on Write.
  explicit TUserCharactInfo(UserCharacterizationDialog& dialog, QWidget* parent = nullptr);

  QComboBox* NumberList() const { return number_; }
  QLineEdit* OperatorEdit() const { return operator_; }
  QLineEdit* AnalyzerEdit() const { return analyzer_; }
  QLineEdit* LocationEdit() const { return location_; }
  // Item 0 is "no connector", item k+1 connector code k.
  QComboBox* ConnectorList(int port) const { return connectors_.at(static_cast<std::size_t>(port)); }
  QLineEdit* AdapterEdit(int port) const { return adapters_.at(static_cast<std::size_t>(port)); }
  QLabel* PortLabel(int port) const { return ports_.at(static_cast<std::size_t>(port)); }
  QProgressBar* Bar() const { return bar_; }
  QPushButton* WriteButton() const { return write_; }
  QPushButton* CancelButton() const { return cancel_; }

  // The progress while the blocks are written; the edits are read-only from then on.
  void ShowProgress(const UserCharacterizationDialog& dialog);

private:
  void ShowTexts();
  void TakeTexts();

  UserCharacterizationDialog& dialog_;
  QComboBox* number_ = nullptr;
  QLineEdit* operator_ = nullptr;
  QLineEdit* analyzer_ = nullptr;
  QLineEdit* location_ = nullptr;
  std::array<QLabel*, 4> ports_{};
  std::array<QComboBox*, 4> connectors_{};
  std::array<QLineEdit*, 4> adapters_{};
  QProgressBar* bar_ = nullptr;
  QPushButton* write_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace orbel
